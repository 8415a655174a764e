// LORVAN_DB_TEST
// Saved purchase payments: browsing in both directions and opening by number, deleting with every
// settled receipt given back, printing and export.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <thread>

#include "core/Session.h"
#include "core/Settlement.h"
#include "platform/Transaction.h"
#include "purchasing/FuKuan.h"
#include "purchasing/PaymentFixture.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/ReceiptService.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"

using testing::control;

namespace {

// Saves a payment straight through settle::save, without the form, so a test can lay down history
// under a chosen day and number. Without lines it becomes an advance (预付款), with lines a
// settlement (应付款). Any outcome but Saved ends the run through qFatal, since the checks after it
// would otherwise fail far from the cause.
QString pay(db::Connection& c, const QDate& date, const QString& number, const QString& amount,
            const QList<settle::Line>& lines = {}) {
  const settle::Header h{date, number, "华丰五金", amount, "5", "备注", lines.isEmpty() ? "预付款" : "应付款", "张三"};
  const docs::SaveOutcome out = settle::save(c, purchasing::paymentKind(), h, lines, [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) qFatal("payment not saved: %s", qPrintable(out.message));
  return out.number;
}

// A line in the order number, date, amount, paid, returned, open, paid now. The figures are those
// of the seeded SH-2024/05/01-0001 before any payment, so a second payment of that receipt carries
// outdated ones, and the tests expect the stored amounts to be used instead.
settle::Line paying(const QString& receipt, const QString& now) {
  return {receipt, "2024/05/01", "1000", "200", "0", "800.00", now};
}

// True when the form shows a saved payment: the title has changed, saving and allocating are off,
// delete is on view and the type list is gone. They are tested together so that a half-switched
// form does not count. isHidden tells whether the widget itself was hidden, even when its window
// is not on screen.
bool viewing(QWidget* f) {
  return control<QLabel>(f, "Label1")->text() == QStringLiteral("已往采购付款单") &&
         !control<QPushButton>(f, "Command1")->isEnabled() && !control<QPushButton>(f, "Command4")->isEnabled() &&
         !control<QPushButton>(f, "Command5")->isEnabled() && !control<QPushButton>(f, "Command2")->isHidden() &&
         control<QComboBox>(f, "Combo3")->isHidden();
}

QString shownNumber(QWidget* f) { return control<QLineEdit>(f, "Text1")->text(); }

}  // namespace

// Works on payments that are already stored: most tests lay them down with pay(), then drive the
// form and compare both its boxes and the tables.
class PaymentHistoryTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // The day must be 2024/05/07 here, because the numbers a new form proposes are compared with
  // that date.
  void init() { fixture::start(dbs, driver, fixture::seedReceipts); }

