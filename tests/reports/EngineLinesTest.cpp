// LORVAN_DB_TEST
// Report builds done by the engine (the sales, goods and supplier summaries, their drill-downs and
// grouped details, the movement, the production and the outsourcing reports, a partner's ledger
// detail): the statements a build sends do not grow with its lines, the
// business file read attached and streamed give the same tables, and the engine's cents and money
// texts agree with the number-format module on its rounding cases.
#include <QtTest>

#include <functional>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "reports/EngineLines.h"
#include "reports/GoodsLines.h"
#include "reports/LedgerBuilds.h"
#include "reports/MovementQuery.h"
#include "reports/OutsourcedSummary.h"
#include "reports/ProductionLines.h"
#include "reports/SalesLines.h"
#include "support/TestDatabases.h"
#include "purchasing/LedgerFixture.h"
#include "purchasing/Payables.h"

namespace engine_lines_test {

using ledgerfixture::rows;

using Build = std::function<void(db::Connection& business, db::Connection& work)>;

// Checks report builds against seeded business data, and the engines' number SQL against the C++
// formatting. The data rows walk through builds(): a row fills fresh databases by addLines, which
// also calls the two helpers for movements, production, outsourcing and postings, then runs its
// build at 4 and at 60 lines. The statement counts must match, and on SQLite a run after detaching
// the business schema must leave the same work tables. A build may chain several reports, in which
// case the count covers the whole chain and the comparison sees what stands in the tables at its
// end.
const saleslines::Period kMay{QDate(2024, 5, 1), QDate(2024, 5, 31)};

// Every converted build with the tables it fills.
QList<std::pair<const char*, std::pair<Build, QStringList>>> builds() {
  using namespace goodslines;
  return {
      {"customer summary",
       {[](db::Connection& b, db::Connection& w) { saleslines::buildSummary(b, w, saleslines::customerSummary(), "Akhhz", kMay, {}); },
        {"xs_temp", "Akhhz"}}},
      {"salesperson summary",
       {[](db::Connection& b, db::Connection& w) {
          // The seeded sales lines all carry the salesman 张三, so this summary has a single
          // salesperson to group by.
          saleslines::buildSummary(b, w, saleslines::salespersonSummary(), "Ackhz", kMay, saleslines::salesmanFilter("全部"));
        },
        {"xs_temp", "Ackhz"}}},
      {"supplier summary",
       {[](db::Connection& b, db::Connection& w) { buildSupplierSummary(b, w, kMay, {}); }, {"CS_temp", "Agyshz"}}},
      {"goods sales summary",
       {[](db::Connection& b, db::Connection& w) { buildGoodsSummary(b, w, goodsSales(), "Axshz", kMay, {}, [](const QString&) {}); },
        {"xssp_temp", "Axshz"}}},
      {"goods purchase summary",
       {[](db::Connection& b, db::Connection& w) { buildGoodsSummary(b, w, goodsPurchases(), "Acghz", kMay, {}, [](const QString&) {}); },
        {"CSsp_temp", "Acghz"}}},
      {"customer drill-down, salesperson drill-down",
       {[](db::Connection& b, db::Connection& w) {
          saleslines::buildSummary(b, w, saleslines::customerSummary(), "Akhhz", kMay, {});
          // Gets the work connection alone, so it depends on the lines the summary just before it
          // left there. The salesperson pair below repeats that order with its own summary;
          // swapping the calls would drill into the wrong lines.
          saleslines::buildKeyDetail(w, saleslines::customerSummary(), "P1", kMay);
          saleslines::buildSummary(b, w, saleslines::salespersonSummary(), "Ackhz", kMay, saleslines::salesmanFilter("全部"));
          saleslines::buildKeyDetail(w, saleslines::salespersonSummary(), "张三", kMay);
        },
        {"xs_temp", "xs_tempa"}}},
      {"customer detail",
       {[](db::Connection& b, db::Connection& w) { saleslines::buildGroupedDetail(b, w, saleslines::customerDetail(), kMay, {}); },
        {"xs_temp", "xs_tempa"}}},
      {"salesperson detail",
       {[](db::Connection& b, db::Connection& w) {
          saleslines::buildGroupedDetail(b, w, saleslines::salespersonDetail(), kMay, saleslines::salesmanFilter("张三"));
        },
        {"xs_temp", "xs_tempa"}}},
      {"goods sales drill-down, detail",
       {[](db::Connection& b, db::Connection& w) {
          buildGoodsSummary(b, w, goodsSales(), "Axshz", kMay, {}, [](const QString&) {});
          buildKeyDetail(w, goodsSales(), "G1", kMay);
          // Unlike the drill-down above, the grouped detail is handed the business connection too
          // and reads its source lines itself, so it needs no summary before it.
          buildGroupedDetail(b, w, goodsSales(), kMay, {});
        },
        {"xssp_temp", "xssp_tempa"}}},
      {"goods purchase drill-down",
       {[](db::Connection& b, db::Connection& w) {
          buildGoodsSummary(b, w, goodsPurchases(), "Acghz", kMay, {}, [](const QString&) {});
          // G2 is the goods code without a kuchun row, so the drill-down covers lines whose base
          // unit cannot be looked up there.
          buildKeyDetail(w, goodsPurchases(), "G2", kMay);
        },
        {"CSsp_temp", "cssp_tempa"}}},
      {"goods purchase detail, ascending codes",
       {[](db::Connection& b, db::Connection& w) {
          Family ascending = goodsPurchases();
          // Changed on a local copy, so the other rows keep the family's own order. The source
          // order decides the IDs in CSsp_temp, and the comparison reads by ID.
          ascending.sourceDescending = false;
          buildGroupedDetail(b, w, ascending, kMay, {});
        },
        {"CSsp_temp", "cssp_tempa"}}},
      {"supplier drill-down, detail",
       {[](db::Connection& b, db::Connection& w) {
          buildSupplierSummary(b, w, kMay, {});
          buildKeyDetail(w, suppliers(), "P0", kMay);
          buildGroupedDetail(b, w, suppliers(), kMay, {});
        },
        {"CS_temp", "CS_tempa"}}},
      {"requisitions, returns of a department by goods texts",
       {[](db::Connection& b, db::Connection& w) {
          QVERIFY(movement::build(b, w, {"Clinliao", "LL_hz", "领料部门", "领料人"}, {kMay.from, kMay.to, {}, {}, {}, {}, {}}));
          // With 60 lines the department, code and name texts leave a part of the returns: even i
          // not divisible by 3, such as i = 2 (G2) and i = 4 (G1), unless the name is empty, as at
          // i = 16.
          QVERIFY(movement::build(b, w, {"Ctuiliao", "TL_hz", "退料部门", "退料人"}, {kMay.from, kMay.to, "一车间", {}, {}, "G", "货品"}));
        },
        {"LL_hz", "TL_hz"}}},
      {"completion summary by code, detail",
       {[](db::Connection& b, db::Connection& w) {
          productionlines::buildCompletionSummary(b, w, kMay, {"P", ""});
          productionlines::buildCompletionDetail(b, w, kMay, {});
        },
        {"scwghz", "scwg_temp"}}},
      {"completion detail by code and name, plan detail by code",
       {[](db::Connection& b, db::Connection& w) {
          // P1 falls on i = 1, 7, 13 and so on. The line i = 49 has that code but an empty name,
          // so the name text 品 has something to leave out.
          productionlines::buildCompletionDetail(b, w, kMay, {"P1", "品"});
          productionlines::buildPlanDetail(b, w, kMay, {"A", ""});
        },
        {"scwg_temp", "scjhmx"}}},
      {"plan summary, detail",
       {[](db::Connection& b, db::Connection& w) {
          productionlines::buildPlanSummary(b, w, kMay);
          productionlines::buildPlanDetail(b, w, kMay, {});
        },
        {"scjh_hz", "scjhmx"}}},
      {"outsourced summary",
       {[](db::Connection& b, db::Connection& w) { outsourced::rebuild(b, w, kMay.to); }, {"Fwx_TT", "FwxJS_T"}}},
      {"payables detail of a supplier",
       {[](db::Connection& b, db::Connection& w) { ledger::buildDetail(b, w, purchasing::payablesKind(), " P1", -12.345, kMay.from, kMay.to); },
        {"yfkmx_temp"}}},
  };
}

class EngineLinesTest : public QObject {
  Q_OBJECT

