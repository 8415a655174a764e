// LORVAN_DB_TEST
// The sales return's save and delete, each one transaction: stock into (and out of) the return
// warehouse, each line marked on the invoice or cash sale it came from, the receivable lowered, the
// index row and the log; failures leave every table as it was, the sale's texts included.
#include <QtTest>

#include "platform/Transaction.h"
#include "sales/Receivables.h"
#include "sales/SalesFixture.h"
#include "sales/SalesReturnService.h"

namespace sales_return_test {

using docs::DocumentLine;
using fixture::returnedLine;

namespace {
// The sold documents the returns refer to. A line with neither number is a return without a sale.
const QString kInvoice = QStringLiteral("KD-2024/05/07-0001");
const QString kCash = QStringLiteral("XK-2024/05/07-0001");

// The goods go back to a different warehouse from the one they were sold out of, so a test can
// tell the two stocks apart.
docs::DocumentHeader returnHeader(const QString& warehouse = QStringLiteral("原料仓")) {
  docs::DocumentHeader h = fixture::invoiceHeader(warehouse);
  return h;
}

// The callback agrees to whatever the save asks. The default number is the one eraseReturn deletes
// by default, so the two pair up without naming it.
docs::SaveOutcome saveReturn(db::Connection& c, const QList<DocumentLine>& lines,
                             const QString& number = QStringLiteral("XT-2024/05/07-0001")) {
  return sales::saveSalesReturn(c, returnHeader(), number, lines, [](const QString&) { return true; });
}

// Gives the message of a refused or failed delete, and empty text when it went through. The
// service's erase does not take part alone: the fixture wraps it in the transaction that is
// committed or undone as a whole.
QString eraseReturn(db::Connection& c, const QString& number = QStringLiteral("XT-2024/05/07-0001")) {
  return fixture::eraseInTransaction(c, [&] { sales::eraseSalesReturn(c, number, QStringLiteral("张三")); });
}

// Looks at the first sold line of the goods only, by ID. The table name is put into the text
// because a placeholder can stand only for a value; the code is bound.
double returnedQuantity(db::Connection& c, const QString& table, const QString& code) {
  return c.scalar(QStringLiteral("select 退货数量 from %1 where 货品编码 = ? order by ID limit 1").arg(table), {code}).toDouble();
}

// The tables a return can change, compared before and after a refusal or a round trip. The log
// Rzhi is left out, since it keeps a row for the save and another for the delete.
QStringList tables() { return QStringLiteral("kuchun FCkuchun xskd XKXSb XStuihuo SearchDG YSKminxi").split(' '); }
}  // namespace

// Calls the service directly, without a window, on newly seeded databases. The usual shape of a
// test is to record tables(), save or erase, then compare the record with what the tables hold
// now.
class SalesReturnTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    fixture::seedSales(dbs->business);
    QVERIFY(fixture::seedSoldDocuments(dbs->business));
  }
  // failuresLeaveEveryTableAsItWas sets a fault on the connection class and does not clear it
  // itself, so it has to be gone by the end of this step or it would reach the next row.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedAgainstAnInvoiceAndACashSale() {
    auto& c = dbs->business;
    // Taken at the month's end before the save, so that the check further down measures only the
    // change made by this return.
    const double balance = ledger::balance(c, sales::receivablesKind(), "东方机械", QDate(2024, 5, 31));
    // A line without a sold document: it adds to the stock and the amount but marks no sale.
    DocumentLine free = returnedLine("G3", 1, 120, {});
    free.remark = QStringLiteral("无单退货");
    // The amounts are 6.00, 0.50, 4.00 and 120.00, together the 130.5 expected in the index row
    // and the ledger.
    QCOMPARE(saveReturn(c, {returnedLine("G1", 4, 1.5, kInvoice), returnedLine("G2", 2, 0.25, kInvoice),
                            returnedLine("G1", 2, 2, kCash), free})
                 .status,
             docs::SaveOutcome::Saved);
    // The customer is stored with a trailing blank here, while the index row checked below has the
    // name without it.
    const QString head = "XT-2024/05/07-0001|2024/05/07|东方机械 |原料仓|李四|";
    // The last field is the line's place in the return. The dump does not follow it: the two G1
    // rows, places 1 and 3, come before G2 at place 2.
    QCOMPARE(fixture::dump(c, {"XStuihuo"}),
             QStringList({"XStuihuo: " + head + "G1|货品G1|五金|库存商品|个|箱|1.5||4|6||" + kInvoice + "|1",
                          "XStuihuo: " + head + "G1|货品G1|五金|库存商品|个|箱|2||2|4||" + kCash + "|3",
                          "XStuihuo: " + head + "G2|货品G2|五金|库存商品|个|箱|0.25||2|0.5||" + kInvoice + "|2",
                          "XStuihuo: " + head + "G3|货品G3|五金|库存商品|个|箱|120||1|120|无单退货||4"}));
    // Stock back into the return warehouse only.
    QCOMPARE(fixture::stockOf(c, "G1", "原料仓"), 16.0);
    // Still -29 from the sales themselves, 24 on the invoice and 5 in cash: the warehouse the
    // goods left gets nothing back.
    QCOMPARE(fixture::stockOf(c, "G1", "成品仓"), -29.0);
    QCOMPARE(fixture::stockOf(c, "G3", "原料仓"), 11.0);
    // Each sold line and document marked: the invoice owes less, the cash sale's unpaid is untouched.
    QCOMPARE(returnedQuantity(c, "xskd", "G1"), 4.0);
    QCOMPARE(returnedQuantity(c, "xskd", "G2"), 2.0);
    QCOMPARE(returnedQuantity(c, "XKXSb", "G1"), 2.0);
    // Paid, returned and unpaid, in that order. G1 brings 6.00 and G2 0.50, so 61.00 - 6.50 =
    // 54.50 is still owed.
    QCOMPARE(fixture::settledTexts(c, kInvoice), QStringList({"0", "6.50", "54.50"}));
    // Only the returned amount of a cash sale is written, 2 × 2 = 4.00; its paid and unpaid texts
    // stay blank.
    QCOMPARE(fixture::settledTexts(c, kCash), QStringList({"", "4.00", ""}));
    QSqlQuery idx = c.select("select 日期, 业务类型, 名称, 金额, 备注, 表, 业务员, 仓库 from SearchDG where 单号 = 'XT-2024/05/07-0001'");
    QVERIFY(idx.next());
    QCOMPARE(QStringList({idx.value(0).toString(), idx.value(1).toString(), idx.value(2).toString(), idx.value(3).toString(),
                          idx.value(4).toString(), idx.value(5).toString(), idx.value(6).toString(), idx.value(7).toString()}),
             QStringList({"2024/05/07", "销售退货", "东方机械", "130.5", "", "XStuihuo", "李四", "原料仓"}));
    // Posted as a negative amount, which is how the receivable goes down. It covers all four
    // lines, the cash sale's and the one without a sale included.
    QCOMPARE(fixture::dump(c, {"YSKminxi"}).filter("XT-").join(';'),
             QStringLiteral("YSKminxi: 3|东方机械 |2024/05/07|XT-2024/05/07-0001|销售退货|-130.5|0|0|0"));
    QCOMPARE(ledger::balance(c, sales::receivablesKind(), "东方机械", QDate(2024, 5, 31)), balance - 130.5);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '销售退货' and 属性 = '保存'").toInt(), 1);
  }

  // A line may return at most what is left on the sold line it came from (sold less returned
  // before, less earlier lines of the same return); more is refused naming the line, nothing written.
  void returnsBeyondTheSoldLineAreRefused_data() {
    QTest::addColumn<double>("earlier");   // returned before by another return (0: none)
    QTest::addColumn<QList<double>>("quantities");   // this return's G2 lines against the invoice
    QTest::addColumn<QString>("refusal");   // empty: saved
    // Exactly the 100 sold is still allowed; the limit is inclusive.
    QTest::newRow("all that was sold") << 0.0 << QList<double>{100} << QString();
    QTest::newRow("400 of 100 sold") << 0.0 << QList<double>{400} << "第1行 G2 货品G2：退货数量 400 大于单据 " + kInvoice + " 上可退的数量 100";
    // The first line takes 60 of the 100, so the second finds 40 left and is the one named,
    // although neither line alone is over the limit.
    QTest::newRow("two lines past it") << 0.0 << QList<double>{60, 50} << "第2行 G2 货品G2：退货数量 50 大于单据 " + kInvoice + " 上可退的数量 40";
    // Another return has already taken 80, which leaves 20 for this one.
    QTest::newRow("past what an earlier return left") << 80.0 << QList<double>{30} << "第1行 G2 货品G2：退货数量 30 大于单据 " + kInvoice + " 上可退的数量 20";
  }
  void returnsBeyondTheSoldLineAreRefused() {
    QFETCH(double, earlier);
    QFETCH(QList<double>, quantities);
    QFETCH(QString, refusal);
    auto& c = dbs->business;
    // The earlier return gets a number of its own, so that the one under test does not run into a
    // taken number.
    if (earlier > 0)
      QCOMPARE(saveReturn(c, {returnedLine("G2", earlier, 0.25, kInvoice)}, "XT-2024/05/07-0009").status, docs::SaveOutcome::Saved);
    QList<DocumentLine> lines;
    for (double q : quantities) lines << returnedLine("G2", q, 0.25, kInvoice);
    // Recorded after the earlier return, whose marks are part of the state a refusal must keep.
    const QStringList before = fixture::dump(c, tables());
    const docs::SaveOutcome out = saveReturn(c, lines);
    if (refusal.isEmpty()) {
      QCOMPARE(out.status, docs::SaveOutcome::Saved);
      QCOMPARE(returnedQuantity(c, "xskd", "G2"), 100.0);
      return;
    }
    QCOMPARE(out.status, docs::SaveOutcome::Refused);
    // Only the start is compared: it names the line, the goods, the quantity and what is left. Any
    // text after that is left open.
    QVERIFY2(out.message.startsWith(refusal), qPrintable(out.message));
    QCOMPARE(fixture::dump(c, tables()), before);
  }

  void saveThenDeleteGivesEverythingBack() {
    auto& c = dbs->business;
    // Includes the sold lines and the index rows, so the delete has to restore the marks and
    // amounts to the very texts they had, not just to equal values.
    const QStringList before = fixture::dump(c, tables());
    QCOMPARE(saveReturn(c, {returnedLine("G1", 4, 1.5, kInvoice), returnedLine("G1", 2, 2, kCash)}).status,
             docs::SaveOutcome::Saved);
    QCOMPARE(eraseReturn(c), QString());
    QCOMPARE(fixture::dump(c, tables()), before);
    // With no return standing, the amount is the text "0", as it was before the save.
    QCOMPARE(fixture::settledTexts(c, kCash), QStringList({"", "0", ""}));
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '销售退货' and 属性 = '删除'").toInt(), 1);
    // With nothing returned any more, both sales can go.
    QCOMPARE(fixture::eraseInTransaction(c, [&] { sales::eraseCashSale(c, kCash, "张三"); }), QString());
    // Both deletes run in this order on the same database; either would give back a message if a
    // return were still counted against its sale.
    QCOMPARE(fixture::eraseInTransaction(c, [&] { sales::eraseInvoice(c, kInvoice, "张三"); }), QString());
  }

  void anotherReturnKeepsItsAmountAndBlocksTheSale_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("left");
    // Two returns of the same cash line stand and the first is deleted. What remains is 2 × 1.5 =
    // 3, written without decimals.
    QTest::newRow("a return of 3.00 stands") << 1.5 << "3";
    // Nothing is left returned, but a return stands: the text is not "0".
    QTest::newRow("a return of nothing stands") << 0.0 << "0.00";
  }
  void anotherReturnKeepsItsAmountAndBlocksTheSale() {
    QFETCH(double, price);
    auto& c = dbs->business;
    // Both returns take 2 of the 5 sold in cash, so the second is still within what is left.
    QCOMPARE(saveReturn(c, {returnedLine("G1", 2, 2, kCash)}).status, docs::SaveOutcome::Saved);
    QCOMPARE(saveReturn(c, {returnedLine("G1", 2, price, kCash)}, "XT-2024/05/07-0002").status, docs::SaveOutcome::Saved);
    QCOMPARE(eraseReturn(c), QString());
    QTEST(fixture::settledTexts(c, kCash).value(1), "left");
    // 4 were marked, 2 went back with the deleted return, and 2 stay for the one still standing.
    QCOMPARE(returnedQuantity(c, "XKXSb", "G1"), 2.0);
    // The sale stays blocked even when the remaining return is worth nothing: what counts is that
    // a return stands, not its amount.
    QCOMPARE(fixture::eraseInTransaction(c, [&] { sales::eraseCashSale(c, kCash, "张三"); }), sales::cashSaleReturnedMessage());
  }

  // A sold line or index row that is gone marks nothing; the return still saves and deletes.
  void goneSourcesMarkNothing() {
    auto& c = dbs->business;
    // Two ways for a source to be gone: here the sold line while its document's index row stays,
    // next the index row while the sold line stays.
    c.execute("delete from xskd where 货品编码 = 'G2'");
    c.execute("delete from SearchDG where 单号 = ?", {kCash});
    // The third line names a document that never existed, with a quote and dashes in its number,
    // which must be handled as plain text.
    QCOMPARE(saveReturn(c, {returnedLine("G2", 2, 0.25, kInvoice), returnedLine("G1", 2, 2, kCash),
                            returnedLine("G1", 1, 1.5, "KD-x'--")})
                 .status,
             docs::SaveOutcome::Saved);
    // Nothing is taken off the invoice. The G2 line's 0.50 is not counted, because the sold line
    // it would be marked on is gone.
    QCOMPARE(fixture::settledTexts(c, kInvoice), QStringList({"0", "0", "61.00"}));
    QCOMPARE(returnedQuantity(c, "XKXSb", "G1"), 2.0);   // its line stands; its index row is gone
    QCOMPARE(eraseReturn(c), QString());
    // The delete finds the sold line again and takes the 2 back, although the sale still has no
    // index row.
    QCOMPARE(returnedQuantity(c, "XKXSb", "G1"), 0.0);
  }

  // Marking the sources takes the same statements for three lines as for thirty, saved or deleted.
  void statementsDoNotGrowWithLines() {
    auto& c = dbs->business;
    QList<int> saves, erases;
    for (int n : {3, 30}) {
      // Lines with an index divisible by 3 return G1 of the cash sale. Of the others, odd ones
      // return G2 and even ones G1 of the invoice, so three lines already touch all three sold
      // lines. At 0.01 each, thirty stay far below what was sold.
      QList<DocumentLine> lines;
      // Both sold documents, each with a line the return finds.
      for (int i = 0; i < n; ++i) lines << returnedLine(i % 3 && i % 2 ? "G2" : "G1", 0.01, 1, i % 3 ? kInvoice : kCash);
      // Pads the count to two digits, giving 0003 and 0030, so the two rounds use different
      // numbers.
      const QString number = QStringLiteral("XT-2024/05/07-00%1").arg(n, 2, 10, QLatin1Char('0'));
      // Started afresh before the save and again before the delete, so that each count covers one
      // operation.
      db::Connection::countStatements();
      QCOMPARE(saveReturn(c, lines, number).status, docs::SaveOutcome::Saved);
      saves << db::Connection::statementCount();
      db::Connection::countStatements();
      QCOMPARE(eraseReturn(c, number), QString());
      erases << db::Connection::statementCount();
      db::Connection::disarmFaults();
    }
    // Equal counts for 3 and 30 lines mean that no statement is run line by line, neither for the
    // sources nor for the return's own rows.
    QCOMPARE(saves[1], saves[0]);
    QCOMPARE(erases[1], erases[0]);
    QCOMPARE(returnedQuantity(c, "xskd", "G1"), 0.0);
  }

  // A fault starting with ^ is a pattern: a statement matching it fails. "G5" and "none" are no
  // patterns but pick a situation the test body sets up.
  void failuresLeaveEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("save: the sold line's update fails") << "^update xskd" << "保存失败：";
    QTest::newRow("save: the sale's amounts fail") << "^update SearchDG" << "保存失败：";
    QTest::newRow("save: the posting fails") << "^insert into YSKminxi" << "保存失败：";
    QTest::newRow("save: no warehouse row") << "G5" << "该货品在分仓中没找到或错误！";
    QTest::newRow("delete: its last statement fails") << "^delete from YSKminxi" << "删除失败：";
    QTest::newRow("delete: a number never saved") << "none" << "单据XT-2024/05/07-0009已不存在";
  }
  void failuresLeaveEveryTableAsItWas() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto& c = dbs->business;
    QList<DocumentLine> lines{returnedLine("G1", 4, 1.5, kInvoice), returnedLine("G1", 2, 2, kCash)};
    // The delete cases need a return to exist first. The one for an unknown number keeps it as
    // well, so that the refusal can be seen to leave a stored return alone.
    const bool deleting = fault.startsWith("^delete") || fault == "none";
    if (deleting) QCOMPARE(saveReturn(c, lines).status, docs::SaveOutcome::Saved);
    if (fault == "G5") {
      lines << returnedLine("G5", 1, 1, {});
      // Takes away the goods' row in the warehouse stock, which the save needs to book the line.
      c.execute("delete from FCkuchun where 货品编码 = 'G5'");
    }
    // Recorded after the preparation and before the fault is set, so the preparation is part of
    // the expected state and cannot be hit by the fault.
    const QStringList before = fixture::dump(c, tables());
    if (fault.startsWith('^')) db::Connection::failMatching(QRegularExpression(fault));
    QString said;
    if (deleting)
      said = eraseReturn(c, fault == "none" ? "XT-2024/05/07-0009" : "XT-2024/05/07-0001");
    else
      said = saveReturn(c, lines).message;
    QVERIFY2(said.startsWith(message), qPrintable(said));
    QCOMPARE(fixture::dump(c, tables()), before);
  }

  // A return saved while its cash sale is deleted elsewhere: whichever comes first, nothing is lost.
  void returnWhileTheSaleIsDeleted_data() { fixture::returnFirstRows(); }
  void returnWhileTheSaleIsDeleted() {
    // The race needs two connections writing to the same database at once, which is run only on
    // PostgreSQL.
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    QFETCH(bool, returnFirst);
    auto& c = dbs->business;
    // Starts with a text no outcome gives, so that a delete that was not run cannot pass for one
    // that succeeded.
    QString said = QStringLiteral("not run");
    docs::SaveOutcome other;
    // Hands over the same return in two forms, a bare write and a complete save, and the cash
    // sale's delete between them. The bare write takes its number from the header, as
    // writeSalesReturn has no parameter for it.
    fixture::raceReturnAndDelete(
        *dbs, returnFirst,
        [](db::Connection& on) {
          docs::DocumentHeader h = returnHeader();
          h.number = QStringLiteral("XT-2024/05/07-0001");
          sales::writeSalesReturn(on, h, {returnedLine("G1", 2, 2, kCash)});
        },
        [](db::Connection& on, const QString& who) { sales::eraseCashSale(on, kCash, who); },
        [](db::Connection& on) {
          return sales::saveSalesReturn(on, returnHeader(), "XT-2024/05/07-0001", {returnedLine("G1", 2, 2, kCash)},
                                        [](const QString&) { return true; });
        },
        said, other);
    if (returnFirst) {
      // The return came first, so the delete is refused and the 2 × 2 = 4.00 stays marked on the
      // sale.
      QCOMPARE(said, sales::cashSaleReturnedMessage());
      QCOMPARE(fixture::settledTexts(c, kCash).value(1), QStringLiteral("4.00"));
    } else {
      // The sale went first. The return is still saved and simply finds nothing to mark, as in
      // goneSourcesMarkNothing.
      QCOMPARE(other.status, docs::SaveOutcome::Saved);
      QCOMPARE(c.scalar("select count(*) from XKXSb").toInt(), 0);
      QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = ?", {kCash}).toInt(), 0);
    }
  }

private:
  // Both are filled by fixture::start before a row and handed to finishDisarmed after it, so they
  // are valid only while a test runs.
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(SalesReturnTest)

}  // namespace sales_return_test

#include "SalesReturnTest.moc"
