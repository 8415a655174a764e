#pragma once
// The desk the window tests look at: logged in as the senior administrator over a populated
// database, on a 1366×768 screen.
#include <QApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QStringList>
#include <QTemporaryFile>
#include <QtTest>

#include "platform/Clock.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "support/Populated.h"
#include "widgets/form/Forms.h"

namespace testing {

struct LoggedIn : LoginFixture {
  LoggedIn() {
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    populated::seed(business);
    start();
    logIn(QStringLiteral("高级管理员"), QString());
    if (!main()) qFatal("the login did not open the main window");
  }
  ~LoggedIn() { Clock::setFixed(QDateTime()); }
  static DuvaDe* main() { return Forms::loaded<DuvaDe>(); }
  static QMdiArea* area() { return main()->findChild<QMdiArea*>(QStringLiteral("MDIClient")); }
};

inline QStringList formsOfKind(Forms::Kind kind) {
  QStringList out;
  for (const QString& name : Forms::registeredForms())
    if (Forms::kindOf(name) == kind) out << name;
  return out;
}

// The widget a person's key goes to in a window.
inline QWidget* keyTarget(QWidget* window) {
  QWidget* focus = window->focusWidget();
  return focus && focus->isVisible() ? focus : window;
}

// Runs a test class on a 1366×768 screen of the offscreen platform.
template <typename Test>
int runOnDeskScreen(int argc, char** argv) {
  QTemporaryFile screens;
  if (!screens.open()) return 1;
  screens.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace testing
