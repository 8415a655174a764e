// LORVAN_DB_TEST
// The purchase return's save and delete, each one transaction: stock out of (and back into) the
// return warehouse, each line marked on the receipt it came from, the payable lowered, the index
// row and the log; failures leave every table as it was, the receipt's texts included.
#include <QtTest>

#include "platform/Transaction.h"
#include "purchasing/Payables.h"
#include "purchasing/ReturnFixture.h"

using docs::DocumentLine;
using fixture::kReceipt;
using fixture::returnLine;

namespace {
// Returns an empty string when the delete went through and otherwise the message the user would
// see, so callers compare with QString() for success. The default number is the one the first
// saved return of a test gets.
QString eraseReturn(db::Connection& c, const QString& number = QStringLiteral("TH-2024/05/07-0001")) {
  return fixture::eraseInTransaction(c, [&] { purchasing::erasePurchaseReturn(c, number, QStringLiteral("张三")); });
}

QString eraseReceipt(db::Connection& c) {
  return fixture::eraseInTransaction(c, [&] { purchasing::eraseReceipt(c, kReceipt, QStringLiteral("张三")); });
}

// 退货数量 of the receipt's lines in ID order.
QList<double> returnedQuantities(db::Connection& c) {
  // Ordering by ID keeps list positions tied to the receipt's lines, so tests can compare whole
  // lists. A null quantity reads as 0 here, the same as a line marked with nothing.
  QList<double> out;
  QSqlQuery q = c.select("select 退货数量 from Csouhuo order by ID");
  while (q.next()) out << q.value(0).toDouble();
  return out;
}

// The cut-off at the end of May lies after the returns' date of 7 May, so their postings count in
// the balance.
double owed(db::Connection& c) { return ledger::balance(c, purchasing::payablesKind(), "华丰五金", QDate(2024, 5, 31)); }
}  // namespace

