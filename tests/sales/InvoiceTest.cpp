// LORVAN_DB_TEST
// The sales invoice's save and delete, each one transaction: stock out of (and back into) the
// warehouse, lines, order completion, index row, receivable and log; failures and refusals leave
// every table as it was.
#include <QtTest>

#include "platform/Transaction.h"
#include "sales/SalesFixture.h"

namespace invoice_test {

using sales::InvoiceLine;

namespace {

// With the default, G1 stands in the first and the fifth line, 1 and 5 pieces, so saving and
// deleting must cope with the same goods twice. With G5 the refusal concerns the last line, behind
// four good ones.
QList<InvoiceLine> fiveLines(const QString& last = QStringLiteral("G1")) {
  return {fixture::receiptLine("G1", "螺丝 M6", 1, 1.5), fixture::receiptLine("G2", "垫片", 2, 0.25),
          fixture::receiptLine("G3", "钢板 2mm", 3, 120), fixture::receiptLine("G4", "胶水", 4, 12.35),
          fixture::receiptLine(last, "油漆", 5, 30)};
}

// An empty result means the delete went through; otherwise it is the text of the refusal or error.
QString erase(db::Connection& c, const QString& number) {
  return fixture::eraseInTransaction(c, [&] { sales::eraseInvoice(c, number, QStringLiteral("张三")); });
}

}  // namespace

// Works on the business database without the form. Saves go through the fixture and deletes
// through erase, and table dumps taken before and after are compared. Two things set the invoice
// apart from a sale paid at once: the amount stays owed, and a line that names a sales order also
// changes 完成数量 in XsDDb, which a failed save or a delete has to put back.
class InvoiceTest : public QObject {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedSales); }
  // Qt Test calls this after each data row, a failed one included. Rows that set failMatching do
  // not take the pattern back in their own bodies.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedInvoiceRowByRow() {
    auto& c = dbs->business;
    const QString order = fixture::seedSalesOrder(c);
    // Only this line names the order; the line for G2 names none.
    InvoiceLine boxes = fixture::receiptLine("G1", "螺丝 M6", 24, 1.5, order);
    boxes.count = 2;
    // 成品仓 holds none of these: the invoice takes its stock below zero without a word. A line
    // with a name but no code does not count.
    const QList<InvoiceLine> lines{boxes, fixture::receiptLine("G2", "垫片", 1000, 0.25),
                                   fixture::receiptLine("G3", "钢板 2mm", 10, 120), fixture::receiptLine("", "", 0, 0),
                                   fixture::receiptLine("", "手写货品", 1, 5)};
    const docs::SaveOutcome out = fixture::saveInvoice(c, fixture::invoiceHeader(), lines);
    QCOMPARE(out.status, docs::SaveOutcome::Saved);

    const QString head = "KD-2024/05/07-0001|2024/05/07|东方机械 |成品仓|李四|北京路 8 号|2024/06/07|";
    QCOMPARE(fixture::dump(c, {"xskd"}),
             QStringList({"xskd: " + head + "G1|螺丝 M6|五金|原材料|个|1.5|2|24|36||箱|0|XD-2024/05/06-0001|1",
                          "xskd: " + head + "G2|垫片|五金|原材料|个|0.25||1000|250||箱|0||2",
                          "xskd: " + head + "G3|钢板 2mm|五金|原材料|个|120||10|1200||箱|0||3"}));
    // Stock falls alike in the goods total and in the issuing warehouse only.
    for (const auto& [code, qty] : QList<QPair<QString, double>>{{"G1", 24}, {"G2", 1000}, {"G3", 10}}) {
      // From a seed of 10, G1 falls to -14, G2 to -990 and G3 to exactly 0 in the goods total.
      QCOMPARE(fixture::stockOf(c, code), 10 - qty);
      QCOMPARE(fixture::stockOf(c, code, "成品仓"), -qty);
      QCOMPARE(fixture::stockOf(c, code, "原料仓"), 10.0);
    }
    // The first order line of the goods is completed by the invoiced quantity; the second stays.
    QCOMPARE(c.scalar("select 完成数量 from XsDDb where ID = 1").toDouble(), 24.0);
    QCOMPARE(c.scalar("select 完成数量 from XsDDb where ID = 2").toDouble(), 0.0);
    // Stays at 0 because the G2 line names no order: its 1000 pieces are not booked anywhere.
    QCOMPARE(c.scalar("select 完成数量 from XsDDb where ID = 3").toDouble(), 0.0);

    QSqlQuery idx = c.select("select 日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款, 合同号, "
                             "收款期限, 执行完毕 from SearchDG");
    QVERIFY(idx.next());
    // 1486 is 36 + 250 + 1200. The open amount is kept as text with a thousands separator,
    // 1,486.00, while the amount itself is a number, which the type check below confirms.
    const QStringList want{"2024/05/07", "销售开单", "KD-2024/05/07-0001", "东方机械", "1486", "", "xskd", "李四",
                           "成品仓", "0", "0", "1,486.00", "", "2024/06/07", "否"};
    for (int i = 0; i < want.size(); ++i) QCOMPARE(idx.value(i).toString(), want[i]);
    QCOMPARE(idx.value(4).metaType().id(), int(QMetaType::Double));
    QVERIFY(!idx.next());

    // Nothing is received yet, so only the first figure is filled; a cash sale has its amount in
    // the third as well.
    QCOMPARE(fixture::dump(c, {"YSKminxi"}),
             QStringList{"YSKminxi: 1|东方机械 |2024/05/07|KD-2024/05/07-0001|销售开单|1486|0|0|0"});
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("|张三|销售开单|保存|KD-2024/05/07-0001|"), 1);
  }

  void failedSaveLeavesEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("fifth line has no warehouse row") << "stock" << "该货品在分仓中没找到或错误！";
    QTest::newRow("index row refused") << "index" << "保存失败：";
    QTest::newRow("receivable insert fails") << "posting" << "保存失败：";
    QTest::newRow("no line with goods") << "empty" << "没有满足条件的记录要保存！";
    QTest::newRow("a quantity that is no number") << "quantity" << "数量不是数字！";
  }
  void failedSaveLeavesEveryTableAsItWas() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto& c = dbs->business;
    fixture::seedSalesOrder(c);
    QList<InvoiceLine> lines = fiveLines(fault == "stock" ? "G5" : "G1");
    // All five lines name the order, so a save that fails late may already have raised its
    // completion, and that must be undone too.
    for (InvoiceLine& l : lines) l.source = QStringLiteral("XD-2024/05/06-0001");
    if (fault == "empty") lines = {fixture::receiptLine("", "螺丝 M6", 1, 1.5), fixture::receiptLine("", "", 0, 0)};
    // The fourth of five lines: one bad quantity refuses the invoice as a whole.
    if (fault == "quantity") lines[3].quantityIsNumber = false;
    const QStringList before = fixture::dump(c, fixture::salesTables());
    // The index row and the receivable fail in separate rows, so the undoing is checked at two
    // different points of the save. Both patterns match just the insert into their table.
    if (fault == "index") db::Connection::failMatching(QRegularExpression("^insert into SearchDG"));
    if (fault == "posting") db::Connection::failMatching(QRegularExpression("^insert into YSKminxi"));
    const docs::SaveOutcome out = fixture::saveInvoice(c, fixture::invoiceHeader(), lines);
    fixture::verifyNotSaved(out, message);
    QCOMPARE(fixture::dump(c, fixture::salesTables()), before);
  }

  void deleteGivesEverythingBack() {
    auto& c = dbs->business;
    const QString order = fixture::seedSalesOrder(c);
    QStringList tables = fixture::salesTables();
    // The log keeps the entries of both the save and the delete, so it is left out here and
    // checked at the end.
    tables.removeAll("Rzhi");
    const QStringList before = fixture::dump(c, tables);
    QList<InvoiceLine> lines = fiveLines();
    // Two lines belong to the order and three do not, so the delete may take back completion for
    // those two only.
    lines[0].source = lines[1].source = order;
    // Stored with 成品仓: the delete gives back there, whatever the form shows meanwhile.
    QCOMPARE(fixture::saveInvoice(c, fixture::invoiceHeader(), lines).status, docs::SaveOutcome::Saved);
    // The 2 pieces of G2. Checking this before the delete shows that there was something to give
    // back.
    QCOMPARE(c.scalar("select 完成数量 from XsDDb where ID = 3").toDouble(), 2.0);
    c.execute("update SearchDG set 执行完毕 = '是' where 单号 = 'KD-2024/05/07-0001'");   // no effect on the delete
    QCOMPARE(erase(c, "KD-2024/05/07-0001"), QString());
    QCOMPARE(fixture::dump(c, tables), before);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 属性 = '删除' and 单据 = 'KD-2024/05/07-0001'").toInt(), 1);
  }

  void deleteRefusedChangesNothing_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    const QString settled = sales::invoiceSettledMessage();
    QTest::newRow("received in part") << "update SearchDG set 已付金额 = '10.00'" << "KD-2024/05/07-0001" << settled;
    // The save writes '0'. The same amount written as '0.00' must refuse the delete, so the
    // comparison goes by the text.
    QTest::newRow("zero written otherwise") << "update SearchDG set 已付金额 = '0.00'" << "KD-2024/05/07-0001" << settled;
    QTest::newRow("returned") << "update SearchDG set 已退金额 = '3'" << "KD-2024/05/07-0001" << settled;
    QTest::newRow("never saved") << "" << "KD-2024/05/07-0002" << "单据KD-2024/05/07-0002已不存在，可能已被其他用户删除！";
    // The row is removed after the save. The delete then has no place to give the 4 pieces of G4
    // back to and must refuse, not create the row or skip the line.
    QTest::newRow("warehouse row gone") << "delete from FCkuchun where 货品编码 = 'G4' and 分仓库名 = '成品仓'"
                                        << "KD-2024/05/07-0001" << "该货品在分仓中没找到或错误！";
    QTest::newRow("last statement fails") << "fail" << "KD-2024/05/07-0001" << "删除失败：";
  }
  void deleteRefusedChangesNothing() {
    QFETCH(QString, setup);
    QFETCH(QString, number);
    QFETCH(QString, message);
    auto& c = dbs->business;
    QCOMPARE(fixture::saveInvoice(c, fixture::invoiceHeader(), fiveLines()).status, docs::SaveOutcome::Saved);
    // The failure is set after the save, so only the delete runs into it. The other setups run
    // without a where on the number because this invoice has the only index row.
    if (setup == "fail")
      db::Connection::failMatching(QRegularExpression("^delete from YSKminxi"));
    else if (!setup.isEmpty())
      c.execute(setup);
    // Taken after the setup, whose own change is therefore part of the expected state.
    const QStringList before = fixture::dump(c, fixture::salesTables());
    const QString said = erase(c, number);
    QVERIFY2(said.startsWith(message), qPrintable(said));
    QCOMPARE(fixture::dump(c, fixture::salesTables()), before);
  }

private:
  // Both are null until init hands them to fixture::start.
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(InvoiceTest)

}  // namespace invoice_test

#include "InvoiceTest.moc"