  void browsingAcrossSerialsAndDays() {
    auto& c = dbs->business;
    // One payment on 6 May and three on 7 May make the browsing cross a day, where the serial goes
    // from 0001 to another 0001 and the serial alone cannot give the order.
    pay(c, QDate(2024, 5, 6), "FK-2024/05/06-0001", "10");
    for (int i = 1; i <= 3; ++i) pay(c, QDate(2024, 5, 7), QStringLiteral("FK-2024/05/07-000%1").arg(i), "100");
    FuKuan* f = fixture::openPayment();
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/07-0004"));
    QStringList seen;
    // The form starts on the unsaved 0004, so four steps back pass 0003, 0002 and 0001 of 7 May
    // and end on the single payment of 6 May.
    for (int i = 0; i < 4; ++i) {
      testing::click(f, "Label9");
      QVERIFY(viewing(f));
      seen << shownNumber(f);
    }
    QCOMPARE(seen, QStringList({"FK-2024/05/07-0003", "FK-2024/05/07-0002", "FK-2024/05/07-0001", "FK-2024/05/06-0001"}));
    QCOMPARE(control<QDateEdit>(f, "DTPicker1")->date(), QDate(2024, 5, 6));
    QCOMPARE(control<QLineEdit>(f, "Text8")->text(), QStringLiteral("预付款"));
    QCOMPARE(control<QLineEdit>(f, "Text2")->text(), QString());   // an advance stores no discount
    QCOMPARE(control<QTableView>(f, "MSHFlexGrid1")->model()->rowCount(), 8);   // its one row and seven blank ones
    driver->clear();
    // A step past the oldest payment gives a message and leaves that payment on show.
    testing::click(f, "Label9");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/06-0001"));

    seen.clear();
    // Going forward from 6 May, three steps reach the last saved payment. The fourth gives a
    // message and returns to a new payment, which gets 0004 again because browsing used up no
    // number.
    for (int i = 0; i < 3; ++i) {
      testing::click(f, "Label10");
      QVERIFY(viewing(f));
      seen << shownNumber(f);
    }
    QCOMPARE(seen, QStringList({"FK-2024/05/07-0001", "FK-2024/05/07-0002", "FK-2024/05/07-0003"}));
    testing::click(f, "Label10");
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/07-0004"));
    QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("采购付款"));
    // The reverse of viewing(), checked control by control: a plain !viewing(f) would pass as soon
    // as one of them had switched back.
    QVERIFY(control<QPushButton>(f, "Command1")->isEnabled() && control<QPushButton>(f, "Command5")->isEnabled());
    QVERIFY(control<QPushButton>(f, "Command2")->isHidden() && !control<QComboBox>(f, "Combo3")->isHidden());
    // Nothing of the payment last browsed may remain in the boxes, or it would be saved with the
    // new one.
    for (const char* box : {"Text3", "Text4", "Text8", "Text2", "Text5"}) QCOMPARE(control<QLineEdit>(f, box)->text(), QString());

