// LORVAN_DB_TEST
// The goods-in document's save and delete: each line into plain stock or its process column of the
// receiving warehouse, the lines, the index row and the log; refusals and failures that leave every
// table as it was; a goods-in and a transfer of the same process column on two workstations.
#include <QtTest>

#include <thread>

#include "platform/Transaction.h"
#include "production/GoodsInService.h"
#include "support/TestDatabases.h"
#include "warehouse/StockDocsFixture.h"
#include "warehouse/TransferService.h"

namespace goods_in_test {

using docs::SaveOutcome;

namespace {
// header() puts this number on the document, so a delete after a save in the same test finds its
// lines under it.
const QString kFirst = QStringLiteral("JC-2024/05/07-0001");

// The tables a refusal, a failure or a save followed by its delete must leave unchanged. The log
// Rzhi is not among them, since a save and a delete each add a row to it; tests that expect no log
// row append it themselves.
QStringList tables() { return QStringLiteral("kuchun FCkuchun CPjc SearchDG").split(' '); }

// The blanks around the remark are deliberate: the saved rows are expected to hold it trimmed.
docs::DocumentLine line(const QString& code, double qty, double price, const QString& process = {}) {
  docs::DocumentLine l = fixture::line(code, QStringLiteral("品名") + code, qty, price, process);
  l.remark = QStringLiteral(" 备 ");
  return l;
}

// The trailing blank in the receiver's name stays in the CPjc rows but is gone from the wage line,
// so both expectations depend on it. Wages are not asked for here; a test that wants a wage line
// sets the flag itself.
goodsin::GoodsInHeader header(const QString& warehouse = QStringLiteral("原料仓"), const QString& department = QStringLiteral("车间一")) {
  goodsin::GoodsInHeader h;
  h.base = {QDate(2024, 5, 7), department, warehouse, QStringLiteral("王五 "), QStringLiteral("箱"), QStringLiteral("张三"), kFirst};
  h.batch = QStringLiteral("B7");
  return h;
}

// Passed as the confirmation callback; whatever text it is given, the answer is yes, so no save
// stops there for want of one.
bool yes(const QString&) { return true; }
}  // namespace

// Each test gets its own start and finish of the databases. Results are read back from the tables
// with plain queries rather than through the service, so a wrong posting cannot hide behind the
// code that made it.
class GoodsInTest : public QObject {
  Q_OBJECT
private slots:
  // Two rates are stored for the same process and trade, 0.5 first and 9 second, so the wage test
  // can tell which one is taken. The rows need dbs, which fixture::start has to fill first.
  void init() {
    fixture::start(dbs, driver);
    fixture::seedProcess(dbs->business);
    dbs->business.execute("insert into Gjjgx (工序名称, 所属工种, 工价) values ('打磨', 'G1', 0.5)");
    dbs->business.execute("insert into Gjjgx (工序名称, 所属工种, 工价) values ('打磨', 'G1', 9)");
  }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  // Two lines of one goods, with and without a process, go into two columns, and the one with a
  // process earns a wage line at the first rate; the delete takes each line back out of its own
  // column and leaves every table as before, the wage line apart.
  void saveThenDelete() {
    auto& c = dbs->business;
    const QStringList before = fixture::dump(c, tables());
    // This line alone sets a piece count and a source number; in the rows read back the other
    // lines show a null count and an empty source.
    docs::DocumentLine plain = line("G1", 3, 1.5);
    plain.count = 0.25;
    plain.source = QStringLiteral(" SJ-2024/05/06-0001 ");
    // The second line has more decimals than are kept: the quantity 2.12345 becomes 2.1235 and the
    // price 0.333 becomes 0.33.
    docs::DocumentLine lines[] = {plain, line("G1", 2.12345, 0.333, QStringLiteral("打磨")), line("", 9, 1), line("G2", 1, 0)};
    lines[2].name = QStringLiteral("无编码");   // no code: neither posted nor written
    goodsin::GoodsInHeader h = header();
    h.wages = true;
    QCOMPARE(goodsin::saveGoodsIn(c, h, QList<docs::DocumentLine>(std::begin(lines), std::end(lines)), yes).status,
             SaveOutcome::Saved);
    // The wage uses the rounded quantity: 2.1235 x 0.5 = 1.06175, stored as 1.06. The second rate
    // of 9 would give 19.11.
    const QString wage = QStringLiteral("车间一|王五|2024/05/07|G1|打磨|2.1235|0.5|1.06");
    QCOMPARE(wageLines(), QStringList{wage});

    // G1 starts with 10 in plain stock and 5 in A1, the column of this process: 10 + 3 = 13 and 5
    // + 2.1235 = 7.1235. The line with the process must not touch plain stock.
    QCOMPARE(fixture::cell(c, "G1", "原料仓", "库存数量"), 13.0);
    QCOMPARE(fixture::cell(c, "G1", "原料仓", "A1"), 7.1235);
    QCOMPARE(fixture::cell(c, "G2", "原料仓", "库存数量"), 11.0);
    QCOMPARE(fixture::cell(c, "G1", "成品仓", "库存数量"), 0.0);
    QCOMPARE(fixture::balanceFault(c), QString());

    // Ordering by ID makes the rows come back in the order they were written, which the expected
    // list relies on.
    QSqlQuery q = c.select("select 入库仓, 入库人, 货品编码, 品名规格, 加工工序, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, 金额, 日期, "
                           "单号, 备注, danwei, 部门, 生产批次, 生产计划单号, scjj from CPjc order by ID");
    QStringList rows;
    while (q.next()) {
      QStringList cells;
      // A null is shown as its own sign, since toString() would turn it into the same empty text
      // as a blank value.
      for (int i = 0; i < 20; ++i) cells << (q.isNull(i) ? QStringLiteral("∅") : q.value(i).toString());
      rows << cells.join('|');
    }
    // The amount comes from the rounded figures: 2.1235 x 0.33 = 0.700755, so 0.7, where the typed
    // figures would give 0.71. The line without a code has no row.
    QCOMPARE(rows, QStringList({"原料仓|王五 |G1|品名G1||五金|原材料|个|1.5|0.25|3|4.5|2024/05/07|JC-2024/05/07-0001|备|箱|车间一|B7|SJ-2024/05/06-0001|1",
                                "原料仓|王五 |G1|品名G1|打磨|五金|原材料|个|0.33|∅|2.1235|0.7|2024/05/07|JC-2024/05/07-0001|备|箱|车间一|B7||1",
                                "原料仓|王五 |G2|品名G2||五金|原材料|个|0|∅|1|0|2024/05/07|JC-2024/05/07-0001|备|箱|车间一|B7||1"}));
    QSqlQuery s = c.select("select 日期, 业务类型, 单号, 名称, 金额, 备注, 表, coalesce(仓库, ''), 执行完毕 from SearchDG");
    QVERIFY(s.next());
    // The index row carries the sum of the line amounts, 4.5 + 0.7 + 0 = 5.2.
    QCOMPARE(s.value(4).toDouble(), c.scalar("select sum(金额) from CPjc").toDouble());
    QCOMPARE(s.value(4).toDouble(), 5.2);
    QStringList index;
    // Column 4, the amount, is skipped because it has just been compared as a number.
    for (int i : {0, 1, 2, 3, 5, 6, 7}) index << s.value(i).toString();
    QCOMPARE(index, QStringList({"2024/05/07", "入库单", kFirst, "车间一", "", "CPjc", ""}));
    QCOMPARE(c.scalar("select 对象 || ' ' || 属性 || ' ' || 单据 from Rzhi").toString(), QStringLiteral("入库单 保存 ") + kFirst);

    // eraseGoodsIn works inside the caller's transaction, so its changes stay only once this
    // commit has run.
    db::Transaction tx(c);
    goodsin::eraseGoodsIn(c, kFirst, QStringLiteral("张三"));
    tx.commit();
    QCOMPARE(fixture::dump(c, tables()), before);
    QCOMPARE(fixture::balanceFault(c), QString());
    QCOMPARE(c.scalar("select count(*) from Rzhi where 属性 = '删除' and 单据 = ?", {kFirst}).toInt(), 1);
    QCOMPARE(wageLines(), QStringList{wage});
  }

