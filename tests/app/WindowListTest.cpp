// LORVAN_DB_TEST
// The window list of the menu 文件 names every open window by its caption, as a person reads it,
// never by a form's internal name. The navigation panel is 业务导航 there.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

#include "app/RegisterForms.h"
#include "platform/Clock.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"

using testing::LoginFixture;

// Logs in over a seeded purchasing database with the clock held at one moment, shows the
// registered child forms, then compares two lists of captions. One is parsed from the numbered
// actions of the file menu, the other read from the visible subwindows of the MDI area. The
// windows must be shown and settled before the menu is read.
class WindowListTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  void everyWindowIsListedByItsCaption() {
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    LoginFixture fx;
    fixture::seedPurchasing(fx.business);
    fx.start();
    fx.logIn(QStringLiteral("高级管理员"), QString());
    DuvaDe* main = Forms::loaded<DuvaDe>();
    QVERIFY(main);
    for (const QString& name : Forms::registeredForms())
      if (Forms::kindOf(name) == Forms::Kind::Child) Forms::show(name);
    testing::settle();
    fx.driver.messages.clear();

    QMenu* file = main->menuBar()->findChild<QMenu*>(QStringLiteral("Wenjian"));
    QVERIFY(file);
    // The menu is never popped up here, so the signal that precedes a popup is emitted by hand.
    emit file->aboutToShow();
    // An action "&12 业务导航" yields "业务导航" as its second capture; actions without a number are
    // skipped.
    static const QRegularExpression entry(QStringLiteral("^&(\\d+) (.*)$"));
    QStringList listed;
    for (QAction* a : file->actions())
      if (const QRegularExpressionMatch m = entry.match(a->text()); m.hasMatch()) listed << m.captured(2);

    QStringList expected;
    for (QMdiSubWindow* sub : main->findChild<QMdiArea*>()->subWindowList())
      if (sub->isVisible() && sub->widget()) {
        expected << sub->widget()->windowTitle();
        QVERIFY2(!listed.contains(sub->widget()->objectName()), qPrintable(sub->widget()->objectName()));
      }
    // Order counts too: subWindowList() defaults to creation order.
    QCOMPARE(listed, expected);
    // Two empty lists would compare equal, so a minimum size is required.
    QVERIFY(listed.size() > 20);
    QVERIFY(listed.contains(QStringLiteral("业务导航")));
    Forms::unloadAll();
    testing::settle();
    Clock::setFixed(QDateTime());
  }
};

QTEST_MAIN(WindowListTest)
#include "WindowListTest.moc"
