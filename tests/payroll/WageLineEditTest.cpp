// LORVAN_DB_TEST
// The wage line dialog: job type to operations and rates, operation to rate, the amount after
// every change of rate or quantity, the two notices, and the main window usable again however the
// dialog closes.
#include <QtTest>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include "app/RegisterForms.h"
#include "payroll/NoticePanel.h"
#include "payroll/PayrollFixture.h"
#include "payroll/WageLineEdit.h"
#include "payroll/WageList.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Drives the piece-rate line dialog the way a user would: it is opened from its list form, filled
// through its named controls and closed by button or close box. Checks read the controls, the
// notice panel inside the dialog and the GjjLL table. Each test starts with new databases and a
// new scripted driver, so init has to seed the job types and operations again before a dialog is
// opened. Message boxes go to the driver, while notices stay in the dialog.
class WageLineEditTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;

  db::Connection& c() { return dbs->business; }
  // The click returns with the dialog still open, so the tests can go on to drive it. Forms::find
  // gives null when no such form is open.
  WageLineEdit* openAdding() {
    click(Forms::show(QStringLiteral("JiJianGz")), QStringLiteral("Command2"));
    return static_cast<WageLineEdit*>(Forms::find(QStringLiteral("JJLLedit")));
  }
  QString text(QWidget* d, const char* name) { return control<QLineEdit>(d, QString::fromLatin1(name))->text(); }