  // The two quoted rows show that such text is looked up as a plain value: it matches no warehouse
  // or process and gets the ordinary refusal. The last row has no code, so nothing is left to
  // save.
  void refusals_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("no warehouse") << "" << "车间一" << "G1" << "" << "请添写完整!" << "提示";
    QTest::newRow("no department") << "原料仓" << "" << "G1" << "" << "请添写完整!" << "提示";
    QTest::newRow("unknown process") << "原料仓" << "车间一" << "G2" << "抛光" << "工序[抛光]]没找到或多个!" << "保存";
    QTest::newRow("unknown goods") << "原料仓" << "车间一" << "G9" << "" << "在库中没有找到或有多个该货品！" << "保存";
    QTest::newRow("no warehouse row") << "成品仓" << "车间一" << "G5" << "" << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("quoted warehouse") << "原料仓' or '1'='1" << "车间一" << "G1" << "" << "该货品在分仓中没找到或错误！" << "提示";
    QTest::newRow("quoted process") << "原料仓" << "车间一" << "G2" << "打磨' --" << "工序[打磨' --]]没找到或多个!" << "保存";
    QTest::newRow("no line counts") << "原料仓" << "车间一" << "" << "" << "没有满足条件的记录要保存！" << "";
  }
  // The first line is fine and comes first; the refused second line stops the whole save.
  void refusals() {
    QFETCH(QString, warehouse);
    QFETCH(QString, department);
    QFETCH(QString, code);
    QFETCH(QString, process);
    QFETCH(QString, message);
    QFETCH(QString, title);
    auto& c = dbs->business;
    // Rzhi is included because a refused save must not leave a log row either.
    const QStringList before = fixture::dump(c, tables() << "Rzhi");
    QList<docs::DocumentLine> lines{line(code, 2, 1, process)};
    // With an empty code the good line is left out; otherwise it would be saved and the case of no
    // countable line would never arise.
    if (!code.isEmpty()) lines.prepend(line("G1", 1, 1));
    const SaveOutcome o = goodsin::saveGoodsIn(c, header(warehouse, department), lines, yes);
    QCOMPARE(o.status, SaveOutcome::Refused);
    QCOMPARE(o.message, message);
    QCOMPARE(o.title, title);
    QCOMPARE(fixture::dump(c, tables() << "Rzhi"), before);
  }

