// LORVAN_DB_TEST
// The cash sale's save and delete, each one transaction: stock out of (and back into) the
// warehouse, lines, index row, a receivable settled at once, and the log; failures and refusals
// leave every table as it was.
#include <QtTest>

#include "platform/Transaction.h"
#include "sales/Receivables.h"
#include "sales/SalesFixture.h"

namespace cash_sale_test {

using docs::DocumentLine;

namespace {

// The amounts are 1.5, 0.5 and 360. Only the last code can be changed: G5 puts a line that the
// save must refuse behind two good ones.
QList<DocumentLine> threeLines(const QString& last = QStringLiteral("G3")) {
  return {fixture::receiptLine("G1", "螺丝 M6", 1, 1.5), fixture::receiptLine("G2", "垫片", 2, 0.25),
          fixture::receiptLine(last, "钢板 2mm", 3, 120)};
}

// Returns an empty string when the delete went through, otherwise the text of the refusal or
// error.
QString erase(db::Connection& c, const QString& number) {
  return fixture::eraseInTransaction(c, [&] { sales::eraseCashSale(c, number, QStringLiteral("张三")); });
}

}  // namespace

// Tests save or delete through the fixture on dbs->business and compare text dumps of whole
// tables. Where nothing may change, the dump taken beforehand is the expected value, so a test
// that alters data for its own setup has to do so before that dump. db::Connection::failMatching
// makes a statement fail by its text.
class CashSaleTest : public QObject {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedSales); }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedCashSaleRowByRow() {
    auto& c = dbs->business;
    // 24 pieces sold as 2 boxes: the amount comes from the pieces, 24 x 1.5 = 36, and the count is
    // only stored beside them.
    DocumentLine boxes = fixture::receiptLine("G1", "螺丝 M6", 24, 1.5);
    boxes.count = 2;
    boxes.remark = QStringLiteral("第一批");
    // Only lines with a code and a name count: in the stock, the rows and the total alike.
    const QList<DocumentLine> lines{boxes, fixture::receiptLine("G2", "垫片", 1000, 0.25), fixture::receiptLine("", "", 0, 0),
                                    fixture::receiptLine("", "手写货品", 1, 5), fixture::receiptLine("G3", "", 1, 5)};
    QCOMPARE(fixture::saveCashSale(c, fixture::cashSaleHeader(), lines).status, docs::SaveOutcome::Saved);