  // `n` sales and `n` purchase lines in May, over three goods (one without a kuchun row, one in a
  // unit without a rule) and three partners, amounts with cents.
  static void addLines(db::Connection& c, int n) {
    // The same databases are filled twice, so the lines of the first fill are removed before the
    // second.
    c.execute("delete from xskd");
    c.execute("delete from Csouhuo");
    for (int i = 0; i < n; ++i) {
      const QString date = QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
      // Goods and partner both follow i % 3, so a partner deals in one goods code: P0 in G0, P1 in
      // G1, P2 in G2.
      const QString code = QStringLiteral("G%1").arg(i % 3), partner = QStringLiteral("P%1").arg(i % 3);
      // 箱 comes on every fifth line. At i = 0 it meets G0, which has a rule; at i = 5 G2, which
      // has no kuchun row; at i = 10 G1, which has a row but no rule. The last two need the larger
      // fill.
      const QString unit = i % 5 == 0 ? QStringLiteral("箱") : QStringLiteral("个");
      // The factor 1.003 moves the amount away from quantity times price: for i = 1 that is 2 ×
      // 2.25 = 4.50, while the amount is 4.5135 before rounding. A build that recomputed amounts
      // would give different sums.
      const double quantity = 1 + i, price = 1.25 + i, amount = fmt::roundMoney(quantity * price * 1.003);
      c.execute("insert into xskd (单号, 日期, 客户, 出货仓, 业务员, 货品编码, 品名规格, 单位, 数量, 单价, 金额) "
                "values (?, ?, ?, '成品仓', '张三', ?, ?, ?, ?, ?, ?)",
                {QStringLiteral("KD-%1").arg(i), date, partner, code, QStringLiteral("货品") + code, unit, quantity, price, amount});
      // Stored with the amount negated but the quantity positive, so the purchase builds also
      // handle negative cents.
      c.execute("insert into Csouhuo (单号, 日期, 供应商, 进货仓, 业务员, 货品编码, 品名规格, 单位, 数量, 成本价格, 金额) "
                "values (?, ?, ?, '原料仓', '李四', ?, ?, ?, ?, ?, ?)",
                {QStringLiteral("CS-%1").arg(i), date, partner, code, QStringLiteral("货品") + code, unit, quantity, price, -amount});
    }
    c.execute("delete from kuchun");
    c.execute("delete from DwHS");
    c.execute("insert into kuchun (货品编码, 品名规格, 单位) values ('G0', '货品G0', '个'), ('G1', '货品G1', '个')");
    // The single rule makes one 箱 of G0 equal to 12 个; it names its goods code, so it says nothing
    // of G1 or G2.
    c.execute("insert into DwHS (默认单位, 换算单位, 货品编码, 默认数量, 换算数量) values ('个', '箱', 'G0', 12, 1)");
    addMovementsAndProduction(c, n);
    addOutsourcedAndPostings(c, n);
  }