  // A shortage does not stop a delete; a number without lines changes nothing, silently.
  void deleteEdges() {
    auto& c = dbs->business;
    QCOMPARE(goodsin::saveGoodsIn(c, header(), {line("G1", 4, 1, QStringLiteral("打磨"))}, yes).status, SaveOutcome::Saved);
    // After the save A1 holds 5 + 4 = 9. It is lowered to 1 in the warehouse row and in the total
    // alike, so the balance check still holds before the delete.
    c.execute("update FCkuchun set A1 = 1 where 货品编码 = 'G1' and 分仓库名 = '原料仓'");
    c.execute("update kuchun set A1 = 1 where 货品编码 = 'G1'");
    {
      db::Transaction tx(c);
      goodsin::eraseGoodsIn(c, kFirst, QStringLiteral("张三"));
      tx.commit();
    }
    // The delete takes the full 4 back out of the 1 that is left, which gives -3 instead of a
    // refusal.
    QCOMPARE(fixture::cell(c, "G1", "原料仓", "A1"), -3.0);
    QCOMPARE(fixture::balanceFault(c), QString());

    const QStringList before = fixture::dump(c, tables() << "Rzhi");
    // The first delete has removed the lines, so the second ends in a Refusal with an empty
    // message, and its transaction is left without a commit.
    try {
      db::Transaction tx(c);
      goodsin::eraseGoodsIn(c, kFirst, QStringLiteral("张三"));
      QFAIL("deleted a number without lines");
    } catch (const docs::Refusal& r) {
      QCOMPARE(r.message, QString());
    }
    QCOMPARE(fixture::dump(c, tables() << "Rzhi"), before);
  }

