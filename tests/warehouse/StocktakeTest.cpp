// LORVAN_DB_TEST
// The stocktake: signed differences posted into the goods total and the counted warehouse (plain or
// process stock) with its lines, index row and log in one transaction; a delete that undoes it all;
// refusals and failures that leave every table as it was; a receipt posted meanwhile elsewhere.
#include <QtTest>

#include <QThread>
#include <atomic>

#include "core/StockPass.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "warehouse/StockDocsFixture.h"
#include "warehouse/StocktakeService.h"

namespace stocktake_test {

using docs::DocumentLine;
using docs::SaveOutcome;

namespace {
// Tests the stocktake service without its window, through the local save and erase helpers, which
// turn outcomes and exceptions into values that can be compared. A save reports a status with
// message and title, whereas a delete throws and leaves the transaction to its caller. The tests
// share one pattern: dump the stock tables, act, dump again, and check that goods totals still
// equal the sum of their warehouse rows. The fixture's 10 in plain stock and 5 in column A1 are
// the starting point of the expected figures.
const QString kStore = QStringLiteral("原料仓");

SaveOutcome save(db::Connection& c, const QString& warehouse, const QList<DocumentLine>& lines,
                 const QString& number = QStringLiteral("PD-2024/05/07-0001")) {
  docs::DocumentHeader h = fixture::header(warehouse);
  h.number = number;
  // The callback agrees to whatever text it is given, so no test waits for an answer.
  return warehouse::saveStocktake(c, h, lines, [](const QString&) { return true; });
}

// The delete's messages, in order; empty when it went through.
QStringList erase(db::Connection& c, const QString& number) {
  try {
    // eraseStocktake does not commit. When it throws, tx goes out of scope without a commit and
    // what was reversed so far is rolled back.
    db::Transaction tx(c);
    warehouse::eraseStocktake(c, number, QStringLiteral("张三"));
    tx.commit();
    return {};
  } catch (const docs::Refusal& r) {
    QStringList texts;
    // A refusal can carry messages to show ahead of its final one; they come first in the list,
    // without their titles.
    for (const auto& [text, title] : r.before) texts << text;
    // The final message is joined to its title as text/title, and a refusal without text becomes
    // (silent), so it cannot be mistaken for success, which is the empty list.
    texts << (r.message.isEmpty() ? QStringLiteral("(silent)") : r.message + QStringLiteral("/") + r.title);
    return texts;
  } catch (const db::DbError& e) {
    return {QStringLiteral("删除失败：") + e.text};
  }
}
}  // namespace

class StocktakeTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedProcess); }
  // The fault test does not disarm what it arms and leaves that to this step, which Qt Test runs
  // after every test, even a failed one.
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedAndDeletedRowByRow() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::stockDocTables());
    DocumentLine loss = fixture::line("G2", "垫片", -2.5, 5);
    // The blanks around the remark, like those around the warehouse name in the save below, are
    // gone from the stored row.
    loss.remark = QStringLiteral(" 破损 ");
    // Five lines go in and three are stored: the one without a code and G4, which has no name, are
    // passed over without a refusal.
    const QList<DocumentLine> lines{fixture::line("G1", "螺丝 M6", 5, 1.5), loss, fixture::line("G3", "钢板 2mm", -3, 1, "打磨"),
                                    fixture::line("", "", 0, 0), fixture::line("G4", "", 9, 1)};
    QCOMPARE(save(c, QStringLiteral(" 原料仓 "), lines).status, SaveOutcome::Saved);

    QCOMPARE(fixture::dump(c, {"Kcpd"}),
             QStringList({"Kcpd: 1|原料仓|G1|螺丝 M6||五金|原材料|个|1.5|5|7.5|2024/05/07|PD-2024/05/07-0001|",
                          "Kcpd: 2|原料仓|G2|垫片||五金|原材料|个|5|-2.5|-12.5|2024/05/07|PD-2024/05/07-0001|破损",
                          "Kcpd: 3|原料仓|G3|钢板 2mm|打磨|五金|原材料|个|1|-3|-3|2024/05/07|PD-2024/05/07-0001|"}));
    // A gain raises, a loss lowers, the total and the counted warehouse alike; a process line its column.
    QCOMPARE(fixture::cell(c, "G1", kStore, "库存数量"), 15.0);
    // The goods total rises with the warehouse row, 10 + 5 = 15.
    QCOMPARE(fixture::stockOf(c, "G1"), 15.0);
    QCOMPARE(fixture::cell(c, "G2", kStore, "库存数量"), 7.5);
    // G3's line names a process, so its plain stock stays at 10 and column A1 falls from 5 to 2.
    QCOMPARE(fixture::cell(c, "G3", kStore, "库存数量"), 10.0);
    QCOMPARE(fixture::cell(c, "G3", kStore, "A1"), 2.0);
    QCOMPARE(fixture::cell(c, "G4", kStore, "库存数量"), 10.0);   // no name: not booked
    QCOMPARE(fixture::balanceFault(c), QString());
    QSqlQuery idx = c.select("select 日期, 业务类型, 单号, 名称, 金额, 备注, 表 from SearchDG");
    QVERIFY(idx.next());
    // The index row holds the counted warehouse as its name and the sum of the line amounts: 7.5 -
    // 12.5 - 3 = -8.
    const QStringList want{"2024/05/07", "库存盘点", "PD-2024/05/07-0001", "原料仓", "-8", "", "Kcpd"};
    for (int i = 0; i < want.size(); ++i) QCOMPARE(idx.value(i).toString(), want[i]);
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("|张三|库存盘点|保存|PD-2024/05/07-0001"), 1);

    QCOMPARE(erase(c, "PD-2024/05/07-0001"), QStringList());
    QStringList after = fixture::dump(c, fixture::stockDocTables());
    QCOMPARE(after.filter(QRegularExpression("^Rzhi.*库存盘点\\|删除")).size(), 1);
    // The log is left out of the comparison because it only grows: the save and the delete each
    // add a row that stays. The other tables must be back to what they were, row for row.
    QStringList kept;
    for (const QString& row : after)
      if (!row.startsWith(QStringLiteral("Rzhi"))) kept << row;
    QStringList keptBefore;
    for (const QString& row : before)
      if (!row.startsWith(QStringLiteral("Rzhi"))) keptBefore << row;
    QCOMPARE(kept, keptBefore);
    // Deleting the same number again finds no document and is refused without a message.
    QCOMPARE(erase(c, "PD-2024/05/07-0001"), QStringList{"(silent)"});
  }

  void gainsNeedNoStockAndLossesMayGoNegative() {
    auto& c = dbs->business;
    // 成品仓 has a G1 row with nothing in it, so a loss of 4 takes it to -4; a stocktake is not held
    // to the stock on hand.
    QCOMPARE(save(c, QStringLiteral("成品仓"), {fixture::line("G1", "螺丝 M6", -4, 1)}).status, SaveOutcome::Saved);
    QCOMPARE(fixture::cell(c, "G1", QStringLiteral("成品仓"), "库存数量"), -4.0);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  void refusalsChangeNothing_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // A warehouse of blanks counts as none.
    QTest::newRow("no warehouse") << " " << "G1" << "" << "请添写完整!" << "提示";
    QTest::newRow("unknown goods") << "原料仓" << "G9" << "" << "在库中没有找到或有多个该货品！" << "保存";
    QTest::newRow("no warehouse row") << "成品仓" << "G5" << "" << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("unknown process") << "原料仓" << "G1" << "抛光" << "工序[抛光]]没找到或多个!" << "保存";
    QTest::newRow("no line") << "原料仓" << "" << "" << "没有满足条件的记录要保存！" << "";
    // The quote and the dashes are part of the name looked up, so the answer is the one for goods
    // without a row there, not a database error.
    QTest::newRow("quoted warehouse") << "原料仓'--" << "G1" << "" << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("long warehouse") << QString(200, QChar(0x4ed3)) << "G1" << "" << "该货品在分仓中没找到或错误！" << "提示";
  }
  void refusalsChangeNothing() {
    QFETCH(QString, warehouse);
    QFETCH(QString, code);
    QFETCH(QString, process);
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::stockDocTables());
    // A good line stands ahead of the bad one, so the comparison below also shows that nothing of
    // G2 stays posted when the second line is refused.
    QList<DocumentLine> lines{fixture::line("G2", "垫片", 1, 1), fixture::line(code, "货品", -1, 1, process)};
    // For the case without lines the good one is removed, which leaves just a line with an empty
    // code.
    if (code.isEmpty()) lines.removeFirst();
    const SaveOutcome out = save(c, warehouse, lines);
    QCOMPARE(out.status, SaveOutcome::Refused);
    QTEST(out.message, "message");
    QTEST(out.title, "title");
    QCOMPARE(fixture::dump(c, fixture::stockDocTables()), before);
  }

  void deleteRefusedByAGoodsGoneSince() {
    auto& c = dbs->business;
    QCOMPARE(save(c, kStore, {fixture::line("G1", "螺丝 M6", 2, 1), fixture::line("G2", "垫片", -1, 1)}).status,
             SaveOutcome::Saved);
    // Takes away the row that the reversal of G2 needs. G1 could still be reversed, but the delete
    // goes through for all lines or for none.
    c.execute("delete from FCkuchun where 货品编码 = 'G2' and 分仓库名 = ?", {kStore});
    c.execute("update kuchun set 库存数量 = 10 where 货品编码 = 'G2'");
    const QStringList before = fixture::dump(c, fixture::stockDocTables());
    // The reason comes first, then the closing message with its title.
    QCOMPARE(erase(c, "PD-2024/05/07-0001"), QStringList({"该货品在分仓中没找到或错误！", "删除被取消！/删除单据"}));
    QCOMPARE(fixture::dump(c, fixture::stockDocTables()), before);
  }

  void faultsLeaveEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("line insert after the postings") << "insert into Kcpd";
    QTest::newRow("index row") << "insert into SearchDG";
    QTest::newRow("delete after half its reversal") << "erase";
  }
  void faultsLeaveEveryTableAsItWas() {
    QFETCH(QString, fault);
    auto& c = dbs->business;
    QList<DocumentLine> lines;
    for (const char* code : {"G1", "G2", "G3", "G4"}) lines << fixture::line(code, "货品", -1.5, 2);
    // One process line among the plain ones, so postings to A1 as well as to 库存数量 have to be
    // rolled back.
    lines[2].process = QStringLiteral("打磨");
    // Saved before the dump, so that for the delete the expected state is the document still
    // standing with its postings.
    if (fault == "erase") QCOMPARE(save(c, kStore, lines).status, SaveOutcome::Saved);
    const QStringList before = fixture::dump(c, fixture::stockDocTables());
    if (fault == "erase") {
      // The goods totals, after every warehouse row is reversed.
      QVERIFY(fixture::failAtNth(c, QStringLiteral("update"), 3, [&] {
        // This runs just to count statements and is rolled back, so the document is still there
        // for erase(). The fault is armed by position, so no other statement may come between this
        // and the delete.
        warehouse::eraseStocktake(c, QStringLiteral("PD-2024/05/07-0001"), QStringLiteral("张三"));
      }));
      QVERIFY(erase(c, QStringLiteral("PD-2024/05/07-0001")).value(0).startsWith(QStringLiteral("删除失败：")));
    } else {
      db::Connection::failMatching(QRegularExpression(QRegularExpression::escape(fault)));
      QCOMPARE(save(c, kStore, lines).status, SaveOutcome::Failed);
    }
    // Without this the test would also pass if the failing statement had never been reached.
    QVERIFY(db::Connection::faultFired());
    QCOMPARE(fixture::dump(c, fixture::stockDocTables()), before);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  void receiptPostedMeanwhileElsewhere() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    const double start = fixture::cell(c, "G1", kStore, "库存数量");
    docs::DocumentHeader h = fixture::header(kStore);
    h.number = QStringLiteral("PD-2024/05/07-0001");
    SaveOutcome receipt;
    std::atomic<bool> begun{false};
    db::Transaction tx(c);
    // Posts the loss but leaves the transaction open, so the receipt meets a change to the G1 row
    // that is not yet committed.
    warehouse::writeStocktake(c, h, {fixture::line("G1", "螺丝 M6", -3, 1)});
    QThread* t = QThread::create([&] {
      db::Connection other;
      dbs->openAnother(other);
      begun = true;
      const purchasing::ReceiptHeader rh{QDate(2024, 5, 7), QStringLiteral("华丰五金"), kStore, {}, {}, QStringLiteral("李四")};
      receipt = purchasing::saveReceipt(other, rh, QStringLiteral("SH-2024/05/07-0001"),
                                        {fixture::receiptLine("G1", "螺丝 M6", 20, 1)}, [](const QString&) { return true; });
    });
    t->start();
    // Waits until the second connection is open; the pause after it gives the receipt time to
    // reach the uncommitted row before the commit lets it go on.
    QTRY_VERIFY(begun.load());
    QTest::qWait(200);
    tx.commit();
    // The thread writes receipt, so it may be read only once the thread has ended. A receipt still
    // blocked after 20 seconds fails here.
    QVERIFY(t->wait(20000));
    delete t;
    QCOMPARE(receipt.status, SaveOutcome::Saved);
    // From 10 this is 27. If either side wrote back a figure it had read earlier, the result would
    // be 30 or 7.
    QCOMPARE(fixture::cell(c, "G1", kStore, "库存数量"), start + 20 - 3);
    QCOMPARE(fixture::balanceFault(c), QString());
  }
};

QTEST_MAIN(StocktakeTest)

}  // namespace stocktake_test

#include "StocktakeTest.moc"