    // The customer's trailing blank is kept in these rows and in the receivable, while the index
    // row holds the name without it.
    const QString head = "XK-2024/05/07-0001|2024/05/07|东方机械 |成品仓|北京路 8 号|李四|";
    QCOMPARE(fixture::dump(c, {"XKXSb"}),
             QStringList({"XKXSb: " + head + "G1|螺丝 M6|五金|库存商品|个|箱|1.5|2|24|36|第一批|0|1",
                          "XKXSb: " + head + "G2|垫片|五金|库存商品|个|箱|0.25||1000|250||0|2"}));
    // Stock falls (below zero too) in the goods total and in the issuing warehouse only.
    for (const auto& [code, qty] : QList<QPair<QString, double>>{{"G1", 24}, {"G2", 1000}, {"G3", 0}}) {
      // The seed has 10 of each of these goods in 原料仓 and none in 成品仓, so G1 ends at 10 - 24 = -14
      // in total and -24 in the warehouse. G3 keeps its 10 because its line has no name.
      QCOMPARE(fixture::stockOf(c, code), 10 - qty);
      QCOMPARE(fixture::stockOf(c, code, "成品仓"), -qty);
      QCOMPARE(fixture::stockOf(c, code, "原料仓"), 10.0);
    }
    QSqlQuery idx = c.select("select 日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款 from SearchDG");
    QVERIFY(idx.next());
    // 286 is 36 + 250; the two lines that do not count would have added 5 each.
    const QStringList want{"2024/05/07", "现款销售", "XK-2024/05/07-0001", "东方机械", "286", "", "XKXSb", "李四", "成品仓",
                           "", "0", ""};
    for (int i = 0; i < want.size(); ++i) QCOMPARE(idx.value(i).toString(), want[i]);
    QCOMPARE(idx.value(4).metaType().id(), int(QMetaType::Double));
    // The loop reads a null and an empty string alike as "", so null has to be checked apart.
    QVERIFY(idx.isNull(9) && idx.isNull(11));   // nothing is left to pay
    QVERIFY(!idx.next());
    // Receivable and received at once: the customer owes what he owed before (his opening 100).
    QCOMPARE(fixture::dump(c, {"YSKminxi"}),
             QStringList{"YSKminxi: 1|东方机械 |2024/05/07|XK-2024/05/07-0001|现款销售|286|0|286|0"});
    // 100 + 286 - 286 = 100. Without a posting the balance would be the same, so it is the dump
    // above that shows the row was written.
    QCOMPARE(ledger::balance(c, sales::receivablesKind(), "东方机械", QDate(2024, 5, 31)), 100.0);
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("|张三|现款销售|保存|XK-2024/05/07-0001|"), 1);
  }

  void failedSaveLeavesEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("goods without its warehouse row") << "stock" << "该货品在分仓中没找到或错误！";
    QTest::newRow("receivable insert fails") << "posting" << "保存失败：";
    QTest::newRow("no line with goods") << "empty" << "没有满足条件的记录要保存！";
    QTest::newRow("a quantity that is no number") << "quantity" << "数量不是数字！";
  }
  void failedSaveLeavesEveryTableAsItWas() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto& c = dbs->business;
    QList<DocumentLine> lines = threeLines(fault == "stock" ? "G5" : "G3");
    if (fault == "empty") lines = {fixture::receiptLine("", "螺丝 M6", 1, 1.5), fixture::receiptLine("", "", 0, 0)};
    // The bad line stands between two good ones: it must refuse the whole document, not just
    // itself.
    if (fault == "quantity") lines[1].quantityIsNumber = false;
    const QStringList before = fixture::dump(c, fixture::cashSaleTables());
    // The pattern is anchored at the insert, so other statements on YSKminxi do not fail.
    if (fault == "posting") db::Connection::failMatching(QRegularExpression("^insert into YSKminxi"));
    const docs::SaveOutcome out = fixture::saveCashSale(c, fixture::cashSaleHeader(), lines);
    fixture::verifyNotSaved(out, message);
    QCOMPARE(fixture::dump(c, fixture::cashSaleTables()), before);
  }

  void deleteGivesEverythingBack() {
    auto& c = dbs->business;
    QStringList tables = fixture::cashSaleTables();
    // The log only grows, since the delete adds an entry of its own, so it cannot return to its
    // earlier state and is checked separately.
    tables.removeAll("Rzhi");
    const QStringList before = fixture::dump(c, tables);
    QCOMPARE(fixture::saveCashSale(c, fixture::cashSaleHeader(), threeLines()).status, docs::SaveOutcome::Saved);
    QCOMPARE(erase(c, "XK-2024/05/07-0001"), QString());
    QCOMPARE(fixture::dump(c, tables), before);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 属性 = '删除' and 单据 = 'XK-2024/05/07-0001'").toInt(), 1);
  }

  void deleteRefusedChangesNothing_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    const QString returned = sales::cashSaleReturnedMessage();
    QTest::newRow("returned in part") << "update SearchDG set 已退金额 = '3.50'" << "XK-2024/05/07-0001" << returned;
    // The save writes '0' here. '0.00' is the same amount in another form and must still refuse
    // the delete: the text counts, not the value.
    QTest::newRow("a return of nothing") << "update SearchDG set 已退金额 = '0.00'" << "XK-2024/05/07-0001" << returned;
    QTest::newRow("never saved") << "" << "XK-2024/05/07-0002" << "单据XK-2024/05/07-0002已不存在，可能已被其他用户删除！";
    // This number exists, but as the invoice that the test saves too; the cash sale's delete must
    // treat it as unknown.
    QTest::newRow("an invoice's number") << "" << "KD-2024/05/07-0001" << "单据KD-2024/05/07-0001已不存在";
    QTest::newRow("last statement fails") << "fail" << "XK-2024/05/07-0001" << "删除失败：";
  }
  void deleteRefusedChangesNothing() {
    QFETCH(QString, setup);
    QFETCH(QString, number);
    QFETCH(QString, message);
    auto& c = dbs->business;
    QCOMPARE(fixture::saveCashSale(c, fixture::cashSaleHeader(), threeLines()).status, docs::SaveOutcome::Saved);
    QCOMPARE(fixture::saveInvoice(c, fixture::invoiceHeader(), threeLines()).status, docs::SaveOutcome::Saved);
    if (setup == "fail")
      db::Connection::failMatching(QRegularExpression("^delete from YSKminxi"));
    else if (!setup.isEmpty())
      c.execute(setup + " where 单号 = 'XK-2024/05/07-0001'");
    // xskd holds the invoice's lines, which must survive a delete asked for with the invoice's
    // number. The dump follows the setup, so the setup's own change belongs to the expected state.
    QStringList tables = fixture::cashSaleTables() << "xskd";
    const QStringList before = fixture::dump(c, tables);
    const QString said = erase(c, number);
    QVERIFY2(said.startsWith(message), qPrintable(said));
    QCOMPARE(fixture::dump(c, tables), before);
  }

private:
  // Null until init passes both to fixture::start; the test bodies use them without a check.
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(CashSaleTest)

}  // namespace cash_sale_test

#include "CashSaleTest.moc"
