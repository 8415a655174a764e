// LORVAN_DB_TEST
// The warehouse transfer: its save and delete in one transaction (both warehouse rows moved in the
// same column, the goods total untouched, lines, index row, log), every refusal and failure leaving
// every table as it was, and two workstations moving the last stock at once.
#include <QtTest>

#include <QThread>
#include <atomic>

#include "core/Stock.h"

#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "warehouse/StockDocsFixture.h"
#include "warehouse/TransferService.h"

namespace transfer_test {

using docs::DocumentLine;
using docs::SaveOutcome;

namespace {
const QString kFrom = QStringLiteral("原料仓"), kTo = QStringLiteral("成品仓");

SaveOutcome save(db::Connection& c, const QString& from, const QString& to, const QList<DocumentLine>& lines,
                 const QString& number = QStringLiteral("DB-2024/05/07-0001")) {
  docs::DocumentHeader h = fixture::header(from);
  h.number = number;
  return warehouse::saveTransfer(c, h, to, lines, [](const QString&) { return true; });
}

QString erase(db::Connection& c, const QString& number) {
  return fixture::eraseInTransaction(c, [&] { warehouse::eraseTransfer(c, number, QStringLiteral("张三")); }, QStringLiteral("(silent)"));
}
}  // namespace

class TransferTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedProcess); }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void savedTransferRowByRow() {
    auto& c = dbs->business;
    DocumentLine boxes = fixture::line("G1", "螺丝 M6", 4, 1.234);
    boxes.count = 2;
    boxes.remark = QStringLiteral(" 急用 ");
    const QList<DocumentLine> lines{boxes, fixture::line("G2", "垫片", 1, 1.234, "打磨"), fixture::line("", "", 0, 0),
                                    fixture::line("G3", "", 3, 1)};   // no name: neither moved nor stored
    const QStringList kuchunBefore = fixture::dump(c, {"kuchun"});
    const SaveOutcome out = save(c, QStringLiteral(" 原料仓 "), QStringLiteral("成品仓  "), lines);
    QCOMPARE(out.status, SaveOutcome::Saved);

    QCOMPARE(fixture::dump(c, {"Cdiaobo"}),
             QStringList({"Cdiaobo: 原料仓|成品仓|G1|螺丝 M6||五金|原材料|个|1.23|2|4|4.92|2024/05/07|DB-2024/05/07-0001|急用|箱|1",
                          "Cdiaobo: 原料仓|成品仓|G2|垫片|打磨|五金|原材料|个|1.23||1|1.23|2024/05/07|DB-2024/05/07-0001||箱|2"}));
    // Plain stock for the plain line, the process column for the other; the goods total untouched.
    QCOMPARE(fixture::cell(c, "G1", kFrom, "库存数量"), 6.0);
    QCOMPARE(fixture::cell(c, "G1", kTo, "库存数量"), 4.0);
    QCOMPARE(fixture::cell(c, "G2", kFrom, "库存数量"), 10.0);
    QCOMPARE(fixture::cell(c, "G2", kFrom, "A1"), 4.0);
    QCOMPARE(fixture::cell(c, "G2", kTo, "A1"), 1.0);
    QCOMPARE(fixture::cell(c, "G3", kFrom, "库存数量"), 10.0);
    QCOMPARE(fixture::dump(c, {"kuchun"}), kuchunBefore);
    QCOMPARE(fixture::balanceFault(c), QString());