  // As many goods-in lines of the outsourcing department (and one of another) after two carried
  // balances; as many payables postings of P1 (some under "P1 ") in May, amounts with
  // cents and some 0, stored balances stale, with one before May and one after, and every third
  // line one of P2.
  static void addOutsourcedAndPostings(db::Connection& c, int n) {
    for (const char* t : {"cpjc", "FwxJS", "YFKminxi"}) c.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    // 张记's G1 goes on from 2.5 with new lines in May. 李记's G2 gets none, because the G2 lines
    // below belong to 张记, and its name is NULL. So a balance is met both with and without later
    // movements.
    c.execute("insert into FwxJS (ID, 加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性, 期末结存, 结存日期) values "
              "(1, '张记', 'G1', '货品G1', '类一', '个', '原材料', 2.5, '2024/04/30'), (2, '李记', 'G2', null, '类一', '个', '原材料', 0, '2024/04/30')");
    // The first n lines belong to the outsourcing department; i = n goes to 一车间 and differs from
    // them by its department, not by its date.
    for (int i = 0; i <= n; ++i)
      c.execute("insert into cpjc (部门, 入库人, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 日期, 数量, 加工工序) "
                "values (?, ?, ?, ?, '类一', '原材料', '个', ?, ?, '电镀')",
                {i == n ? QStringLiteral("一车间") : outsourced::department(), i % 3 ? QStringLiteral("张记") : QStringLiteral("王记"),
                 QStringLiteral("G%1").arg(i % 3), QStringLiteral("货品G%1").arg(i % 3), QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                 1 + i * 0.3333});
    // The closing balance is stored as 7 whatever the amounts are, so a build that copied it
    // instead of working it out would show 7 on its lines.
    const auto post = [&](const QString& who, const QString& date, double advance, double due, double paid) {
      c.execute("insert into YFKminxi (供应商, 记账日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额, 期末结存金额) values (?, ?, '采购收货', ?, ?, ?, ?, 7)",
                {who, date, QStringLiteral("SH-%1").arg(date), advance, due, paid});
    };
    // Lies one day before the period. The build is handed its opening balance of -12.345 as an
    // argument, and this posting has to stay out of the May lines.
    post(QStringLiteral("P1"), QStringLiteral("2024/04/30"), 0, 100.005, 0);
    for (int i = 0; i < n; ++i) {
      const QString date = QStringLiteral("2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
      // The three amounts follow different cycles, so they combine freely: i = 2 has 24.70 due and
      // 40.10 paid, i = 5 has 3.50 in advance and 61.75 due, and i = 3 is a posting with three
      // zeros.
      post(i % 4 == 1 ? QStringLiteral("P1 ") : QStringLiteral("P1"), date, i % 5 == 0 ? 3.5 : 0, i % 3 ? 12.35 * i : 0,
           i % 7 == 2 ? 40.1 : 0);
      if (i % 3 == 0) post(QStringLiteral("P2"), date, 0, 1.01, 0);
    }
    post(QStringLiteral("P1"), QStringLiteral("2024/06/01"), 0, 9, 0);
  }

  // As many requisitions, returns, completions and plan lines in May over two departments (one
  // with a trailing blank), four products and a few days, with lines of no department, of no
  // amount and of an empty name among them; and one of each in April.
  static void addMovementsAndProduction(db::Connection& c, int n) {
    for (const char* t : {"Clinliao", "Ctuiliao", "scwgb", "ScJH"}) c.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    for (int i = 0; i <= n; ++i) {
      // The May days are 1, 5, 9 and so on up to 25, so with 60 lines many share a date and the
      // order within a day has to come from something else. The last line is the April one.
      const QString date = i == n ? QStringLiteral("2024/04/30") : QStringLiteral("2024/05/%1").arg(1 + i % 7 * 4, 2, 10, QLatin1Char('0'));
      // Multiples of 9 have no department, the other multiples of 3 get 二车间 with its trailing
      // blank, and the rest get 一车间.
      const QString department = i % 9 == 0 ? QString("") : i % 3 ? QStringLiteral("一车间") : QStringLiteral("二车间 ");
      const QString code = QStringLiteral("%1%2").arg(i % 2 ? "P" : "G").arg(i % 3);
      const QString name = i % 11 == 5 ? QString("") : QStringLiteral("货品") + code;
      const double quantity = 1 + i * 0.3333, amount = fmt::roundMoney(quantity * (1.25 + i) * 1.003);
      const QVariant noAmount = i % 13 == 7 ? QVariant() : QVariant(amount);
      // The literals hold the table name and the start of its column list, and the statement below
      // closes the bracket. Both tables thus receive the same values under their own department
      // and person columns.
      for (const char* t : {"Clinliao (领料部门, 领料人", "Ctuiliao (退料部门, 退料人"})
        c.execute(QStringLiteral("insert into %1, 货品编码, 品名规格, 加工工序, 单位, 数量, 金额, 日期, 单号, 备注) "
                                 "values (?, '张三', ?, ?, '', '个', ?, ?, ?, ?, '')")
                      .arg(QString::fromUtf8(t)),
                  {department, code, name, quantity, noAmount, date, QStringLiteral("LL-%1").arg(i % 5)});
      c.execute("insert into scwgb (部门, 入库仓, 产品编码, 产品名称, 单位, 数量, 开单日期, 单号, 生产批次) values (?, '成品仓', ?, ?, '台', ?, ?, ?, 'B1')",
                {department, code, name, quantity, date, QStringLiteral("WG-%1").arg(i % 5)});
      // Plan lines use codes A0 to A2 but keep the name built from the G or P code, so a filter on
      // code and one on name pick different lines here.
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
    // The column carries the index alone, and the test slot looks the build up again. The row
    // names are string literals, so they outlive the temporary list they are read from.
    for (int i = 0; i < builds().size(); ++i) QTest::newRow(builds().at(i).first) << i;
  }
  void statementsDoNotGrow() {
    QFETCH(int, build);
    const auto all = builds();
    // These are references into `all`; taking them from a temporary builds() would leave them
    // dangling.
    const auto& [run, filled] = all.at(build).second;
    testing::TestDatabases dbs;
    db::dialect::attachBusiness(dbs.work, dbs.business);
    QList<int> counts;
    for (int lines : {4, 60}) {
      addLines(dbs.business, lines);
      // The seeding above sends more inserts for 60 lines than for 4, so it has to stay outside
      // the counted stretch.
      db::Connection::countStatements();
      run(dbs.business, dbs.work);
      db::Connection::disarmFaults();
      counts << db::Connection::statementCount();
    }
    QCOMPARE(counts.at(1), counts.at(0));
    // Read where it lies, the business file gives the tables its attached reading gave.
    if (dbs.business.isSqlite()) {
      const QStringList attached = tables(dbs.work, filled);
      // Shows that the 60-line run really filled the tables before they serve as the expected
      // value.
      QVERIFY(attached.size() > 60);
      dbs.work.detach(db::dialect::businessSchema());
      // The business data is not filled again, so a difference can come just from the way it is
      // read.
      run(dbs.business, dbs.work);
      QCOMPARE(tables(dbs.work, filled), attached);
    }
  }

  // The cents of an amount and the price and money texts of cents, as the engines compute them, against
  // the number-format module.
  void numbersAgree() {
    testing::TestDatabases dbs;
    // Many of these sit on or beside half a cent, in both signs. 1.005 has no exact binary form
    // and is held slightly below its decimal value, so plain rounding to two places gives 1.00.
    // 0.0049999 is truly below the half, and the values around 1e12 leave few binary digits for
    // the cents.
    const double amounts[] = {0, 0.005, -0.005, 0.015, 1.005, -1.005, 2.675, 1.115, 0.125, 0.0049999, 8.345, 1234.565,
                              -1234.565, 1e-4, 999999999.995, 1e12 + 0.005, -1e12 - 0.015, 0.1 + 0.2, 12345.6, 0.333};
    db::Connection& b = dbs.business;
    // Outside SQLite the parameter is cast, so the engine works out the cents from a double, the
    // type fmt::toCents is given.
    const QString value = b.isSqlite() ? QStringLiteral("?") : QStringLiteral("cast(? as double precision)");
    for (double a : amounts)
      QCOMPARE(b.scalar("select " + enginelines::centsSql(b, value), {a}).toLongLong(), fmt::toCents(a));
    // A price as the details show it, from its cents.
    for (double a : amounts)
      QCOMPARE(dbs.work.scalar("select " + enginelines::storedMoneySql("c") + " from (select " + enginelines::centsSql(dbs.work, "?") + " as c)", {a})
                   .toString(),
               fmt::format(a, "##0.00"));
    // Small values test the padding of the cents, as 5 has to become 05 after the point. -1 has a
    // whole part of 0, which cannot carry the sign. 123456789012345 does not fit in 32 bits.
    const qint64 cents[] = {0, 1, -1, 5, 99, 100, -100, 123456, -123456, 100000000, 123456789012345, -99999};
    for (qint64 c : cents)
      QCOMPARE(dbs.work.scalar("select " + enginelines::moneySql("c") + " from (select cast(? as integer) as c)", {c}).toString(),
               saleslines::money(c));
    // The stored text of cents, made by either engine.
    for (qint64 c : cents)
      QCOMPARE(b.scalar("select " + enginelines::storedMoneySql(b, "x.c") + " from (select cast(? as bigint) as c) x", {c}).toString(),
               fmt::money(fmt::fromCents(c)));
  }
};

QTEST_MAIN(EngineLinesTest)

}  // namespace engine_lines_test

#include "EngineLinesTest.moc"
