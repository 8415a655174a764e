// LORVAN_DB_TEST
// Every registered form opened in a logged-in main window on a 1366×768 screen: child windows at
// a usable size inside the work area, cascading; dialogs owned by the window they came from,
// modal to it and inside it. Set LORVAN_SCREENSHOTS to a folder to get pictures of a few forms.
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QtTest>

#include "app/RegisterForms.h"
#include "platform/Clock.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/DuvaDe.h"
#include "shell/LoginFixture.h"
#include "widgets/DocumentForm.h"

using testing::LoginFixture;
using testing::settle;

namespace {

struct LoggedIn : LoginFixture {
  LoggedIn() {
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    fixture::seedPurchasing(business);
    start();
    logIn(QStringLiteral("高级管理员"), QString());
    if (!main()) qFatal("the login did not open the main window");
  }
  ~LoggedIn() { Clock::setFixed(QDateTime()); }
  static DuvaDe* main() { return Forms::loaded<DuvaDe>(); }
  static QMdiArea* area() { return main()->findChild<QMdiArea*>(QStringLiteral("MDIClient")); }
};

QString describe(const QRect& r) { return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The frame a form shows in: its child-window frame, or the form itself.
QWidget* frameOf(QWidget* form) {
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  return sub ? static_cast<QWidget*>(sub) : form;
}

void shoot(QWidget* form, const QString& file) {
  const QString folder = qEnvironmentVariable("LORVAN_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QVERIFY(frameOf(form)->grab().save(QDir(folder).filePath(file)));
}

}  // namespace

class WindowsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }

  void everyFormOpensUsable() {
    LoggedIn fx;
    QCOMPARE(LoggedIn::main()->screen()->geometry().size(), QSize(1366, 768));
    const QRect work = LoggedIn::area()->viewport()->rect();
    const QRect mainFrame = LoggedIn::main()->frameGeometry();
    int checked = 0;
    for (const QString& name : Forms::registeredForms()) {
      if (Forms::kindOf(name) == Forms::Kind::Window) continue;   // the login and the main window
      const bool wasOpen = Forms::find(name) != nullptr;
      QPointer<QWidget> form = Forms::show(name);
      settle();
      if (!form || !form->isVisible()) continue;   // a form that refuses to open without its caller
      ++checked;
      const QWidget* frame = frameOf(form);
      const QSize least = form->minimumSizeHint();
      QVERIFY2(form->width() >= least.width() && form->height() >= least.height(),
               qPrintable(name + QStringLiteral(" is smaller than its contents need")));
      if (Forms::kindOf(name) == Forms::Kind::Child) {
        QVERIFY2(work.contains(frame->geometry()), qPrintable(name + " " + describe(frame->geometry())));
      } else {
        QCOMPARE(form->parentWidget(), static_cast<QWidget*>(LoggedIn::main()));
        QCOMPARE(form->windowModality(), Qt::WindowModal);
        QVERIFY2(mainFrame.contains(form->frameGeometry()), qPrintable(name + " " + describe(form->frameGeometry())));
      }
      if (!wasOpen) Forms::unload(name);
      settle();
    }
    qInfo("%d forms checked", checked);
    QVERIFY(checked > 30);
  }

  // Document windows open at a size that shows their whole grid and buttons, and a second one
  // steps down and right from the first.
  void documentsCascade() {
    LoggedIn fx;
    QWidget* receipt = Forms::show(QStringLiteral("shouhuo"));
    QWidget* order = Forms::show(QStringLiteral("CgDinDan"));
    settle();
    const QPoint step = frameOf(order)->pos() - frameOf(receipt)->pos();
    QVERIFY2(step.x() > 0 && step.y() > 0, qPrintable(QStringLiteral("%1,%2").arg(step.x()).arg(step.y())));
    for (QWidget* doc : {receipt, order}) {
      auto* grid = doc->findChild<QTableWidget*>(QStringLiteral("MSHFlexGrid1"));
      QVERIFY(grid->width() >= grid->horizontalHeader()->length());
      QVERIFY(frameOf(doc)->height() > 300);
    }
    auto* receiptForm = static_cast<docs::DocumentForm*>(receipt);
    receiptForm->enterCell(0, 0, QStringLiteral("G1"));
    receiptForm->enterCell(0, 4, QStringLiteral("480"));
    receiptForm->enterCell(1, 0, QStringLiteral("G3"));
    receiptForm->enterCell(1, 4, QStringLiteral("34.4"));
    settle();
    shoot(receipt, QStringLiteral("receipt.png"));
    shoot(order, QStringLiteral("order.png"));
  }

  // A dialog opened from a waiting dialog belongs to that dialog.
  void aDialogOpenedFromADialogBelongsToIt() {
    LoggedIn fx;
    QWidget* picker = Forms::show(QStringLiteral("xianzehp"));
    QWidget* edit = Forms::show(QStringLiteral("AddHP"));
    settle();
    QCOMPARE(picker->parentWidget(), static_cast<QWidget*>(LoggedIn::main()));
    QCOMPARE(edit->parentWidget(), picker);
    QCOMPARE(edit->windowModality(), Qt::WindowModal);
    const QPoint off = edit->frameGeometry().center() - picker->frameGeometry().center();
    QVERIFY2(off.manhattanLength() < 8, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
    shoot(edit, QStringLiteral("goods-edit.png"));
  }

  void closeButtonTakesTheFrameAlong_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("departments") << "YgbmD";
    QTest::newRow("employee categories") << "YglbD";
  }
  void closeButtonTakesTheFrameAlong() {
    QFETCH(QString, form);
    LoggedIn fx;
    const int before = LoggedIn::area()->subWindowList().size();
    testing::click(Forms::show(form), QStringLiteral("Command2"));
    settle();
    QVERIFY(!Forms::find(form));
    QCOMPARE(LoggedIn::area()->subWindowList().size(), before);
  }

  void goodsListPicture() {
    if (qEnvironmentVariableIsEmpty("LORVAN_SCREENSHOTS")) QSKIP("pictures only on request");
    LoggedIn fx;
    QWidget* list = Forms::show(QStringLiteral("kuchun_ziliao"));
    settle();
    shoot(list, QStringLiteral("goods-list.png"));
  }
};

// A 1366×768 screen for the offscreen platform.
int main(int argc, char** argv) {
  QTemporaryFile screens;
  if (!screens.open()) return 1;
  screens.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})");
  screens.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  WindowsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "WindowsTest.moc"