    // From a new payment, the next saved one is shown in the whole viewing state.
    control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 5, 6));
    // The search starts from the date in the box: after 6 May comes the first payment of 7 May,
    // not the message about the last one.
    testing::click(f, "Label10");
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/07-0001"));
    QVERIFY(viewing(f));
  }

  void openedByNumber_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("right");   // the payment module's right
    QTest::newRow("serial 2") << "FK-2024/05/07-0002" << true;
    QTest::newRow("serial 9999") << "FK-2024/05/07-9999" << true;
    QTest::newRow("without the right: view only") << "FK-2024/05/07-0002" << false;
  }
  void openedByNumber() {
    QFETCH(QString, number);
    QFETCH(bool, right);
    // Module 15 is the payment right. Without it the payment still opens, but its delete button is
    // off.
    app::session().modules = right ? QSet<int>{15} : QSet<int>{};
    auto& c = dbs->business;
    for (const QString n : {"FK-2024/05/07-0001", "FK-2024/05/07-0002", "FK-2024/05/07-0003", "FK-2024/05/07-9999"})
      pay(c, QDate(2024, 5, 7), n, "100");
    pay(c, QDate(2024, 5, 8), "FK-2024/05/08-0001", "100");
    // The date passed is 8 May while the numbers asked for belong to 7 May. Going by the date
    // would show FK-2024/05/08-0001, so the check below holds only if the number decides.
    QWidget* f = OpenDocument("FK", QDate(2024, 5, 8), number);
    QVERIFY(f);
    QCOMPARE(shownNumber(f), number);
    QVERIFY(viewing(f));
    QCOMPARE(control<QPushButton>(f, "Command2")->isEnabled(), right);
    app::session().modules.clear();
  }

  void oddNumbersBreakNothing_data() {
    QTest::addColumn<QString>("number");
    // The quotes have to reach the query as part of the value; read as SQL, the condition would
    // match every payment.
    QTest::newRow("quote") << "FK-2024/05/07-0001' or '1'='1";
    QTest::newRow("blanks") << "   ";
    // Longer than a regular number, which has 18 characters.
    QTest::newRow("thirty characters") << QString(30, 'F');
  }
  void oddNumbersBreakNothing() {
    QFETCH(QString, number);
    auto& c = dbs->business;
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0001", "100");
    // The dump includes the log table, so opening a payment may not even leave a log row.
    const QStringList before = fixture::dump(c, fixture::paymentTables());
    QWidget* f = OpenDocument("FK", QDate(2024, 5, 7), number);
    QVERIFY(f);
    QVERIFY(!control<QPushButton>(f, "Command1")->isEnabled());   // whatever it shows is not saved again
    QCOMPARE(fixture::dump(c, fixture::paymentTables()), before);
  }

  // Two payments of one receipt; each delete gives back only its own share. No changes nothing.
  void deleteGivesBackEachPaymentsShare() {
    auto& c = dbs->business;
    const QString receipt = "SH-2024/05/01-0001";   // 1000: 200 paid before, 800.00 open
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0001", "300", {paying(receipt, "300")});
    // This line still claims 800.00 open although the first payment left 500.00. Stored amounts
    // count: 200 + 300 + 500 gives 1,000.00 paid and 0.00 open.
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0002", "500", {paying(receipt, "500")});
    QCOMPARE(fixture::settled(c, receipt), QStringLiteral("1,000.00|0|0.00"));
    const QStringList paid = fixture::dump(c, fixture::paymentTables());

    FuKuan* f = fixture::openPayment();
    testing::click(f, "Label9");
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/07-0002"));
    control<QLineEdit>(f, "Text1")->setText("FK-2024/05/07-0001");   // the loaded payment counts, not the box
    // The queued No is used up by the next click. The later deletes queue nothing and are expected
    // to go through.
    driver->answers << ui::Answer::No;
    testing::click(f, "Command2");
    QCOMPARE(driver->messages.last().text, QStringLiteral("您真的要删除吗？"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("删除"));
    QCOMPARE(fixture::dump(c, fixture::paymentTables()), paid);

    testing::click(f, "Command2");
    // Only the 500 of this payment comes back: 1000 - 500 leaves 500 paid and 500.00 open. The 300
    // of the other payment stays settled until its own delete below, which returns the receipt to
    // 200 and 800.00.
    QCOMPARE(fixture::settled(c, receipt), QStringLiteral("500|0|500.00"));
    QCOMPARE(c.scalar("select count(*) from Fukuan where 单号 = 'FK-2024/05/07-0002'").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from YFKminxi where 单号 = 'FK-2024/05/07-0002'").toInt(), 0);
    QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = 'FK-2024/05/07-0002'").toInt(), 0);
    // One log row for two clicks: the delete answered with No must not have written one.
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("采购付款|删除|FK-2024/05/07-0002"), 1);
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/07-0001"));   // the one before is shown
    // The payment shown after the first delete is really loaded, not just displayed, so it can be
    // deleted at once.
    testing::click(f, "Command2");
    QCOMPARE(fixture::settled(c, receipt), QStringLiteral("200|0|800.00"));
    QVERIFY(fixture::balanced(c));
  }

  void advanceDeletedTouchesNoReceipt() {
    auto& c = dbs->business;
    // Taken before the payment is saved, so it covers save and delete together. The log is left
    // out because it keeps its rows.
    const QStringList before = fixture::dump(c, {"SearchDG", "YFKminxi", "Fukuan"});
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0001", "100");
    FuKuan* f = fixture::openPayment();
    testing::click(f, "Label9");
    testing::click(f, "Command2");
    QCOMPARE(fixture::dump(c, {"SearchDG", "YFKminxi", "Fukuan"}), before);
  }

  // A receipt saved, paid in full through the form and its payment deleted: "0" paid again, so
  // the receipt's own delete accepts it; save then delete leaves every table as before, the log aside.
  void receiptFreeAgainAfterItsPaymentIsDeleted() {
    auto& c = dbs->business;
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "", "", "张三"};
    // 10 at 1.5 makes a receipt of 15.00, the amount paid below.
    QCOMPARE(purchasing::saveReceipt(c, h, "SH-2024/05/07-0001", {fixture::receiptLine("G1", "螺丝 M6", 10, 1.5)},
                                     [](const QString&) { return true; })
                 .status,
             docs::SaveOutcome::Saved);
    QStringList tables = fixture::paymentTables();
    tables.removeAll("Rzhi");
    const QStringList before = fixture::dump(c, tables);

    FuKuan* f = fixture::openPayment();
    testing::choose(f, "Combo1", "华丰五金");
    // Addg takes number, amount, paid, returned, open, date. This differs from settle::Line, where
    // the date comes second.
    f->Addg({"SH-2024/05/07-0001", "15", "0", "0", "15.00", "2024/05/07"});
    // With the amount box empty this pays the line in full; the next click saves and keeps the
    // form open for browsing.
    testing::click(f, "Command5");
    testing::click(f, "Command4");
    QCOMPARE(fixture::settled(c, "SH-2024/05/07-0001"), QStringLiteral("15.00|0|0.00"));
    // The erase runs in a transaction of its own. A Refusal leaves the block before commit, so the
    // refused attempt below stores nothing and the same lambda can be used again at the end.
    const auto erase = [&] {
      db::Transaction tx(c);
      purchasing::eraseReceipt(c, "SH-2024/05/07-0001", "张三");
      tx.commit();
    };
    // While 15.00 is paid on it, the receipt may not be deleted.
    QVERIFY_THROWS_EXCEPTION(docs::Refusal, erase());

    testing::click(f, "Label9");
    testing::click(f, "Command2");
    QCOMPARE(fixture::dump(c, tables), before);
    QCOMPARE(fixture::settled(c, "SH-2024/05/07-0001"), QStringLiteral("0|0|15.00"));
    erase();
    QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = 'SH-2024/05/07-0001'").toInt(), 0);
  }

  void failedDeleteChangesNothing() {
    auto& c = dbs->business;
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0001", "300", {paying("SH-2024/05/01-0001", "300")});
    FuKuan* f = fixture::openPayment();
    testing::click(f, "Label9");
    // Taken after the save, so the payment, its posting and the receipt's settled amounts must all
    // survive the failed delete.
    const QStringList before = fixture::dump(c, fixture::paymentTables());
    db::Connection::failMatching(QRegularExpression("delete from YFKminxi"));
    testing::click(f, "Command2");
    // Shows that the armed statement was reached, so the error text below comes from the simulated
    // fault.
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    QVERIFY2(driver->lastText().startsWith("删除失败："), qPrintable(driver->lastText()));
    QCOMPARE(fixture::dump(c, fixture::paymentTables()), before);
    // The form stays on the payment with its lines, matching what is still stored.
    QCOMPARE(shownNumber(f), QStringLiteral("FK-2024/05/07-0001"));
    QVERIFY(viewing(f));
    QCOMPARE(fixture::cell(control<QTableView>(f, "MSHFlexGrid1"), 0, 0), QStringLiteral("SH-2024/05/01-0001"));
  }

  // A payment deleted on one workstation while another pays the same receipt: one after the other.
  void deleteAndPaymentOfOneReceiptAtOnce() {
    auto& c = dbs->business;
    if (c.isSqlite()) QSKIP("two workstations at once need the server");
    const QString receipt = "SH-2024/05/01-0001";
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0001", "300", {paying(receipt, "300")});
    // This transaction stays open with the delete done but not committed while the second
    // workstation starts its payment.
    db::Transaction first(c);
    settle::erase(c, purchasing::paymentKind(), "FK-2024/05/07-0001", "张三");
    std::thread second([&] {
      // A Qt database connection may be used only in the thread that opened it, so the second
      // workstation opens its own here.
      db::Connection other;
      other.open(dbs->businessTarget, false);
      db::Transaction tx(other);
      settle::write(other, purchasing::paymentKind(),
                    {QDate(2024, 5, 7), "FK-2024/05/07-0002", "华丰五金", "100", "", "", "应付款", "李四"},
                    {paying(receipt, "100")});
      tx.commit();
    });
    QTest::qWait(300);
    // Must come before join: the second thread may be waiting for this transaction, and joining
    // first would then hang.
    first.commit();
    second.join();
    // 200 + 300 - 300 + 100 = 300 paid. Had the payment been built on the 500 stored before the
    // delete, 600 would stand here and the delete would be lost.
    QCOMPARE(fixture::settled(c, receipt), QStringLiteral("300.00|0|700.00"));
    QVERIFY(fixture::balanced(c));
  }

  void printedPayment() {
    auto& c = dbs->business;
    pay(c, QDate(2024, 5, 7), "FK-2024/05/07-0001", "300", {paying("SH-2024/05/01-0001", "300")});
    // The first column gets a value that printing has to replace with the discount "5" from pay();
    // the second is one that printing must leave alone.
    dbs->work.execute("update prin set 发票类型 = '2024/06/01', 进货仓 = '成品仓'");
    FuKuan* f = fixture::openPayment();
    testing::click(f, "Label9");
    // Typed over the loaded supplier: the report must show the box as it stands, with both kinds
    // of quotes intact.
    control<QLineEdit>(f, "Text3")->setText("O'Brien \"五金\"");
    // Taken before printing, to show that the print leaves this work table unchanged.
    const QStringList buffer = fixture::dump(dbs->work, {"fukuan_temp"});
    testing::click(f, "Label11");
    for (const QString part : {"采购付款单", "示例机械厂", "供 应 商:", "O'Brien \"五金\"", "FK-2024/05/07-0001",
                               "折扣金额:", "付款金额:", "300", "付款类型:", "应付款", "SH-2024/05/01-0001",
                               "800.00", "合　　　计", "开单:", "张三"})
      QVERIFY2(driver->lastReportText.contains(part), qPrintable(part));
    QCOMPARE(dbs->work.scalar("select 发票类型 from prin").toString(), QStringLiteral("5"));
    QCOMPARE(dbs->work.scalar("select 进货仓 from prin").toString(), QStringLiteral("成品仓"));   // others keep theirs
    QCOMPARE(fixture::dump(dbs->work, {"fukuan_temp"}), buffer);
    // A missing print header row is created.
    dbs->work.execute("delete from prin");
    testing::click(f, "Label11");
    QCOMPARE(dbs->work.scalar("select 单号 from prin").toString(), QStringLiteral("FK-2024/05/07-0001"));
  }

  void exportedPayment() {
    // Holds the exported file and removes it when the test ends, so the file has to be read back
    // before then.
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    FuKuan* f = fixture::openPayment();
    testing::choose(f, "Combo1", "华丰五金");
    f->Addg({"SH-2024/05/01-0001", "1000", "200", "0", "800.00", "2024/05/01"});
    // No payment amount was typed, so the open 800.00 is paid in full and the sheet shows 800.
    testing::click(f, "Command5");
    testing::click(f, "Label6");
    exportgrid::setFolder(QString());
    QCOMPARE(driver->opened.size(), 1);
    const QMap<QString, testing::Cell> cells = testing::readCells(driver->opened.first().toLocalFile());
    QStringList values;
    for (const testing::Cell& cell : cells) values << cell.value;
    // Cells are compared whole, so a caption and its value must share one cell, as in 付款金额:800,
    // and the total caption keeps its leading blanks.
    for (const QString part : {"采购付款单据", "单号:FK-2024/05/07-0001", "供应商:华丰五金", "付款类型:应付款", "付款金额:800",
                               "收货单号", "本次付款", "SH-2024/05/01-0001", "    合　　　计"})
      QVERIFY2(values.contains(part), qPrintable(part));
    QVERIFY(values.contains("800"));   // an amount is written as a number
  }
};

QTEST_MAIN(PaymentHistoryTest)
#include "PaymentHistoryTest.moc"