// Every test function, and every data row of one, runs between its own init and cleanup, so each
// begins with a single saved receipt of 61.00 on which nothing is paid or returned. Returns are
// saved through the fixture, and the tests then read the tables directly, either as exact texts or
// as whole dumps taken before and after.
class PurchaseReturnTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    // The databases must exist before the receipt is saved, because dbs is null until start has
    // filled it.
    fixture::start(dbs, driver);
    fixture::saveReturnableReceipt(dbs->business);
  }
  // failuresLeaveEveryTableAsItWas arms a fault and does not disarm it itself, so ending a test
  // has to cover that as well; a fault left armed would hit the next test's setup.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedAgainstAReceipt() {
    auto& c = dbs->business;
    const double before = owed(c);
    // The empty last argument means the line names no receipt. It still moves stock and lowers the
    // payable, but no receipt is marked or credited for it.
    DocumentLine free = returnLine("G3", 1, 120, {});
    free.remark = QStringLiteral("无单退货");
    DocumentLine nothing = returnLine("G2", 0, 0.25);   // no quantity: it marks nothing
    QCOMPARE(fixture::saveReturn(c, {returnLine("G1", 4, 1.5), returnLine("G2", 2, 0.25), free, nothing, returnLine("G1", 1, 1.5)})
                 .status,
             docs::SaveOutcome::Saved);
    const QString head = "TH-2024/05/07-0001|2024/05/07|华丰五金|成品仓|李四|";
    // The last column is the line's position in the list passed to the save, so the two G1 lines
    // show 5 and 1. They stay separate rows although goods, price and receipt are the same.
    QCOMPARE(fixture::dump(c, {"Ctuihuo"}),
             QStringList({"Ctuihuo: " + head + "G1|货品G1|五金|原材料|个|箱|1|1.5|1.5|||" + kReceipt + "|5",
                          "Ctuihuo: " + head + "G1|货品G1|五金|原材料|个|箱|4|1.5|6|||" + kReceipt + "|1",
                          "Ctuihuo: " + head + "G2|货品G2|五金|原材料|个|箱|0|0.25|0|||" + kReceipt + "|4",
                          "Ctuihuo: " + head + "G2|货品G2|五金|原材料|个|箱|2|0.25|0.5|||" + kReceipt + "|2",
                          "Ctuihuo: " + head + "G3|货品G3|五金|原材料|个|箱|1|120|120||无单退货||3"}));
    // Out of the return warehouse, below zero there.
    QCOMPARE(fixture::stockOf(c, "G1", "成品仓"), -5.0);
    QCOMPARE(fixture::stockOf(c, "G1", "原料仓"), 40.0);
    // The figure without a warehouse covers them all: 40 in 原料仓 less the 5 returned out of 成品仓
    // gives 35.
    QCOMPARE(fixture::stockOf(c, "G1"), 35.0);
    QCOMPARE(fixture::stockOf(c, "G3", "成品仓"), -1.0);
    // The first receipt line of each goods is marked; the receipt owes less.
    QCOMPARE(returnedQuantities(c), QList<double>({5, 2, 0}));
    // Only lines naming the receipt count against it: 4 x 1.5 + 2 x 0.25 + 1 x 1.5 = 8.00, which
    // leaves 61.00 - 8.00 = 53.00 unpaid. The 120 of the free G3 line is not part of it.
    QCOMPARE(fixture::settledTexts(c, kReceipt), QStringList({"0", "8.00", "53.00"}));
    QSqlQuery idx = c.select("select 日期, 业务类型, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款 from SearchDG "
                             "where 单号 = 'TH-2024/05/07-0001'");
    QVERIFY(idx.next());
    QStringList row;
    // The bound must match the number of columns selected above. The paid, returned and unpaid
    // columns of a return's own row read as empty, since those amounts are kept on the receipt's
    // row.
    for (int i = 0; i < 11; ++i) row << idx.value(i).toString();
    QCOMPARE(row, QStringList({"2024/05/07", "采购退货", "华丰五金", "128", "", "Ctuihuo", "李四", "成品仓", "", "", ""}));
    QCOMPARE(fixture::dump(c, {"YFKminxi"}).filter("TH-").join(';'),
             QStringLiteral("YFKminxi: 2|华丰五金|2024/05/07|TH-2024/05/07-0001|采购退货|-128|0|0|0"));
    // The supplier's balance falls by the whole return, 8 against the receipt plus 120 for the
    // free line, while the receipt itself was credited with 8 only.
    QCOMPARE(owed(c), before - 128);
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '采购退货' and 属性 = '保存' and 单据 = 'TH-2024/05/07-0001'").toInt(), 1);
  }

  // A line may return at most what is left on the receipt line it came from; more is refused
  // naming the line, and nothing is written.
  void returnsBeyondTheReceivedLineAreRefused_data() {
    QTest::addColumn<QList<double>>("quantities");   // this return's G2 lines against the receipt
    QTest::addColumn<QString>("refusal");            // empty: saved
    QTest::newRow("all that was received") << QList<double>{100} << QString();
    QTest::newRow("300 of 100 received") << QList<double>{300} << "第1行 G2 货品G2：退货数量 300 大于单据 " + kReceipt + " 上可退的数量 100";
    QTest::newRow("two lines past it") << QList<double>{99, 2} << "第2行 G2 货品G2：退货数量 2 大于单据 " + kReceipt + " 上可退的数量 1";
  }
  void returnsBeyondTheReceivedLineAreRefused() {
    QFETCH(QList<double>, quantities);
    QFETCH(QString, refusal);
    auto& c = dbs->business;
    QList<DocumentLine> lines;
    for (double q : quantities) lines << returnLine("G2", q, 0.25);
    const QStringList before = fixture::dump(c, fixture::returnTables());
    const docs::SaveOutcome out = fixture::saveReturn(c, lines);
    if (refusal.isEmpty()) {
      QCOMPARE(out.status, docs::SaveOutcome::Saved);
      QCOMPARE(returnedQuantities(c), QList<double>({0, 100, 0}));
      return;
    }
    QCOMPARE(out.status, docs::SaveOutcome::Refused);
    // Only the start is compared, so the message may go on after the quantity.
    QVERIFY2(out.message.startsWith(refusal), qPrintable(out.message));
    // In the two-line case the first line was within its limit, so an equal dump also shows that
    // its 99 was not left marked.
    QCOMPARE(fixture::dump(c, fixture::returnTables()), before);
  }

  void saveThenDeleteGivesEverythingBack() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::returnTables());
    // This mixes a fractional quantity, a whole one and a line without a receipt, so the delete
    // has to reverse each kind.
    QCOMPARE(fixture::saveReturn(c, {returnLine("G1", 2.5, 1.5), returnLine("G2", 5, 0.25), returnLine("G3", 1, 120, {})}).status,
             docs::SaveOutcome::Saved);
    QCOMPARE(eraseReturn(c), QString());
    QCOMPARE(fixture::dump(c, fixture::returnTables()), before);
    // The exact text matters: the receipt's delete goes by these texts, and a returned amount of
    // "0.00" would block it where "0" does not.
    QCOMPARE(fixture::settledTexts(c, kReceipt), QStringList({"0", "0", "61.00"}));
    QCOMPARE(c.scalar("select count(*) from Rzhi where 对象 = '采购退货' and 属性 = '删除'").toInt(), 1);
    // Nothing paid and nothing returned any more: the receipt can go.
    QCOMPARE(eraseReceipt(c), QString());
  }

  void anotherReturnKeepsItsAmountAndBlocksTheReceipt_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<QStringList>("left");
    // The returns of 2 x 2 = 4 and 2 x 1.5 = 3 are both saved, then the first is deleted. That
    // leaves 3 returned and 61 - 3 = 58.00 unpaid.
    QTest::newRow("a return of 3.00 stands") << 1.5 << QStringList({"0", "3", "58.00"});
    // Nothing is left returned, but a return stands: the text is not "0".
    QTest::newRow("a return of nothing stands") << 0.0 << QStringList({"0", "0.00", "61.00"});
  }
  void anotherReturnKeepsItsAmountAndBlocksTheReceipt() {
    QFETCH(double, price);
    auto& c = dbs->business;
    QCOMPARE(fixture::saveReturn(c, {returnLine("G1", 2, 2)}).status, docs::SaveOutcome::Saved);
    QCOMPARE(fixture::saveReturn(c, {returnLine("G1", 2, price)}, "TH-2024/05/07-0002").status, docs::SaveOutcome::Saved);
    QCOMPARE(eraseReturn(c), QString());
    QTEST(fixture::settledTexts(c, kReceipt), "left");
    // Both returns marked the same receipt line, 4 in all; deleting one takes off its own 2 and
    // leaves the other's.
    QCOMPARE(returnedQuantities(c).first(), 2.0);
    QCOMPARE(eraseReceipt(c), purchasing::receiptSettledMessage());
  }

  // A receipt line or index row that is gone marks nothing; the return still saves and deletes.
  void goneSourcesMarkNothing() {
    auto& c = dbs->business;
    c.execute("delete from Csouhuo where 货品编码 = 'G2'");
    // The first line names a real receipt whose G2 line is gone, the second a receipt that does
    // not exist. The quote and dashes in that number would break a statement put together by
    // joining text, so it must travel as a value.
    QCOMPARE(fixture::saveReturn(c, {returnLine("G2", 2, 0.25), returnLine("G1", 1, 1.5, "SH-x'--")}).status,
             docs::SaveOutcome::Saved);
    // Without a receipt line to mark, the G2 line's 0.50 is not credited either, so the receipt's
    // amounts stay untouched.
    QCOMPARE(fixture::settledTexts(c, kReceipt), QStringList({"0", "0", "61.00"}));
    c.execute("delete from SearchDG where 单号 = ?", {kReceipt});
    QCOMPARE(fixture::saveReturn(c, {returnLine("G1", 2, 1.5)}, "TH-2024/05/07-0002").status, docs::SaveOutcome::Saved);
    QCOMPARE(returnedQuantities(c), QList<double>({2, 0}));   // its line stands; its index row is gone
    QCOMPARE(eraseReturn(c, "TH-2024/05/07-0002"), QString());
    QCOMPARE(returnedQuantities(c), QList<double>({0, 0}));
  }

  void failuresLeaveEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // A fault beginning with ^ is a pattern for the SQL statement that is to fail. "G5" and "none"
    // are not patterns but choose special input in the test body.
    QTest::newRow("save: the receipt line's update fails") << "^update Csouhuo" << "保存失败：";
    QTest::newRow("save: the receipt's amounts fail") << "^update SearchDG" << "保存失败：";
    QTest::newRow("save: the posting fails") << "^insert into YFKminxi" << "保存失败：";
    QTest::newRow("save: no warehouse row") << "G5" << "该货品在分仓中没找到或错误！";
    QTest::newRow("delete: its last statement fails") << "^delete from YFKminxi" << "删除失败：";
    QTest::newRow("delete: the receipt's amounts fail") << "^update SearchDG" << "删除失败：";
    QTest::newRow("delete: a number never saved") << "none" << "单据TH-2024/05/07-0009已不存在";
  }
  void failuresLeaveEveryTableAsItWas() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto& c = dbs->business;
    QList<DocumentLine> lines{returnLine("G1", 4, 1.5), returnLine("G2", 2, 0.25)};
    // The row's name selects the path: a new row for the delete must begin with "delete", or it
    // runs as a save.
    const bool deleting = QByteArray(QTest::currentDataTag()).startsWith("delete");
    // The return to be deleted is saved before the fault is armed and before the dump is taken, so
    // the fault can only hit the delete and the comparison expects the saved return to be still
    // there.
    if (deleting) QCOMPARE(fixture::saveReturn(c, lines).status, docs::SaveOutcome::Saved);
    // The bad line follows two valid ones, so the refusal must leave no trace of those either.
    if (fault == "G5") lines << returnLine("G5", 1, 1, {});   // G5 has no row in 成品仓
    const QStringList before = fixture::dump(c, fixture::returnTables());
    if (fault.startsWith('^')) db::Connection::failMatching(QRegularExpression(fault));
    const QString said = deleting ? eraseReturn(c, fault == "none" ? "TH-2024/05/07-0009" : "TH-2024/05/07-0001")
                                  : fixture::saveReturn(c, lines).message;
    QVERIFY2(said.startsWith(message), qPrintable(said));
    QCOMPARE(fixture::dump(c, fixture::returnTables()), before);
  }

  // A return saved while its receipt is deleted elsewhere: whichever comes first, nothing is lost.
  void returnWhileTheReceiptIsDeleted_data() { fixture::returnFirstRows(); }
  void returnWhileTheReceiptIsDeleted() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    QFETCH(bool, returnFirst);
    auto& c = dbs->business;
    // The starting text matches no expected message, so a race in which the delete never reported
    // back fails the comparison below.
    QString said = QStringLiteral("not run");
    docs::SaveOutcome other;
    // Each side works on the connection it is handed, not on dbs->business, because the two must
    // meet as separate sessions. The first and third functions write the same return of 2 x 2, and
    // the second deletes the receipt.
    fixture::raceReturnAndDelete(
        *dbs, returnFirst,
        [](db::Connection& on) {
          docs::DocumentHeader h = fixture::returnHeader();
          h.number = QStringLiteral("TH-2024/05/07-0001");
          purchasing::writePurchaseReturn(on, h, {returnLine("G1", 2, 2)});
        },
        [](db::Connection& on, const QString& who) { purchasing::eraseReceipt(on, kReceipt, who); },
        [](db::Connection& on) {
          return purchasing::savePurchaseReturn(on, fixture::returnHeader(), "TH-2024/05/07-0001", {returnLine("G1", 2, 2)},
                                                [](const QString&) { return true; });
        },
        said, other);
    if (returnFirst) {
      // With the return first, the delete must see the 4.00 just credited and refuse.
      QCOMPARE(said, purchasing::receiptSettledMessage());
      QCOMPARE(fixture::settledTexts(c, kReceipt).value(1), QStringLiteral("4.00"));
    } else {
      // With the delete first, the return still saves but finds no receipt to mark, the case
      // goneSourcesMarkNothing covers without a race.
      QCOMPARE(other.status, docs::SaveOutcome::Saved);
      QCOMPARE(c.scalar("select count(*) from Csouhuo").toInt(), 0);
      QCOMPARE(c.scalar("select count(*) from SearchDG where 单号 = ?", {kReceipt}).toInt(), 0);
    }
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(PurchaseReturnTest)
#include "PurchaseReturnTest.moc"
