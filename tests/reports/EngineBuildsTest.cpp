// LORVAN_DB_TEST
// The movement and production report builds done by the engine: the statements a build sends do
// not grow with its lines, and the business file read attached and read where it lies (streamed)
// give the same tables.
#include <QtTest>

#include <functional>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "purchasing/LedgerFixture.h"
#include "reports/MovementQuery.h"
#include "reports/ProductionLines.h"
#include "support/TestDatabases.h"

namespace engine_builds_test {

using ledgerfixture::rows;
using Build = std::function<void(db::Connection& business, db::Connection& work)>;

// Takes builds() as a table of runnable reports and drives one of them per data row. A row gets
// its own pair of databases, fills the business side through addLines with 4 and then 60 lines,
// and compares the statement counts of the two runs. On SQLite the tables left by the 60-line run
// are kept as text, the business schema is detached, and another run over the same lines has to
// reproduce them. Counting must start after the fill, and the first tables must be read before the
// rebuild replaces them.
const productionlines::Period kMay{QDate(2024, 5, 1), QDate(2024, 5, 31)};

QList<std::pair<const char*, std::pair<Build, QStringList>>> builds() {
  using namespace productionlines;
  const movement::Source requisitions{"Clinliao", "LL_hz", "领料部门", "领料人"};
  return {
      {"requisitions",
       {[requisitions](db::Connection& b, db::Connection& w) {
          QVERIFY(movement::build(b, w, requisitions, {kMay.from, kMay.to, {}, {}, {}, {}, {}}));
        },
        {"LL_hz"}}},
      {"requisitions of a department by name",
       {[requisitions](db::Connection& b, db::Connection& w) {
          // In the four-line fill just i = 2 is a May line with department 一车间 and a G code (G2,
          // named 货品G2); i = 0 has no department, i = 1 has code P1 and i = 3 the other
          // department.
          QVERIFY(movement::build(b, w, requisitions, {kMay.from, kMay.to, "一车间", {}, {}, "G", "货品"}));
        },
        {"LL_hz"}}},
      {"completion summary", {[](db::Connection& b, db::Connection& w) { buildCompletionSummary(b, w, kMay, {"P", ""}); }, {"scwghz"}}},
      {"completion detail", {[](db::Connection& b, db::Connection& w) { buildCompletionDetail(b, w, kMay, {}); }, {"scwg_temp"}}},
      {"completion detail filtered",
       {[](db::Connection& b, db::Connection& w) { buildCompletionDetail(b, w, kMay, {"P1", "品"}); }, {"scwg_temp"}}},
      {"plan detail", {[](db::Connection& b, db::Connection& w) { buildPlanDetail(b, w, kMay, {"A", ""}); }, {"scjhmx"}}},
      {"plan summary", {[](db::Connection& b, db::Connection& w) { buildPlanSummary(b, w, kMay); }, {"scjh_hz"}}},
  };
}

class EngineBuildsTest : public QObject {
  Q_OBJECT

  // `n` requisition, completion and plan lines in May over two departments, three products and a
  // few days, with a line of no department, of no amount and of an empty name among them; and
  // one line in April.
  static void addLines(db::Connection& c, int n) {
    for (const char* t : {"Clinliao", "scwgb", "ScJH"}) c.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    // Runs to n inclusive: 0 to n - 1 fall in May and the extra line i = n is dated 30 April, one
    // day before the period starts.
    for (int i = 0; i <= n; ++i) {
      const QString date = i == n ? QStringLiteral("2024/04/30") : QStringLiteral("2024/05/%1").arg(1 + i % 7 * 4, 2, 10, QLatin1Char('0'));
      const QString department = i % 9 == 0 ? QString("") : i % 3 ? QStringLiteral("一车间") : QStringLiteral("二车间 ");
      // Parity and i % 3 together give G0, P1, G2, P0, G1, P2 and then repeat. The empty name
      // first comes at i = 5, so the four-line fill has none.
      const QString code = QStringLiteral("%1%2").arg(i % 2 ? "P" : "G").arg(i % 3), name = i % 11 == 5 ? QString("") : QStringLiteral("货品") + code;
      const double quantity = 1 + i * 0.3333, amount = fmt::roundMoney(quantity * (1.25 + i) * 1.003);
      // NULL at i = 7, 20, 33, 46 and 59, which is different from an amount of 0; just the 60-line
      // fill reaches these.
      const QVariant noAmount = i % 13 == 7 ? QVariant() : QVariant(amount);
      c.execute("insert into Clinliao (领料部门, 领料人, 货品编码, 品名规格, 加工工序, 单位, 数量, 金额, 日期, 单号, 备注) "
                "values (?, '张三', ?, ?, '', '个', ?, ?, ?, ?, '')",
                {department, code, name, quantity, noAmount, date, QStringLiteral("LL-%1").arg(i % 5)});
      c.execute("insert into scwgb (部门, 入库仓, 产品编码, 产品名称, 单位, 数量, 开单日期, 单号, 生产批次) values (?, '成品仓', ?, ?, '台', ?, ?, ?, 'B1')",
                {department, code, name, quantity, date, QStringLiteral("WG-%1").arg(i % 5)});
      c.execute("insert into ScJH (开单日期, 单号, 生产批次, 产品编码, 产品名称, 单位, 参考单价, 生产计划数量, 参考金额) "
                "values (?, ?, 'B1', ?, ?, '个', 1.5, ?, ?)",
                {date, QStringLiteral("SJ-%1").arg(i % 5), QStringLiteral("A%1").arg(i % 3), name, quantity, noAmount});
    }
  }

  static QStringList tables(db::Connection& work, const QStringList& names) {
    QStringList out;
    for (const QString& t : names) out << rows(work, QStringLiteral("select * from %1 order by ID").arg(t));
    return out;
  }

private slots:
  void statementsDoNotGrow_data() {
    QTest::addColumn<int>("build");
    for (int i = 0; i < builds().size(); ++i) QTest::newRow(builds().at(i).first) << i;
  }
  void statementsDoNotGrow() {
    QFETCH(int, build);
    const auto all = builds();
    // The bindings refer into `all`, so the list has to stay alive in a local while the build
    // runs.
    const auto& [run, filled] = all.at(build).second;
    testing::TestDatabases dbs;
    db::dialect::attachBusiness(dbs.work, dbs.business);
    QList<int> counts;
    for (int lines : {4, 60}) {
      addLines(dbs.business, lines);
      // Started after addLines, whose own inserts grow with the lines and would make the two
      // counts differ.
      db::Connection::countStatements();
      run(dbs.business, dbs.work);
      db::Connection::disarmFaults();
      counts << db::Connection::statementCount();
    }
    QCOMPARE(counts.at(1), counts.at(0));
    // Read where it lies, the business file gives the tables its attached reading gave.
    if (dbs.business.isSqlite()) {
      const QStringList attached = tables(dbs.work, filled);
      // Keeps the comparison below from passing on two empty results.
      QVERIFY(attached.size() > 3);
      dbs.work.detach(db::dialect::businessSchema());
      run(dbs.business, dbs.work);
      // The rows are compared with their IDs, so the second run has to replace what the first left
      // and number it in the same order.
      QCOMPARE(tables(dbs.work, filled), attached);
    }
  }
};

QTEST_MAIN(EngineBuildsTest)

}  // namespace engine_builds_test

#include "EngineBuildsTest.moc"