    QSqlQuery idx = c.select("select 日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员 from SearchDG");
    QVERIFY(idx.next());
    const QStringList want{"2024/05/07", "仓库调拔", "DB-2024/05/07-0001", "原料仓", "6.15", "", "Cdiaobo", ""};
    for (int i = 0; i < want.size(); ++i) QCOMPARE(idx.value(i).toString(), want[i]);
    QCOMPARE(idx.value(4).metaType().id(), int(QMetaType::Double));
    QCOMPARE(fixture::dump(c, {"Rzhi"}).join(';').count("|张三|仓库调拔|保存|DB-2024/05/07-0001"), 1);
  }

  void amountsSumAsRounded() {
    // Two lines of 1 at 1.234 store 1.23 each; the index total is 2.46, not 2.47.
    auto& c = dbs->business;
    QCOMPARE(save(c, kFrom, kTo, {fixture::line("G1", "螺丝 M6", 1, 1.234), fixture::line("G2", "垫片", 1, 1.234)}).status,
             SaveOutcome::Saved);
    QCOMPARE(c.scalar("select 金额 from SearchDG").toDouble(), 2.46);
  }

  void shortDestinationAndExactSource() {
    auto& c = dbs->business;
    // The source may give all it holds; a destination holding less does not matter.
    QCOMPARE(save(c, kFrom, kTo, {fixture::line("G1", "螺丝 M6", 10, 1)}).status, SaveOutcome::Saved);
    QCOMPARE(fixture::cell(c, "G1", kFrom, "库存数量"), 0.0);
    // Back again, the same day: the second transfer takes the next number.
    QCOMPARE(save(c, kTo, kFrom, {fixture::line("G1", "螺丝 M6", 10, 1)}, "DB-2024/05/07-0002").status, SaveOutcome::Saved);
    QCOMPARE(fixture::cell(c, "G1", kFrom, "库存数量"), 10.0);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  void refusalsChangeNothing_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("no source") << "" << "成品仓" << "G1" << 1.0 << "" << "请添写完整!" << "提示";
    QTest::newRow("no destination") << "原料仓" << "  " << "G1" << 1.0 << "" << "请添写完整!" << "提示";
    QTest::newRow("same warehouse") << "原料仓" << "原料仓 " << "G1" << 1.0 << "" << "调出仓与调入仓不能相同！" << "提示";
    QTest::newRow("source short") << "原料仓" << "成品仓" << "G1" << 10.5 << "" << "调出数量大于调出仓的数量！所以保存失败！"
                                  << "仓库调拔";
    QTest::newRow("process short") << "原料仓" << "成品仓" << "G1" << 6.0 << "打磨" << "调出数量大于调出仓的数量！所以保存失败！"
                                   << "仓库调拔";
    QTest::newRow("source empty") << "成品仓" << "原料仓" << "G1" << 1.0 << "" << "调出数量大于调出仓的数量！所以保存失败！"
                                  << "仓库调拔";
    QTest::newRow("unknown goods") << "原料仓" << "成品仓" << "G9" << 1.0 << "" << "在库中没有找到或有多个该货品！" << "保存";
    QTest::newRow("no destination row") << "原料仓" << "成品仓" << "G5" << 1.0 << "" << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("unknown process") << "原料仓" << "成品仓" << "G1" << 1.0 << "抛光" << "工序[抛光]]没找到或多个!" << "保存";
    QTest::newRow("no line") << "原料仓" << "成品仓" << "" << 1.0 << "" << "没有满足条件的记录要保存！" << "";
    QTest::newRow("quoted warehouse") << "原料仓' or '1'='1" << "成品仓" << "G1" << 1.0 << ""
                                      << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("long warehouse") << QString(200, QChar(0x4ed3)) << "成品仓" << "G1" << 1.0 << ""
                                    << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("huge quantity") << "原料仓" << "成品仓" << "G1" << 1e300 << "" << "调出数量大于调出仓的数量！所以保存失败！"
                                   << "仓库调拔";
  }
  void refusalsChangeNothing() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, code);
    QFETCH(double, qty);
    QFETCH(QString, process);
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::stockDocTables());
    // A good line first, so a refusal at the second line has something to undo.
    QList<DocumentLine> lines{fixture::line("G2", "垫片", 1, 1), fixture::line(code, "货品", qty, 1, process)};
    if (code.isEmpty()) lines.removeFirst();
    const SaveOutcome out = save(c, from, to, lines);
    QCOMPARE(out.status, SaveOutcome::Refused);
    QTEST(out.message, "message");
    QTEST(out.title, "title");
    QCOMPARE(fixture::dump(c, fixture::stockDocTables()), before);
  }

  void faultsLeaveEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("destination row missing at the fifth line") << "row";
    QTest::newRow("line insert fails") << "insert into Cdiaobo";
    QTest::newRow("index row fails") << "insert into SearchDG";
    QTest::newRow("log fails") << "insert into Rzhi";
    QTest::newRow("delete fails halfway through the reversal") << "erase";
  }
  void faultsLeaveEveryTableAsItWas() {
    QFETCH(QString, fault);
    auto& c = dbs->business;
    QList<DocumentLine> lines;
    for (const char* code : {"G1", "G2", "G3", "G4"}) lines << fixture::line(code, "货品", 2, 1.5);
    lines[1].process = QStringLiteral("打磨");
    if (fault == "row") lines << fixture::line("G5", "油漆", 1, 30);   // 成品仓 has no row of G5
    if (fault == "erase") QCOMPARE(save(c, kFrom, kTo, lines).status, SaveOutcome::Saved);
    const QStringList before = fixture::dump(c, fixture::stockDocTables());

    if (fault == "row") {
      QCOMPARE(save(c, kFrom, kTo, lines).message, QStringLiteral("该货品在分仓中没找到或错误！"));
    } else if (fault == "erase") {
      // The process column's reversal, after plain stock has moved back.
      QVERIFY(fixture::failAtNth(c, QStringLiteral("update FCkuchun"), 2, [&] {
        warehouse::eraseTransfer(c, QStringLiteral("DB-2024/05/07-0001"), QStringLiteral("张三"));
      }));
      QVERIFY(erase(c, QStringLiteral("DB-2024/05/07-0001")).startsWith(QStringLiteral("删除失败：")));
    } else {
      db::Connection::failMatching(QRegularExpression(QRegularExpression::escape(fault)));
      QCOMPARE(save(c, kFrom, kTo, lines).status, SaveOutcome::Failed);
    }
    QVERIFY(fault == "row" || db::Connection::faultFired());
    QCOMPARE(fixture::dump(c, fixture::stockDocTables()), before);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  void moveRefusedChangesNothing() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, {"FCkuchun"});
    db::Transaction tx(c);
    const stock::Verdict v = stock::moveStock(c, "G5", 1, {}, kFrom, kTo);   // the source moves, the destination is missing
    QCOMPARE(v.status, int(stock::Error));
    QCOMPARE(v.notices.value(0).text, QStringLiteral("该货品在分仓中没找到或错误！"));
    QCOMPARE(fixture::dump(c, {"FCkuchun"}), before);
  }

  void deleteMovesBackFromTheStoredWarehouses() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, fixture::stockDocTables());
    QCOMPARE(save(c, kFrom, kTo, {fixture::line("G1", "螺丝 M6", 7, 1), fixture::line("G2", "垫片", 3, 1, "打磨")}).status,
             SaveOutcome::Saved);
    // The destination gave some away since: the delete still goes through and may leave it below zero.
    QCOMPARE(save(c, kTo, kFrom, {fixture::line("G1", "螺丝 M6", 7, 1)}, "DB-2024/05/07-0002").status, SaveOutcome::Saved);
    QCOMPARE(erase(c, "DB-2024/05/07-0001"), QString());
    QCOMPARE(fixture::cell(c, "G1", kTo, "库存数量"), -7.0);
    QCOMPARE(fixture::balanceFault(c), QString());
    QCOMPARE(erase(c, "DB-2024/05/07-0002"), QString());
    QStringList after = fixture::dump(c, fixture::stockDocTables());
    // Only the log has grown: two saves and two deletes.
    QCOMPARE(after.filter(QRegularExpression("^Rzhi")).size(), 4);
    QStringList kept;
    for (const QString& row : after)
      if (!row.startsWith(QStringLiteral("Rzhi"))) kept << row;
    QCOMPARE(kept, before);
    // A number without lines: nothing done, nothing logged.
    QCOMPARE(erase(c, "DB-2024/05/07-0001"), QStringLiteral("(silent)"));
    QCOMPARE(fixture::dump(c, fixture::stockDocTables()), after);
  }

  void twoWorkstationsTakeTheLastStock() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    // Workstation one checks and locks the source row, then waits; workstation two asks for the
    // same stock meanwhile and must wait for the lock, then finds it gone.
    docs::DocumentHeader h = fixture::header(kFrom);
    h.number = QStringLiteral("DB-2024/05/07-0001");
    SaveOutcome second;
    std::atomic<bool> firstHolds{false};
    db::Transaction tx(c);
    warehouse::writeTransfer(c, h, kTo, {fixture::line("G1", "螺丝 M6", 10, 1)});
    QThread* t = QThread::create([&] {
      db::Connection other;   // a connection lives in the thread that opened it
      dbs->openAnother(other);
      firstHolds = true;
      second = save(other, kFrom, QStringLiteral("成品仓"), {fixture::line("G1", "螺丝 M6", 10, 1)}, "DB-2024/05/07-0002");
    });
    t->start();
    QTRY_VERIFY(firstHolds.load());
    QTest::qWait(300);
    QVERIFY(!t->isFinished());   // held by the first workstation's lock
    tx.commit();
    QVERIFY(t->wait(20000));
    delete t;
    QCOMPARE(second.status, SaveOutcome::Refused);
    QCOMPARE(second.message, warehouse::transferShortMessage());
    QCOMPARE(fixture::cell(c, "G1", kFrom, "库存数量"), 0.0);
    QCOMPARE(fixture::cell(c, "G1", kTo, "库存数量"), 10.0);
    QCOMPARE(fixture::balanceFault(c), QString());
  }
};

QTEST_MAIN(TransferTest)

}  // namespace transfer_test

#include "TransferTest.moc"