private slots:
  void initTestCase() { registerAllForms(); }
  void init() {
    fixture::start(dbs, driver);
    fixture::seedPayroll(c());
    // One job type of each kind, and three operations under 车工 of which one is of the time kind.
    // The counts below can only come out right if the dialog filters by kind.
    c().execute(QStringLiteral("insert into Gjjgz (工种, 类型) values ('车工', '计件工种'), ('钳工', '计时工种')"));
    c().execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values "
                               "('打磨', '车工', 0.35, '计件工序'), ('抛光', '车工', 2, '计件工序'), ('装配', '车工', 9, '计时工序')"));
  }
  void cleanup() { fixture::finish(dbs, driver); }

  void jobTypeOperationRate() {
    WageLineEdit* d = openAdding();
    QCOMPARE(d->windowTitle(), QStringLiteral("计件工资编辑"));
    QCOMPARE(control<QDateEdit>(d, QStringLiteral("DTPicker1"))->date(), QDate(2024, 5, 7));
    auto* jobs = control<QComboBox>(d, QStringLiteral("Combo3"));
    QCOMPARE(jobs->count(), 1);   // this kind's job types only
    testing::choose(d, QStringLiteral("Combo3"), QStringLiteral("车工"));
    auto* operations = control<QComboBox>(d, QStringLiteral("Combo4"));
    auto* rates = control<QComboBox>(d, QStringLiteral("Combo5"));
    // 装配 also belongs to 车工 but is a 计时工序, so two of the three operations remain.
    QCOMPARE(operations->count(), 2);
    QCOMPARE(rates->itemText(0), QStringLiteral("0.3500"));
    QCOMPARE(rates->itemText(1), QStringLiteral("2.0000"));
    // Combo5 is never shown; it holds the rates in the same order as the operations in Combo4, and
    // choosing an operation copies its rate to Text1.
    QVERIFY(rates->isHidden());
    testing::choose(d, QStringLiteral("Combo4"), QStringLiteral("打磨"));
    QCOMPARE(text(d, "Text1"), QStringLiteral("0.3500"));
    QCOMPARE(d->focusWidget(), control(d, QStringLiteral("Text2")));
    type(d, QStringLiteral("Text2"), QStringLiteral("120"));
    // 0.3500 × 120 = 42.00, worked out as the quantity is typed, with no button pressed.
    QCOMPARE(text(d, "Text3"), QStringLiteral("42.00"));

    // No department chosen yet: every department's employees in service; then the chosen one's.
    auto* staff = control<QComboBox>(d, QStringLiteral("Combo2"));
    // 张三, 李四 and 赵六; 王五 has an empty 是否在职 and is left out.
    QCOMPARE(staff->count(), 3);
    testing::choose(d, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    QCOMPARE(staff->count(), 2);   // 张三 and 赵六, in service
    // Choosing a department empties the employee box, so a name from another department can't
    // linger.
    QCOMPARE(staff->currentText(), QString());
  }

  // Each row gives the two entries, what the boxes hold afterwards, the amount, and whether the
  // notice shows. An entry that is not a number empties its own box and leaves the other alone.
  void amountAfterEveryChange_data() {
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("rateAfter");
    QTest::addColumn<QString>("quantityAfter");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("notice");
    QTest::newRow("rate times quantity") << "0.3500" << "120" << "0.3500" << "120" << "42.00" << false;
    QTest::newRow("empty quantity") << "2.5" << "" << "2.5" << "" << "0.00" << false;
    // The keys 1 and 2 are accepted; the letter then makes the whole text invalid, so the box ends
    // up empty and not at "12".
    QTest::newRow("letters") << "2" << "12a" << "2" << "" << "0.00" << true;
    QTest::newRow("lone minus") << "-" << "3" << "" << "3" << "0.00" << true;
    QTest::newRow("negative as a whole") << "-2.5" << "1" << "-2.5" << "1" << "-2.50" << false;
    QTest::newRow("thousands separator") << "1,000" << "2" << "1,000" << "2" << "2000.00" << false;
    QTest::newRow("exponent") << "1e3" << "2" << "1e3" << "2" << "2000.00" << false;
    QTest::newRow("past a double") << "1e999" << "2" << "" << "2" << "0.00" << true;
    // Both factors fit in a double but the product, 1e400, does not. The quantity, entered last,
    // is the one emptied and the rate stays.
    QTest::newRow("product past a double") << "1e200" << "1e200" << "1e200" << "" << "0.00" << true;
    QTest::newRow("half away from zero") << "0.005" << "1" << "0.005" << "1" << "0.01" << false;
    QTest::newRow("16 characters") << "1234567890123456" << "1" << "1234567890123456" << "1" << "1234567890123456.00" << false;
    // The 17th key is refused without a notice. The 16 digits left are below 2^53, so a double
    // still holds them exactly.
    QTest::newRow("17 characters cut to 16") << "12345678901234567" << "1" << "1234567890123456" << "1"
                                             << "1234567890123456.00" << false;
  }
  void amountAfterEveryChange() {
    QFETCH(QString, rate);
    QFETCH(QString, quantity);
    QFETCH(QString, rateAfter);
    QFETCH(QString, quantityAfter);
    QFETCH(QString, amount);
    QFETCH(bool, notice);
    WageLineEdit* d = openAdding();
    // Typed key by key as a person types (the length limit applies), or pasted whole where a
    // prefix on the way ("-", "1e") is no number yet.
    auto* rateBox = control<QLineEdit>(d, QStringLiteral("Text1"));
    auto* quantityBox = control<QLineEdit>(d, QStringLiteral("Text2"));
    // The choice hangs on the row's tag, so renaming that row would send its "-2.5" key by key and
    // lose the minus at the first key.
    if (QTest::currentDataTag() == QByteArray("negative as a whole") || rate.contains(QLatin1Char('e'))) {
      rateBox->setText(rate);
      quantityBox->setText(quantity);
    } else {
      QTest::keyClicks(rateBox, rate);
      QTest::keyClicks(quantityBox, quantity);
    }
    QCOMPARE(rateBox->text(), rateAfter);
    QCOMPARE(quantityBox->text(), quantityAfter);
    QCOMPARE(text(d, "Text3"), amount);
    QCOMPARE(d->notice()->isVisible(), notice);
    if (notice) {
      QCOMPARE(d->notice()->title(), QStringLiteral("  错误"));
      QCOMPARE(control<QLabel>(d, QStringLiteral("Label10"))->text(), QStringLiteral("  请输入数字!"));
      rateBox->setFocus();   // a person leaves the box by Enter
      QTest::keyClick(rateBox, Qt::Key_Return);   // Enter hides it and moves on
      QVERIFY(!d->notice()->isVisible());
      QCOMPARE(d->focusWidget(), quantityBox);
    }
  }

  void incompleteLineWritesNothing() {
    WageLineEdit* d = openAdding();
    type(d, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    // Three spaces count as no name: the notice asks for 员工姓名, and the line is not written.
    type(d, QStringLiteral("Combo2"), QStringLiteral("   "));
    type(d, QStringLiteral("Combo3"), QStringLiteral("车工"));
    type(d, QStringLiteral("Combo4"), QStringLiteral("打磨"));
    type(d, QStringLiteral("Text1"), QStringLiteral("1"));
    type(d, QStringLiteral("Text2"), QStringLiteral("1"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(d->notice()->title(), QStringLiteral("  提示"));
    QCOMPARE(d->notice()->message(), QStringLiteral("  请填写完整!（员工姓名）"));
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(fixture::rowTexts(c(), QStringLiteral("select count(*) from GjjLL")), QStringList{"0"});
    // A notice still showing stays after a successful add.
    type(d, QStringLiteral("Combo2"), QStringLiteral("张三"));
    click(d, QStringLiteral("Command1"));
    QCOMPARE(fixture::rowTexts(c(), QStringLiteral("select count(*) from GjjLL")), QStringList{"1"});
    QVERIFY(d->notice()->isVisible());
    click(d->notice(), QStringLiteral("Command3"));
    QVERIFY(!d->notice()->isVisible());
  }

  // The value is the button to click; an empty one stands for closing the window itself.
  void mainWindowUsableAfterEveryClose_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("取  消") << "Command5";
    QTest::newRow("确  定") << "Command2";
    QTest::newRow("close box") << "";
  }
  void mainWindowUsableAfterEveryClose() {
    QFETCH(QString, how);
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    // Has to come before the dialog is opened, so that the dialog gets this window as its parent
    // and is modal to it.
    Forms::setMainWindow(&main, area);
    WageLineEdit* d = openAdding();
    QCOMPARE(d->windowModality(), Qt::WindowModal);
    QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(d->parentWidget(), &main);
    QVERIFY(QApplication::activeModalWidget() == d);
    // Command2 saves before it closes, and an incomplete line would keep the dialog open, so the
    // line is filled in first.
    if (how == QLatin1String("Command2")) {
      type(d, QStringLiteral("Combo1"), QStringLiteral("生产部"));
      type(d, QStringLiteral("Combo2"), QStringLiteral("张三"));
      type(d, QStringLiteral("Combo3"), QStringLiteral("车工"));
      type(d, QStringLiteral("Combo4"), QStringLiteral("打磨"));
      type(d, QStringLiteral("Text1"), QStringLiteral("1"));
      type(d, QStringLiteral("Text2"), QStringLiteral("1"));
    }
    if (how.isEmpty())
      d->close();
    else
      click(d, how);
    // No event loop runs here, so a deletion that was put off has to be delivered by hand before
    // looking for the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(QStringLiteral("JJLLedit")));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(main.isEnabled());
    // The main window is a local variable. The forms are unloaded and their deletions delivered
    // while it still exists, and only then is the pointer to it cleared, so that no later test
    // meets a dead window.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::setMainWindow(nullptr, nullptr);
  }
};

QTEST_MAIN(WageLineEditTest)
#include "WageLineEditTest.moc"
