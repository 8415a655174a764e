// LORVAN_DB_TEST
// The purchase payment: lines taken from the receipt chooser, allocation of the amount, the save of
// a settlement and of an advance payment in one transaction, and every refusal.
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <thread>

#include "core/Settlement.h"
#include "platform/Transaction.h"
#include "purchasing/FuKuan.h"
#include "purchasing/PaymentFixture.h"
#include "purchasing/PurchaseFixture.h"
#include "support/FormTest.h"
#include "support/Widgets.h"

using testing::control;

// Drives the payment form from choosing receipts to the stored rows. Tests about amounts alone
// feed lines in with Addg, while the two-workstation test calls settle::write directly, because it
// needs a transaction held open between the write and the commit.
class PaymentTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // The seeded receipts give the chooser something to list; no payment exists yet, so the first
  // number of the day is 0001.
  void init() { fixture::start(dbs, driver, fixture::seedReceipts); }

  void settlementAndAdvanceSavedThroughTheForm() {
    auto& c = dbs->business;
    FuKuan* f = fixture::openPayment();
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("FK-2024/05/07-0001"));
    QCOMPARE(control<QLineEdit>(f, "Text8")->text(), QStringLiteral("应付款"));
    // The chooser lists the supplier's open receipts in number order; OK takes the one clicked.
    testing::choose(f, "Combo1", "华丰五金");
    testing::click(f, "Label14");
    QWidget* chooser = Forms::find("Selkaidan");
    QVERIFY(chooser);
    auto* list = control<QTableWidget>(chooser, "MSHFlexGrid1");
    // Four of the five seeded receipts belong to this supplier. The one with open text "0.00" is
    // left out, while the one with "0" is still listed, which makes three.
    QCOMPARE(list->rowCount(), 3);   // the paid one and the other supplier's are not offered
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("SH-2024/05/01-0001"));
    // The signal is sent directly in place of a mouse click; row 1 is SH-2024/05/02-0001.
    emit list->cellClicked(1, 0);
    testing::click(chooser, "Command2");
    QVERIFY(!Forms::find("Selkaidan"));
    testing::click(f, "Label14");
    // No row is clicked this time, so OK takes the first one.
    testing::click(Forms::find("Selkaidan"), "Command2");   // the first listed
    auto* grid = control<QTableView>(f, "MSHFlexGrid1");
    QCOMPARE(fixture::column(grid, 0).mid(0, 3),
             QStringList({"SH-2024/05/02-0001", "SH-2024/05/01-0001", "    合　　　计"}));
    // The sum of the open amounts, 300.00 + 800.00. The lines stand in the order they were chosen,
    // not in number order.
    QCOMPARE(control<QLabel>(f, "C_j2")->text(), QStringLiteral("1,100.00"));

    testing::type(f, "Text4", "700");
    testing::type(f, "Text2", "5");
    testing::type(f, "Text5", "五月货款");
    testing::click(f, "Command5");
    // The 700 is handed out from the top: 300.00 closes the first line and the remaining 400.00
    // goes to the second, which had 800.00 open.
    QCOMPARE(fixture::column(grid, 6).mid(0, 3), QStringList({"300.00", "400.00", "700.00"}));
    testing::click(f, "Command4");
    // A successful save with this button asks nothing and reports nothing.
    QCOMPARE(driver->texts(), QStringList());

    // Each line is stored as a row of its own that repeats the header. The last field runs on over
    // the payments: 1 and 2 follow the order of the lines here, and the advance below gets 3.
    QCOMPARE(fixture::dump(c, {"Fukuan"}),
             QStringList({"Fukuan: FK-2024/05/07-0001|2024/05/07|华丰五金|700|5|应付款|SH-2024/05/01-0001|2024/05/01|"
                          "1000|200|0|800.00|400.00|五月货款|2",
                          "Fukuan: FK-2024/05/07-0001|2024/05/07|华丰五金|700|5|应付款|SH-2024/05/02-0001|2024/05/02|"
                          "300|0|0|300.00|300.00|五月货款|1"}));
    // Paid goes from 200 to 600.00 and open from 800.00 to 400.00, so the amount of 1000 is still
    // accounted for.
    QCOMPARE(fixture::settled(c, "SH-2024/05/01-0001"), QStringLiteral("600.00|0|400.00"));
    QCOMPARE(fixture::settled(c, "SH-2024/05/02-0001"), QStringLiteral("300.00|0|0.00"));
    QCOMPARE(fixture::dump(c, {"SearchDG"}).filter("FK-").join(';'),
             QStringLiteral("SearchDG: 2024/05/07|采购付款|FK-2024/05/07-0001|华丰五金|700|五月货款|Fukuan||||||||否|") +
                 c.scalar("select ID from SearchDG where 单号 = 'FK-2024/05/07-0001'").toString());
    // One posting for the whole payment, not one per line. A settlement puts its amount in the
    // third of the four figures; the advance below puts it in the second.
    QCOMPARE(fixture::dump(c, {"YFKminxi"}), QStringList({"YFKminxi: 1|华丰五金|2024/05/07|FK-2024/05/07-0001|采购付款|0|0|700|0"}));
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("采购付款|保存|FK-2024/05/07-0001"), 1);
    // The next payment: next serial, eight blank rows, empty totals; the header stays.
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("FK-2024/05/07-0002"));
    QCOMPARE(grid->model()->rowCount(), 8);
    QCOMPARE(fixture::column(grid, 0).join("").trimmed(), QString());
    QCOMPARE(control<QLabel>(f, "C_j3")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), QStringLiteral("700"));

    testing::choose(f, "Combo3", "预付款");
    testing::type(f, "Text4", "1234.5");
    testing::click(f, "Command4");
    // An advance is one row with the receipt fields and the discount empty; the note typed for the
    // first payment is carried over.
    QCOMPARE(fixture::dump(c, {"Fukuan"}).filter("0002"),
             QStringList({"Fukuan: FK-2024/05/07-0002|2024/05/07|华丰五金|1234.5||预付款||||||||五月货款|3"}));
    QCOMPARE(fixture::dump(c, {"YFKminxi"}).filter("0002"),
             QStringList({"YFKminxi: 2|华丰五金|2024/05/07|FK-2024/05/07-0002|采购付款|0|1234.5|0|0"}));
    QCOMPARE(c.scalar("select 金额 from SearchDG where 单号 = 'FK-2024/05/07-0002'").toDouble(), 1234.5);
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("FK-2024/05/07-0003"));
    // After an advance the amount and type boxes are emptied, whereas the settlement above left
    // its amount standing. The supplier stays in both cases.
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text8")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "Text3")->text(), QStringLiteral("华丰五金"));
    QVERIFY(fixture::balanced(c));
  }

  // Lines with open amounts 300.00, 500.00 and 200.00, in that order.
  void allocation_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("byHand");   // typed into the first line before
    QTest::addColumn<QStringList>("now");  // the three lines and the total row
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("amountAfter");
    // 600 pays 300.00 on the first line and 300.00 of the second's 500.00. A line that gets
    // nothing shows a blank, not 0.00.
    QTest::newRow("below") << "600" << "" << QStringList{"300.00", "300.00", " ", "600.00"} << "" << "600";
    QTest::newRow("open runs out on a line") << "800" << "" << QStringList{"300.00", "500.00", " ", "800.00"} << "" << "800";
    QTest::newRow("equal") << "1000" << "" << QStringList{"300.00", "500.00", "200.00", "1,000.00"} << "" << "1000";
    // One cent more than the 1,000.00 open is refused as a whole: no line gets a part of it, and
    // the typed amount stays for correction.
    QTest::newRow("above") << "1000.01" << "" << QStringList{" ", " ", " ", "0.00"} << "付款金额不能大于总付款金额！" << "1000.01";
    // An empty box means pay everything, and the box then receives the total without grouping or
    // decimals.
    QTest::newRow("empty: all in full") << "" << "" << QStringList{"300.00", "500.00", "200.00", "1,000.00"} << "" << "1000";
    // Allocation starts afresh: the 50 typed by hand is replaced by 20.00, not added to.
    QTest::newRow("hand-set line overwritten") << "20" << "50" << QStringList{"20.00", " ", " ", "20.00"} << "" << "20";
  }
  void allocation() {
    QFETCH(QString, amount);
    QFETCH(QString, byHand);
    QFETCH(QStringList, now);
    QFETCH(QString, message);
    QFETCH(QString, amountAfter);
    FuKuan* f = fixture::openPayment();
    testing::choose(f, "Combo1", "华丰五金");
    // These numbers exist in no table. That is enough here, because the test ends before anything
    // is saved.
    for (const auto& [n, open] : QList<QPair<QString, QString>>{{"SH-A", "300.00"}, {"SH-B", "500.00"}, {"SH-C", "200.00"}})
      f->Addg({n, open, "0", "0", open, "2024/05/01"});
    auto* grid = control<QTableView>(f, "MSHFlexGrid1");
    // The total row stands under the lines as they come.
    QCOMPARE(fixture::column(grid, 0).indexOf("    合　　　计"), 3);
    if (!byHand.isEmpty()) f->enterCell(0, byHand);
    testing::type(f, "Text4", amount);
    testing::click(f, "Command5");
    // Compared in the rows without a message too, so those also show that nothing was said.
    QCOMPARE(driver->lastText(), message);
    // last() needs at least one message, so the title is looked at just where one is expected.
    if (!message.isEmpty()) QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QCOMPARE(fixture::column(grid, 6).mid(0, 4), now);
    QCOMPARE(control<QLineEdit>(f, "Text4")->text(), amountAfter);
  }

  void paidNowTypedIntoALine() {
    FuKuan* f = fixture::openPayment();
    f->Addg({"SH-A", "300.00", "0", "0", "300.00", "2024/05/01"});
    f->Addg({"SH-B", "500.00", "0", "0", "500.00", "2024/05/01"});
    auto* grid = control<QTableView>(f, "MSHFlexGrid1");
    f->enterCell(1, "12.5");
    // The grid shows two decimals and the total counts the filled line alone; the line without an
    // amount stays blank.
    QCOMPARE(fixture::column(grid, 6).mid(0, 3), QStringList({" ", "12.50", "12.50"}));
    QCOMPARE(f->lines().at(1).now, QStringLiteral("12.5"));   // kept as typed
    QCOMPARE(control<QLabel>(f, "C_j3")->text(), QStringLiteral("12.50"));
    // Refused entries leave the line without an amount: the 13.50 checked further down has no
    // share from row 0.
    for (const QString bad : {"1.2.3", ""}) {
      f->enterCell(0, bad);
      QCOMPARE(driver->lastText(), QStringLiteral("请输入数字"));
      QCOMPARE(driver->messages.last().title, QString());
    }
    // Any line takes an amount, the tenth as well; the total row and blank rows take none.
    for (int i = 0; i < 8; ++i) f->Addg({QStringLiteral("SH-X%1").arg(i), "1.00", "0", "0", "1.00", "2024/05/01"});
    f->enterCell(9, "1");
    QCOMPARE(fixture::cell(grid, 9, 6), QStringLiteral("1.00"));
    f->enterCell(10, "5");
    QCOMPARE(fixture::cell(grid, 10, 0), QStringLiteral("    合　　　计"));
    // 12.50 + 1.00. The 5 typed into the total row is neither shown nor added.
    QCOMPARE(fixture::cell(grid, 10, 6), QStringLiteral("13.50"));
    // A receipt already on the payment is refused.
    f->Addg({"SH-A", "300.00", "0", "0", "300.00", "2024/05/01"});
    QCOMPARE(driver->lastText(), QStringLiteral("该单据已选择！"));
    QCOMPARE(fixture::column(grid, 0).count("SH-A"), 1);
  }

  void refusalsWriteNothing_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("paidNow");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // The title tells the two groups apart: text that is no usable number is refused under 保存, the
    // rules about the content under 提示.
    QTest::newRow("empty amount") << "应付款" << "华丰五金" << "" << "100" << "付款金额应为数字！" << "保存";
    QTest::newRow("letters") << "应付款" << "华丰五金" << "abc" << "100" << "付款金额应为数字！" << "保存";
    QTest::newRow("bad grouping") << "应付款" << "华丰五金" << "1,2,3" << "100" << "付款金额应为数字！" << "保存";
    // All digits, yet far too large for an amount, so it is refused like letters.
    QTest::newRow("thirty digits") << "应付款" << "华丰五金" << QString(30, '9') << "100" << "付款金额应为数字！" << "保存";
    // Beyond the range of a double, which ends near 1.8e308.
    QTest::newRow("huge exponent") << "应付款" << "华丰五金" << "1e400" << "100" << "付款金额应为数字！" << "保存";
    QTest::newRow("lines differ") << "应付款" << "华丰五金" << "150" << "100" << "付款金额与合计金额不相等！" << "提示";
    // A supplier of one blank counts as empty.
    QTest::newRow("no supplier") << "应付款" << " " << "100" << "100" << "供应商不能为空！" << "提示";
    // No line amount is entered, so both sides are 0 and agree; otherwise the message about
    // differing totals could come first.
    QTest::newRow("zero") << "应付款" << "华丰五金" << "0" << "" << "付款金额不能为0！" << "提示";
    QTest::newRow("zero advance") << "预付款" << "华丰五金" << "0.00" << "" << "付款金额不能为0！" << "提示";
    QTest::newRow("empty type") << "" << "华丰五金" << "100" << "100" << "付款类型不能为空！" << "提示";
  }
  void refusalsWriteNothing() {
    QFETCH(QString, type);
    QFETCH(QString, supplier);
    QFETCH(QString, amount);
    QFETCH(QString, paidNow);
    QFETCH(QString, message);
    QFETCH(QString, title);
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::paymentTables());
    // Both save buttons must refuse alike. Command1 asks before saving and Command4 does not.
    for (const QString button : {"Command1", "Command4"}) {
      FuKuan* f = fixture::openPayment();
      // The boxes are set directly, so that values the lists would not offer can be tried as well.
      control<QLineEdit>(f, "Text3")->setText(supplier);
      f->Addg({"SH-2024/05/01-0001", "1000", "200", "0", "800.00", "2024/05/01"});
      if (!paidNow.isEmpty()) f->enterCell(0, paidNow);
      control<QLineEdit>(f, "Text8")->setText(type);
      control<QLineEdit>(f, "Text4")->setText(amount);
      // Drops what filling in the form may have said, so the checks see the messages of this
      // click.
      driver->clear();
      testing::click(f, button);
      QCOMPARE(driver->lastText(), message);
      QCOMPARE(driver->messages.last().title, title);
      // The number test comes before the question.
      QCOMPARE(driver->texts().contains("你是否要保存"), button == "Command1" && title != "保存");
      QVERIFY(Forms::find("FuKuan"));   // the form stays open with its lines
      QCOMPARE(fixture::cell(control<QTableView>(f, "MSHFlexGrid1"), 0, 0), QStringLiteral("SH-2024/05/01-0001"));
      QCOMPARE(fixture::dump(c, fixture::paymentTables()), before);
      // The second button has to start from a new form, or the same receipt would already be on
      // the payment.
      Forms::unload("FuKuan");
    }
  }

  void awkwardSuppliersAreSavedAsTyped_data() {
    QTest::addColumn<QString>("supplier");
    // The name travels through the supplier list, the chooser's query and the save, and must come
    // out unchanged at the end.
    QTest::newRow("quotes") << "O'Brien \"五金\"";
    QTest::newRow("percent") << "100%五金";
    QTest::newRow("200 characters") << QString(200, QChar(0x4E94));
  }
  void awkwardSuppliersAreSavedAsTyped() {
    QFETCH(QString, supplier);
    auto& c = dbs->business;
    // The supplier must be in this table for the list to offer it.
    c.execute("insert into gonyin (供应商) values (?)", {supplier});
    c.execute("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 已付金额, 已退金额, 未付款) "
              "values ('2024/05/03', '采购收货', 'SH-2024/05/03-0009', ?, 50, '0', '0', '50.00')",
              {supplier});
    FuKuan* f = fixture::openPayment();
    testing::choose(f, "Combo1", supplier);
    testing::click(f, "Label14");
    // Exactly its own receipt is listed: a percent sign in the name must not act as a wildcard.
    QCOMPARE(control<QTableWidget>(Forms::find("Selkaidan"), "MSHFlexGrid1")->rowCount(), 1);
    testing::click(Forms::find("Selkaidan"), "Command2");
    testing::click(f, "Command5");   // in full: the amount box takes the total
    testing::click(f, "Command4");
    QCOMPARE(c.scalar("select 供应商 from Fukuan").toString(), supplier);
    QCOMPARE(fixture::settled(c, "SH-2024/05/03-0009"), QStringLiteral("50.00|0|0.00"));
  }

  void chooserNeedsASupplierAndASettlement() {
    FuKuan* f = fixture::openPayment();
    testing::click(f, "Label14");
    QCOMPARE(driver->lastText(), QStringLiteral("供应商不能为空！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QVERIFY(!Forms::find("Selkaidan"));
    testing::choose(f, "Combo1", "华丰五金");
    testing::choose(f, "Combo3", "预付款");
    driver->clear();
    testing::click(f, "Label14");
    // For an advance the click does nothing and says nothing, since an advance settles no receipt.
    QCOMPARE(driver->texts(), QStringList());
    QVERIFY(!Forms::find("Selkaidan"));
  }

  // A payment of the day saved elsewhere meanwhile: the number is renewed and asked about; No on
  // "保 存" closes the form unsaved, Yes saves under the next number.
  void renumberedPastANumberTakenMeanwhile_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
  }
  void renumberedPastANumberTakenMeanwhile() {
    QFETCH(bool, yes);
    auto& c = dbs->business;
    FuKuan* f = fixture::openPayment();
    testing::choose(f, "Combo1", "华丰五金");
    testing::choose(f, "Combo3", "预付款");
    testing::type(f, "Text4", "100");
    // The form already holds 0001. A row in the document index is enough to take that number; no
    // payment row is needed.
    c.execute("insert into SearchDG (日期, 业务类型, 单号, 金额) values ('2024/05/07', '采购付款', 'FK-2024/05/07-0001', 1)");
    // The first answer is for the save question, the second for the question about the new number.
    driver->answers << ui::Answer::Yes << (yes ? ui::Answer::Yes : ui::Answer::No);
    testing::click(f, "Command1");
    QVERIFY(driver->texts().contains(docs::renumberQuestion()));
    // The form closes after either answer, so the counts below are what tells saved from unsaved.
    QVERIFY(!Forms::find("FuKuan"));
    QCOMPARE(c.scalar("select count(*) from Fukuan where 单号 = 'FK-2024/05/07-0002'").toInt(), yes ? 1 : 0);
    // Together with the count above this shows that nothing was stored under the old number
    // either.
    QCOMPARE(c.scalar("select count(*) from Fukuan").toInt(), yes ? 1 : 0);
  }

  void failureInsideTheSaveLeavesEveryTableAsItWas_data() {
    QTest::addColumn<QString>("statement");
    // Each row breaks the save at a different statement, so whatever was written before it has to
    // be undone.
    QTest::newRow("ledger posting") << "insert into YFKminxi";
    QTest::newRow("log row") << "insert into Rzhi";
  }
  void failureInsideTheSaveLeavesEveryTableAsItWas() {
    QFETCH(QString, statement);
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::paymentTables());
    FuKuan* f = fixture::openPayment();
    testing::choose(f, "Combo1", "华丰五金");
    f->Addg({"SH-2024/05/01-0001", "1000", "200", "0", "800.00", "2024/05/01"});
    testing::click(f, "Command5");
    // The text is escaped so that it is matched literally.
    db::Connection::failMatching(QRegularExpression(QRegularExpression::escape(statement)));
    testing::click(f, "Command4");
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    QVERIFY2(driver->lastText().startsWith("保存失败："), qPrintable(driver->lastText()));
    QCOMPARE(driver->messages.last().title, QStringLiteral("保存"));
    QCOMPARE(fixture::dump(c, fixture::paymentTables()), before);
    // The lines are kept: the same click saves them.
    testing::click(f, "Command4");
    // The fault is disarmed and the lines are still there, so the full 800.00 is paid now: 200 +
    // 800 gives 1,000.00.
    QCOMPARE(fixture::settled(c, "SH-2024/05/01-0001"), QStringLiteral("1,000.00|0|0.00"));
  }

  // Two workstations pay the same receipt at once: each payment counts, built on the stored values.
  void twoPaymentsOfOneReceiptAtOnce() {
    auto& c = dbs->business;
    if (c.isSqlite()) QSKIP("two workstations at once need the server");
    const auto header = [](const QString& number) {
      return settle::Header{QDate(2024, 5, 7), number, "华丰五金", "300", "", "", "应付款", "张三"};
    };
    // Both chose the receipt while it showed 200 paid and 800.00 open.
    const QList<settle::Line> line{{"SH-2024/05/01-0001", "2024/05/01", "1000", "200", "0", "800.00", "300"}};
    // Stays open after the write, so that the second payment meets a receipt whose change is not
    // committed yet.
    db::Transaction first(c);
    settle::write(c, purchasing::paymentKind(), header("FK-2024/05/07-0001"), line);
    std::thread second([&] {
      db::Connection other;   // the other workstation's own connection, opened in its thread
      other.open(dbs->businessTarget, false);
      db::Transaction tx(other);
      settle::write(other, purchasing::paymentKind(), header("FK-2024/05/07-0002"), line);
      tx.commit();
    });
    QTest::qWait(300);   // the second waits on the receipt's row
    // The commit has to come before join: the second thread waits for the receipt's row, and
    // joining first would leave both waiting.
    first.commit();
    second.join();
    // 200 + 300 + 300 = 800.00. Had the second payment started from the 200 in its own line,
    // 500.00 would stand here and the first would be lost.
    QCOMPARE(fixture::settled(c, "SH-2024/05/01-0001"), QStringLiteral("800.00|0|200.00"));
    QVERIFY(fixture::balanced(c));
  }
};

QTEST_MAIN(PaymentTest)
#include "PaymentTest.moc"