  // A statement failing late in the save or the delete leaves every table as it was.
  void faults_data() {
    // The prefix picks the statement to fail by how it begins, and nth says which of the matching
    // statements it is.
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("nth");
    QTest::newRow("line rows after the postings") << false << "insert into CPjc" << 1;
    QTest::newRow("index row") << false << "insert into SearchDG" << 1;
    QTest::newRow("wage line") << false << "insert into GjjLL" << 1;
    QTest::newRow("delete after its reversal") << true << "delete from CPjc" << 1;
    QTest::newRow("index row of the delete") << true << "delete from SearchDG" << 1;
  }
  void faults() {
    QFETCH(bool, erase);
    QFETCH(QString, prefix);
    QFETCH(int, nth);
    auto& c = dbs->business;
    const QList<docs::DocumentLine> lines{line("G1", 3, 1), line("G1", 2, 1, QStringLiteral("打磨"))};
    // The document to delete must exist before the dump is taken, so that the dump is the state a
    // failed delete has to return to.
    if (erase) QCOMPARE(goodsin::saveGoodsIn(c, header(), lines, yes).status, SaveOutcome::Saved);
    const QStringList before = fixture::dump(c, tables() << "Rzhi" << "GjjLL");
    // The save goes through writeGoodsIn, not saveGoodsIn, so that the database error reaches the
    // catch below and the test's own transaction covers the work. Wages are asked for because one
    // case fails on the wage insert.
    auto act = [&] {
      if (erase) goodsin::eraseGoodsIn(c, kFirst, QStringLiteral("张三"));
      else goodsin::writeGoodsIn(c, wagesAsked(), lines);
    };
    QVERIFY(fixture::failAtNth(c, prefix, nth, act));
    bool failed = false;
    try {
      db::Transaction tx(c);
      act();
      tx.commit();
    } catch (const db::DbError&) {
      failed = true;
    }
    // Without this check a fault that never fired would go unnoticed in the save cases until the
    // dumps differ for another reason.
    QVERIFY(failed);
    QCOMPARE(fixture::dump(c, tables() << "Rzhi" << "GjjLL"), before);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

  // A goods-in into a process column while another workstation transfers that column out of the
  // same warehouse: both land, and every column still balances.
  void goodsInBesideTransfer() {
    if (!testing::onPostgres()) QSKIP("needs a database server shared by two connections");
    auto& c = dbs->business;
    db::Connection other;
    dbs->openAnother(other);
    SaveOutcome moved;
    // The thread writes its result into moved, which may be read only after the join. It transfers
    // 4, which the opening 5 in A1 cover whichever side goes first.
    std::thread t([&] {
      docs::DocumentHeader h = fixture::header(QStringLiteral("原料仓"));
      h.number = QStringLiteral("DB-2024/05/07-0001");
      moved = warehouse::saveTransfer(other, h, QStringLiteral("成品仓"), {fixture::line("G1", "螺丝 M6", 4, 1, QStringLiteral("打磨"))}, yes);
    });
    const SaveOutcome in = goodsin::saveGoodsIn(c, header(), {line("G1", 3, 1, QStringLiteral("打磨"))}, yes);
    t.join();
    QCOMPARE(in.status, SaveOutcome::Saved);
    QCOMPARE(moved.status, SaveOutcome::Saved);
    // The source column ends at 5 + 3 - 4 = 4 and the target at 0 + 4 = 4. The total over both
    // warehouses is 5 + 3 = 8, since a transfer only moves stock.
    QCOMPARE(fixture::cell(c, "G1", "原料仓", "A1"), 4.0);
    QCOMPARE(fixture::cell(c, "G1", "成品仓", "A1"), 4.0);
    QCOMPARE(c.scalar("select A1 from kuchun where 货品编码 = 'G1'").toDouble(), 8.0);
    QCOMPARE(fixture::balanceFault(c), QString());
  }

private:
  // Reads the wage table as joined texts in the order of writing; the wage lines are checked apart
  // because a delete of the goods-in keeps them.
  QStringList wageLines() {
    return fixture::rowTexts(dbs->business, "select 部门, 姓名, 日期, 计件工种, 计件工序, 计件数量, 工价, 合计金额 from GjjLL order by ID");
  }
  static goodsin::GoodsInHeader wagesAsked() {
    goodsin::GoodsInHeader h = header();
    h.wages = true;
    return h;
  }

  // Both pointers are filled by fixture::start in init() and handed to finishDisarmed in
  // cleanup(), so they are valid only while a test runs.
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(GoodsInTest)

}  // namespace goods_in_test

#include "GoodsInTest.moc"
