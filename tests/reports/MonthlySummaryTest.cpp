// LORVAN_DB_TEST
// The monthly summaries of the three goods classes and of outsourced processing, against direct
// sums over a fixture of every source; rebuilt and closed again they stay the same, a closing
// replaces only its month up to the report date, in one transaction, and a failed rebuild leaves
// nothing that could be saved.
#include <QtTest>

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "reports/MonthlySummary.h"
#include "reports/OutsourcedSummary.h"
#include "support/TestDatabases.h"

namespace monthly_summary_test {

namespace {

// Report date used by the tests and also the fixed clock date set in init. It falls mid-month, so
// the fixture can place rows of the same month after it, such as 2024/06/16, which a closing
// period ending today must leave out.
const QDate Today(2024, 6, 15);

using Row = QMap<QString, QString>;
using Table = QList<Row>;

// Reads a whole result into maps keyed by lower-cased column name, so lookups must use lower case
// too ("id", s.inColumn.toLower()). Each value goes through monthly::text, which lets rows of the
// work and business databases be compared as strings. A misspelt key gives an empty string, not an
// error, and could pass for a blank cell.
Table rowsOf(db::Connection& c, const QString& sql, const QVariantList& binds = {}) {
  Table out;
  QSqlQuery q = c.select(sql, binds);
  while (q.next()) {
    Row r;
    for (int i = 0; i < q.record().count(); ++i) r.insert(q.record().fieldName(i).toLower(), monthly::text(q.value(i)));
    out << r;
  }
  return out;
}

}  // namespace

// Each test function, and each data row of one, runs on its own databases made by init, so no test
// may rely on rows left by another. The helpers write source rows into the business database; the
// code under test builds its table in the work database and closes it back into the business
// database.
class MonthlySummaryTest : public QObject {
  Q_OBJECT
  std::unique_ptr<testing::TestDatabases> dbs;

  db::Connection& biz() { return dbs->business; }
  db::Connection& work() { return dbs->work; }

  // The stock given here matters beyond the fixture: classTable expects it as 期末结存, so it is the
  // closing balance the summary must show for this goods.
  void goods(const QString& code, const QString& cls, double stock) {
    biz().execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, ?, ?, ?)"),
                  {code, code + QStringLiteral("名"), QStringLiteral("类一"), QStringLiteral("个"), cls, stock});
  }
  // A line of a source with the columns every source shares (scwgb and Kcpd below).
  void line(const QString& table, const QString& code, const QString& cls, const QString& date, double qty,
            const QString& process = QString()) {
    // These three tables take a 加工工序 column, the others written here do not. A missing process is
    // stored as an empty string, because a null would not match the condition 加工工序 = '' that
    // expected() uses for finished products, and the line would drop out of the sums.
    const bool material = table == QLatin1String("cpjc") || table == QLatin1String("Clinliao") || table == QLatin1String("Ctuiliao");
    if (material)
      biz().execute(QStringLiteral("insert into %1 (货品编码, 品名规格, 货品属性, 日期, 数量, 加工工序) values (?, ?, ?, ?, ?, ?)").arg(table),
                    {code, code, cls, date, qty, process.isNull() ? QStringLiteral("") : process});
    else
      biz().execute(QStringLiteral("insert into %1 (货品编码, 品名规格, 货品属性, 日期, 数量) values (?, ?, ?, ?, ?)").arg(table),
                    {code, code, cls, date, qty});
  }
  // The difference is signed: a negative value is a shortage and lowers 本月损溢.
  void stocktake(const QString& code, const QString& cls, const QString& date, double diff) {
    biz().execute(QStringLiteral("insert into Kcpd (货品编码, 货品属性, 日期, 盈亏数量) values (?, ?, ?, ?)"), {code, cls, date, diff});
  }
  // Completions name their key and date columns differently (产品编码, 开单日期) and are stored here as
  // 生产产品 whatever the code. everySource also writes them for A1 and R1, where expected() adds
  // nothing for them, so a summary that counted completions for those classes would fail.
  void completion(const QString& code, const QString& date, double qty, const QString& dept = QStringLiteral("一车间"),
                  const QString& who = QString()) {
    biz().execute(QStringLiteral("insert into scwgb (产品编码, 产品名称, 产品类别, 货品属性, 开单日期, 数量, 部门, 完工人, 加工工序, 单位) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {code, code + QStringLiteral("名"), QStringLiteral("类一"), QStringLiteral("生产产品"), date, qty, dept,
                   who.isNull() ? QStringLiteral("") : who, QStringLiteral(""), QStringLiteral("个")});
  }
  void tool(const QString& code, const QString& kind, const QString& stamp, double qty) {
    biz().execute(QStringLiteral("insert into GgMX_M (货品编码, 属性, 时间, 数量) values (?, ?, ?, ?)"), {code, kind, stamp, qty});
  }
  // Stores an earlier closing with just a code, a balance and a date. FyclJS names its two
  // movement columns 本月购入 and 本月领出, where the other tables have 本月收入 and 本月付出. No ID is passed, so
  // the order of the calls decides which closing was stored last, and lastClosingChosen depends on
  // that.
  void closingRow(const QString& table, const QString& code, const QString& date, double balance) {
    biz().execute(QStringLiteral("insert into %1 (编码, 品名规格, 货品类别, 单位, 货品属性, 上月结存, %2, %3, 本月损溢, 期末结存, 结存日期) "
                                 "values (?, '', '', '', '', '', '', '', '', ?, ?)")
                      .arg(table, table == QLatin1String("FyclJS") ? QStringLiteral("本月购入") : QStringLiteral("本月收入"),
                           table == QLatin1String("FyclJS") ? QStringLiteral("本月领出") : QStringLiteral("本月付出")),
                  {code, balance, date});
  }

  // The direct sum of one source for one goods within (from, to], or over all dates without `from`.
  double sum(const QString& table, const QString& codeCol, const QString& qtyCol, const QString& dateCol,
             const QString& code, const QString& from, const QString& to, const QString& extra = {}) {
    // Table and column names are pasted into the statement while values are bound. The coalesce
    // turns the null that sum gives over no rows into 0.
    QString sql = QStringLiteral("select coalesce(sum(%1), 0) from %2 where %3 = ?").arg(qtyCol, table, codeCol);
    QVariantList binds{code};
    // A null start drops both bounds, so later dates count as well. An empty but non-null start
    // still applies both, and since every date text sorts after the empty string, only the upper
    // bound then has an effect. expected() uses this difference for completions.
    if (!from.isNull()) {
      // Dates are compared as text, which works because year, month and day have fixed widths. The
      // start is excluded: with a closing on 2024/05/31 a line of that day belongs to the closed
      // period, and 2024/06/01 is the first day counted.
      sql += QStringLiteral(" and %1 > ? and %1 <= ?").arg(dateCol);
      binds << from << to;
    }
    return biz().scalar(sql + extra, binds).toDouble();
  }
  // Takes the same filter as sum, but tells a goods without lines from one whose quantities cancel
  // to zero. expected() needs that to choose between a blank cell and a figure.
  int count(const QString& table, const QString& codeCol, const QString& dateCol, const QString& code, const QString& from,
            const QString& to, const QString& extra = {}) {
    QString sql = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, codeCol);
    QVariantList binds{code};
    if (!from.isNull()) {
      sql += QStringLiteral(" and %1 > ? and %1 <= ?").arg(dateCol);
      binds << from << to;
    }
    return biz().scalar(sql + extra, binds).toInt();
  }

  // A fixture of every source around a closing on 2024/05/31 (balance 100 per goods) and today.
  void everySource() {
    // Parallel to prefixes below: the index joins a class to its code letter, so both arrays must
    // keep the same order. everySource later picks the closing codes by the same letters.
    const QString classes[] = {QStringLiteral("辅助材料"), QStringLiteral("原材料"), QStringLiteral("生产产品")};
    const QString prefixes[] = {QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("P")};
    for (int c = 0; c < 3; ++c) {
      const QString& cls = classes[c];
      // Stocks are 10.5, 20.5 and 30.5. The third goods of each class gets no movement and no
      // closing, which gives the tests a row whose movement cells must stay blank.
      for (int g = 1; g <= 3; ++g) goods(prefixes[c] + QString::number(g), cls, 10.0 * g + 0.5);
      // The first goods receives lines from every source, the second just stocktakes and one line
      // under a foreign class.
      const QString a = prefixes[c] + QStringLiteral("1"), b = prefixes[c] + QStringLiteral("2");
      // The four dates sit on both sides of each bound: the closing day (out), the day after it
      // (in), the report date (in) and the day after that (out). After a closing two of the four
      // count, without one the sources read without bounds count all four.
      for (const QString& date : {QStringLiteral("2024/05/31"), QStringLiteral("2024/06/01"), QStringLiteral("2024/06/15"),
                                  QStringLiteral("2024/06/16")}) {
        line(QStringLiteral("Csouhuo"), a, cls, date, 7);
        line(QStringLiteral("Ctuihuo"), a, cls, date, 2);
        line(QStringLiteral("xskd"), a, cls, date, 3);
        // Cash sales and their returns carry 库存商品 instead of the goods' own class. Filtering on
        // the line's 货品属性 would lose them; the class has to be found through kuchun.
        line(QStringLiteral("XKXSb"), a, QStringLiteral("库存商品"), date, 1.25);
        line(QStringLiteral("XStuihuo"), a, QStringLiteral("库存商品"), date, 0.5);
        line(QStringLiteral("cpjc"), a, cls, date, 4);
        // The same receipt with a process. Auxiliary and raw materials count it, finished products
        // leave it out, so the 9 shows up in the sum if the rule is applied to the wrong class.
        line(QStringLiteral("cpjc"), a, cls, date, 9, QStringLiteral("打磨"));
        line(QStringLiteral("Ctuiliao"), a, cls, date, 1);
        line(QStringLiteral("Clinliao"), a, cls, date, 6);
        line(QStringLiteral("Clinliao"), a, cls, date, 5, QStringLiteral("打磨"));
        stocktake(a, cls, date, -1.5);
        stocktake(b, cls, date, 0.75);
        completion(a, date, 8);
      }
      // A line of the class's goods stored under another class counts only without a closing.
      line(QStringLiteral("Csouhuo"), b, QStringLiteral("半成品"), QStringLiteral("2024/06/02"), 11);
    }
    // Tool movements carry a time of day, so the bounds are tested to the second: 05/31 23:59:59
    // still belongs to the closed period, 06/01 00:00:00 is counted, 06/15 23:00:00 falls within
    // the report date and 06/16 00:00:01 after it. 维修 is a kind that must not reach any column.
    const char* const tools[][2] = {{"借出", "2024/05/31 23:59:59"}, {"借出", "2024/06/01 00:00:00"},
                                    {"领用", "2024/06/10 10:00:00"}, {"还入", "2024/06/15 23:00:00"},
                                    {"报废", "2024/06/12 08:00:00"}, {"维修", "2024/06/12 08:00:00"},
                                    {"报废", "2024/06/16 00:00:01"}};
    for (const auto& t : tools) tool(QStringLiteral("A1"), QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), 2);
    // Gives the first goods of each class a balance of 100 and the second 42.125, so a mix-up of
    // rows shows. The third has no earlier closing, and its 上月结存 must come out empty.
    for (const monthly::ClassSettings* s : {&monthly::auxiliary(), &monthly::raw(), &monthly::finished()}) {
      const QString a = s->closingTable == QLatin1String("FuliaoJS") ? QStringLiteral("A1")
                        : s->closingTable == QLatin1String("FyclJS") ? QStringLiteral("R1") : QStringLiteral("P1");
      closingRow(s->closingTable, a, QStringLiteral("2024/05/31"), 100);
      closingRow(s->closingTable, a.left(1) + QStringLiteral("2"), QStringLiteral("2024/05/31"), 42.125);
    }
  }

  // The expected movement columns of one goods, summed source by source.
  QStringList expected(const monthly::ClassSettings& s, const QString& code, const QString& from) {
    // The end bound is text in the clock's own date format, since the sources hold dates as text.
    const QString to = Clock::dateText(Today);
    const QString cls = QStringLiteral(" and 货品属性 = '%1'").arg(s.attribute);
    // After a closing every class filters lines by their own 货品属性. Without one only finished
    // products do. So the line of 11 stored under 半成品 appears in the receipts of A2 and R2 when
    // nothing was closed, but never in those of P2.
    const QString bounded = from.isNull() ? (s.finished ? cls : QString()) : cls;
    // Finished products count receipts and issues of materials without a process only; the other
    // classes take them with any process.
    const QString noProcess = s.finished ? QStringLiteral(" and 加工工序 = ''") : QString();
    // Decides the class by the goods' entry in kuchun instead of by the line. It is applied to
    // XKXSb and XStuihuo, whose lines are stored as 库存商品.
    const QString byGoods = from.isNull() && !s.finished
                                ? QString()
                                : QStringLiteral(" and 货品编码 in (select 货品编码 from kuchun where 货品属性 = '%1')").arg(s.attribute);
    const QString d = QStringLiteral("日期");
    // Line counts behind the three results: index 1 for receipts, 2 for issues, 3 for losses. Each
    // sum below needs a count with the same filter, or a cell could be expected blank although it
    // has lines.
    int n[4] = {0, 0, 0, 0};
    double in = sum(QStringLiteral("Csouhuo"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, bounded) -
                sum(QStringLiteral("Ctuihuo"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, bounded) +
                sum(QStringLiteral("cpjc"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, bounded + noProcess);
    // Returns to suppliers lower the sum but raise the count, because a return alone is also a
    // movement and must show a figure.
    n[1] = count(QStringLiteral("Csouhuo"), QStringLiteral("货品编码"), d, code, from, to, bounded) +
           count(QStringLiteral("Ctuihuo"), QStringLiteral("货品编码"), d, code, from, to, bounded) +
           count(QStringLiteral("cpjc"), QStringLiteral("货品编码"), d, code, from, to, bounded + noProcess);
    double out = sum(QStringLiteral("Clinliao"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, bounded + noProcess) -
                 sum(QStringLiteral("Ctuiliao"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, bounded + noProcess);
    n[2] = count(QStringLiteral("Clinliao"), QStringLiteral("货品编码"), d, code, from, to, bounded + noProcess) +
           count(QStringLiteral("Ctuiliao"), QStringLiteral("货品编码"), d, code, from, to, bounded + noProcess);
    double loss = sum(QStringLiteral("Kcpd"), QStringLiteral("货品编码"), QStringLiteral("盈亏数量"), d, code, from, to, bounded);
    n[3] = count(QStringLiteral("Kcpd"), QStringLiteral("货品编码"), d, code, from, to, bounded);
    // Completions keep the upper bound even without a closing, since an empty start is passed
    // instead of a null one. Of the four days with 8 each, 05/31, 06/01 and 06/15 then count,
    // giving 24, while the unbounded sources also include 06/16.
    if (s.finished) {
      in += sum(QStringLiteral("scwgb"), QStringLiteral("产品编码"), QStringLiteral("数量"), QStringLiteral("开单日期"), code,
                from.isNull() ? QStringLiteral("") : from, to, cls);
      n[1] += count(QStringLiteral("scwgb"), QStringLiteral("产品编码"), QStringLiteral("开单日期"), code,
                    from.isNull() ? QStringLiteral("") : from, to, cls);
      out += sum(QStringLiteral("xskd"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, bounded) +
             sum(QStringLiteral("XKXSb"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, byGoods) -
             sum(QStringLiteral("XStuihuo"), QStringLiteral("货品编码"), QStringLiteral("数量"), d, code, from, to, byGoods);
      n[2] += count(QStringLiteral("xskd"), QStringLiteral("货品编码"), d, code, from, to, bounded) +
              count(QStringLiteral("XKXSb"), QStringLiteral("货品编码"), d, code, from, to, byGoods) +
              count(QStringLiteral("XStuihuo"), QStringLiteral("货品编码"), d, code, from, to, byGoods);
    }
    if (s.tools) {
      const QString t = QStringLiteral("时间");
      // The stamps carry a time, so both bounds move to the last second of their day. Comparing
      // with the bare date would count 05/31 23:59:59 again and lose everything on the report date
      // itself. A null start stays null and leaves the stamps unbounded.
      const QString f = from.isNull() ? QString() : from + QStringLiteral(" 23:59:59"), e = to + QStringLiteral(" 23:59:59");
      const auto kind = [](const char* k) { return QStringLiteral(" and 属性 = '%1'").arg(QString::fromUtf8(k)); };
      in += sum(QStringLiteral("GgMX_M"), QStringLiteral("货品编码"), QStringLiteral("数量"), t, code, f, e, kind("还入"));
      n[1] += count(QStringLiteral("GgMX_M"), QStringLiteral("货品编码"), t, code, f, e, kind("还入"));
      // Lending out and handing over for use both reduce the stock, so the two kinds share the
      // issue column.
      for (const char* k : {"借出", "领用"}) {
        out += sum(QStringLiteral("GgMX_M"), QStringLiteral("货品编码"), QStringLiteral("数量"), t, code, f, e, kind(k));
        n[2] += count(QStringLiteral("GgMX_M"), QStringLiteral("货品编码"), t, code, f, e, kind(k));
      }
      // Scrapped tools are added with a positive sign to the same column as the signed stocktake
      // differences. For A1 after the closing that is -3 + 2 = -1.
      loss += sum(QStringLiteral("GgMX_M"), QStringLiteral("货品编码"), QStringLiteral("数量"), t, code, f, e, kind("报废"));
      n[3] += count(QStringLiteral("GgMX_M"), QStringLiteral("货品编码"), t, code, f, e, kind("报废"));
    }
    // No lines gives an empty cell; lines that add up to zero still give a formatted figure.
    const auto shown = [](int lines, double v) { return lines ? fmt::quantity(v) : QString(); };
    return {shown(n[1], in), shown(n[2], out), shown(n[3], loss)};
  }

private slots:
  // Fixing the clock keeps the results independent of the day the tests run. Every report date
  // passed to a rebuild agrees with the clock; tests that move on to July set both.
  void init() {
    dbs = std::make_unique<testing::TestDatabases>();
    Clock::setFixed(QDateTime(Today, QTime(9, 0)));
  }
  // Runs after a failed test as well. Armed faults and the fixed clock are static, so without this
  // reset they would reach into the next test.
  void cleanup() {
    db::Connection::disarmFaults();
    Clock::setFixed({});
    dbs.reset();
  }

  // Each class's table equals the direct sums of its sources, with and without an earlier closing.
  void classTable_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("closed");
    for (bool closed : {true, false}) {
      const char* tag = closed ? "after a closing" : "no closing";
      QTest::addRow("auxiliary, %s", tag) << 0 << closed;
      QTest::addRow("raw, %s", tag) << 1 << closed;
      QTest::addRow("finished, %s", tag) << 2 << closed;
    }
  }
  void classTable() {
    QFETCH(int, which);
    QFETCH(bool, closed);
    const monthly::ClassSettings& s = which == 0 ? monthly::auxiliary() : which == 1 ? monthly::raw() : monthly::finished();
    everySource();
    // Removing the closings of this class turns the same fixture into the case of a first month:
    // no start date, no previous balances.
    if (!closed) biz().execute(QStringLiteral("delete from %1").arg(s.closingTable));
    QList<double> steps;
    // The result is the date of the closing the table builds on, or an empty string without one.
    // The callback collects the progress steps, which must never go back and must end at exactly
    // 1.0.
    const QString last = monthly::rebuild(biz(), work(), s, Today, [&](double f) { steps << f; });
    QCOMPARE(last, closed ? QStringLiteral("2024/05/31") : QString());
    QVERIFY(!steps.isEmpty() && steps.last() == 1.0);
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));

    // Rows are matched by position: the table in ID order must equal the goods in code order, with
    // IDs running from 1 without gaps. A goods without movements keeps its row, so both sides have
    // the same size.
    const Table rows = rowsOf(work(), QStringLiteral("select * from %1 order by ID").arg(s.workTable));
    const Table kinds = rowsOf(biz(), QStringLiteral("select 货品编码, 库存数量 from kuchun where 货品属性 = ? order by 货品编码"), {s.attribute});
    QCOMPARE(rows.size(), kinds.size());
    for (int i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      const QString code = kinds[i].value(QStringLiteral("货品编码"));
      QCOMPARE(r.value(QStringLiteral("id")), QString::number(i + 1));
      QCOMPARE(r.value(QStringLiteral("编码")), code);
      // The closing balance is the stock in kuchun, not previous balance plus movements. For P1
      // after the closing the latter would be 100 + 34 - 17.5 - 3 = 113.5, while the table must
      // show 10.5.
      QCOMPARE(r.value(QStringLiteral("期末结存")).toDouble(), kinds[i].value(QStringLiteral("库存数量")).toDouble());
      const QString previous = !closed ? QString() : code.endsWith(QLatin1Char('1')) ? QStringLiteral("100")
                                                 : code.endsWith(QLatin1Char('2')) ? QStringLiteral("42.125") : QString();
      QCOMPARE(r.value(QStringLiteral("上月结存")), previous);
      const QStringList want = expected(s, code, closed ? QStringLiteral("2024/05/31") : QString());
      // Compares the cells as text, so a blank and a zero differ. The class settings supply the
      // column names, which differ between the classes.
      QCOMPARE((QStringList{r.value(s.inColumn.toLower()), r.value(s.outColumn.toLower()), r.value(QStringLiteral("本月损溢"))}), want);
    }
    // The fixture reaches every kind of movement of the class's first goods.
    QVERIFY(!rows.first().value(s.inColumn.toLower()).isEmpty());
    // These checks guard the comparison above against passing on cells that are blank on both
    // sides.
    QVERIFY(!rows.first().value(s.outColumn.toLower()).isEmpty());
    QVERIFY(rows.last().value(s.inColumn.toLower()).isEmpty());   // no movement: empty, not 0
  }

  // Hand-checked figures for the finished products after the closing: the closing day out, today
  // in; returns negated, cash sales by the goods' class, process lines left out, completions in.
  void finishedByHand() {
    // The figures are written out here because expected() repeats the rules of the summary: a
    // mistake made in both places would go unnoticed in classTable.
    everySource();
    monthly::rebuild(biz(), work(), monthly::finished(), Today);
    const Table rows = rowsOf(work(), QStringLiteral("select * from FccpJS_T where 编码 = 'P1'"));
    QCOMPARE(rows.size(), 1);
    // Two days in the period (06/01, 06/15): in 2 × (7 − 2 + 4 + 8), out 2 × (3 + 1.25 − 0.5 + 6 − 1).
    QCOMPARE(rows[0].value(QStringLiteral("本月收入")), QStringLiteral("34"));
    QCOMPARE(rows[0].value(QStringLiteral("本月付出")), QStringLiteral("17.5"));
    // Two stocktakes of -1.5 fall in the period, on 06/01 and 06/15; the ones on the closing day
    // and on 06/16 stay out.
    QCOMPARE(rows[0].value(QStringLiteral("本月损溢")), QStringLiteral("-3"));
    // Auxiliary tools: 借出 06/01 and 领用 06/10 out, 还入 today in, 报废 06/12 a loss; not 维修.
    monthly::rebuild(biz(), work(), monthly::auxiliary(), Today);
    const Table aux = rowsOf(work(), QStringLiteral("select * from FuliaoJS_T where 编码 = 'A1'"));
    QCOMPARE(aux[0].value(QStringLiteral("本月收入")), QStringLiteral("38"));   // 2 × (7 − 2 + 4 + 9) + 2
    QCOMPARE(aux[0].value(QStringLiteral("本月付出")), QStringLiteral("24"));   // 2 × (6 + 5 − 1) + 2 + 2
    QCOMPARE(aux[0].value(QStringLiteral("本月损溢")), QStringLiteral("-1"));   // 2 × −1.5 + 2
  }

  // The last closing before the month is the one stored last, even when it is dated earlier; a
  // closing of the current month never counts.
  void lastClosingChosen() {
    goods(QStringLiteral("R1"), QStringLiteral("原材料"), 5);
    closingRow(QStringLiteral("FyclJS"), QStringLiteral("R1"), QStringLiteral("2024/05/31"), 31);
    // Stored after the May closing but dated before it, so choosing by date would give 31 and
    // choosing by storing order gives 30. The June row, though stored last of all, is passed over
    // because it lies in the report's own month.
    closingRow(QStringLiteral("FyclJS"), QStringLiteral("R1"), QStringLiteral("2024/04/30"), 30);
    closingRow(QStringLiteral("FyclJS"), QStringLiteral("R1"), QStringLiteral("2024/06/10"), 61);
    QCOMPARE(monthly::rebuild(biz(), work(), monthly::raw(), Today), QStringLiteral("2024/04/30"));
    QCOMPARE(work().scalar(QStringLiteral("select 上月结存 from FyclJS_T")).toString(), QStringLiteral("30"));
  }

  // Rebuilt twice: the same table. Closed twice: one closing with the same rows, and the next
  // month starts from it. Only the month's rows up to the report date are replaced.
  void rebuildAndCloseAgain() {
    everySource();
    const monthly::ClassSettings& s = monthly::raw();
    // R9 has no entry in kuchun, so a rebuild never produces it. Its two rows can only stay or
    // vanish through the delete that a closing performs.
    closingRow(s.closingTable, QStringLiteral("R9"), QStringLiteral("2024/06/20"), 5);   // after the report date
    closingRow(s.closingTable, QStringLiteral("R9"), QStringLiteral("2024/06/01"), 6);   // replaced
    const QString all = QStringLiteral("select * from %1 order by ID").arg(s.workTable);
    monthly::rebuild(biz(), work(), s, Today);
    const Table first = rowsOf(work(), all);
    monthly::rebuild(biz(), work(), s, Today);
    QCOMPARE(rowsOf(work(), all), first);

    // True before this test has closed anything, because the R9 rows above already lie in June.
    QVERIFY(monthly::hasClosing(biz(), s.closingTable, Today));
    // The return value is the number of rows stored. The second call must return the same and not
    // add to the first, which the size check on the stored rows confirms.
    QCOMPARE(monthly::close(biz(), work(), s, Today), int(first.size()));
    QCOMPARE(monthly::close(biz(), work(), s, Today), int(first.size()));
    // ID and 结存日期 are left out: they are the columns a closing may set differently from the work
    // table. All columns listed must match the first rebuild by name.
    const QString month = QStringLiteral("select 编码, 品名规格, 单位, 货品类别, 货品属性, 上月结存, 本月购入, 本月领出, 本月损溢, 期末结存 "
                                         "from FyclJS where 结存日期 = ? order by ID");
    const Table closing = rowsOf(biz(), month, {QStringLiteral("2024/06/15")});
    QCOMPARE(closing.size(), first.size());
    for (int i = 0; i < closing.size(); ++i)
      for (auto it = closing[i].cbegin(); it != closing[i].cend(); ++it)
        QCOMPARE(it.value(), first[i].value(it.key()));
    // The delete covers the month up to the report date: 06/01 is gone, 06/20 is kept, and the two
    // May rows of the fixture are untouched.
    QCOMPARE(biz().scalar(QStringLiteral("select count(*) from FyclJS where 结存日期 = '2024/06/01'")).toInt(), 0);
    QCOMPARE(biz().scalar(QStringLiteral("select count(*) from FyclJS where 结存日期 = '2024/06/20'")).toInt(), 1);
    QCOMPARE(biz().scalar(QStringLiteral("select count(*) from FyclJS where 结存日期 = '2024/05/31'")).toInt(), 2);

    // July starts from the June closing: its 期末结存 is the previous balance.
    Clock::setFixed(QDateTime(QDate(2024, 7, 3), QTime(9, 0)));
    // The 06/20 row of R9 is dated later, yet the June closing of 06/15 is taken because it was
    // stored last, the same rule lastClosingChosen checks.
    QCOMPARE(monthly::rebuild(biz(), work(), s, QDate(2024, 7, 3)), QStringLiteral("2024/06/15"));
    // R2 had a stock of 20.5 in June, which became its 期末结存 and is now its previous balance.
    QCOMPARE(rowsOf(work(), QStringLiteral("select 上月结存 from FyclJS_T where 编码 = 'R2'")).value(0).value(QStringLiteral("上月结存")),
             QStringLiteral("20.5"));
  }

  // A closing that fails after its delete keeps the old closing; an empty table stores nothing.
  void closingFailsWhole() {
    everySource();
    const monthly::ClassSettings& s = monthly::finished();
    monthly::rebuild(biz(), work(), s, Today);
    monthly::close(biz(), work(), s, Today);
    const QString all = QStringLiteral("select * from FccpJS order by ID");
    const Table before = rowsOf(biz(), all);
    // Makes the work table differ from the stored closing. Without this a second closing that went
    // through would store the same figures and could look like one that was rolled back.
    work().execute(QStringLiteral("update FccpJS_T set 期末结存 = 999"));
    // Lets the delete succeed and breaks the first insert, the point where a closing without a
    // transaction would have lost the old rows.
    db::Connection::failMatching(QRegularExpression(QStringLiteral("^insert into FccpJS")));
    QVERIFY_THROWS_EXCEPTION(db::DbError, monthly::close(biz(), work(), s, Today));
    // Proves the exception came from the armed fault and not from some other database error before
    // it.
    QVERIFY(db::Connection::faultFired());
    QCOMPARE(rowsOf(biz(), all), before);

    // With nothing to store, the closing must not delete either: it returns 0 and the earlier
    // closing of the month stays.
    work().execute(QStringLiteral("delete from FccpJS_T"));
    QCOMPARE(monthly::close(biz(), work(), s, Today), 0);
    QCOMPARE(rowsOf(biz(), all), before);
  }

  // A rebuild that meets a database error throws and leaves the balance table empty.
  void rebuildFailureEmpties_data() {
    // Each value is a pattern matched against the statements, chosen to break the rebuild at a
    // different stage: while reading the movements, while writing the balance rows, and while
    // filling in the totals.
    QTest::addColumn<QString>("failing");
    QTest::newRow("movements") << QStringLiteral("union all");
    QTest::newRow("balance rows") << QStringLiteral("^insert into FuliaoJS_T");
    QTest::newRow("totals") << QStringLiteral("^update FuliaoJS_T");
  }
  void rebuildFailureEmpties() {
    QFETCH(QString, failing);
    everySource();
    // A first rebuild that succeeds fills the table, so finding it empty afterwards shows that the
    // failed one cleared it, old rows included.
    monthly::rebuild(biz(), work(), monthly::auxiliary(), Today);
    QVERIFY(work().scalar(QStringLiteral("select count(*) from FuliaoJS_T")).toInt() > 0);
    db::Connection::failMatching(QRegularExpression(failing));
    QVERIFY_THROWS_EXCEPTION(db::DbError, monthly::rebuild(biz(), work(), monthly::auxiliary(), Today));
    QVERIFY(db::Connection::faultFired());
    QCOMPARE(work().scalar(QStringLiteral("select count(*) from FuliaoJS_T")).toInt(), 0);
  }

  // Two workstations closing one month at once leave one closing.
  void twoWorkstationsCloseOnce() {
    everySource();
    const monthly::ClassSettings& s = monthly::auxiliary();
    monthly::rebuild(biz(), work(), s, Today);
    const int rows = work().scalar(QStringLiteral("select count(*) from FuliaoJS_T")).toInt();
    // Stays -1 if the other workstation never gets to close or fails with a database error, so the
    // comparison with the row count catches both.
    int theirs = -1;
    // Both closings use the same report date and the same work rows. The second one runs on its
    // own business connection and opens its own connection to the work database, as a separate
    // workstation would.
    dbs->meanwhileOnAnother([&] { monthly::close(biz(), work(), s, Today); },
                            [&](db::Connection& other) {
                              db::Connection w;
                              if (!w.open(dbs->workTarget, false)) return;
                              try {
                                theirs = monthly::close(other, w, s, Today);
                              } catch (const db::DbError&) {
                              }
                            });
    QCOMPARE(theirs, rows);
    // Had the second closing added its rows instead of replacing the first, the count would be
    // twice the rows of the table.
    QCOMPARE(biz().scalar(QStringLiteral("select count(*) from FuliaoJS where 结存日期 >= '2024/06-01'")).toInt(), rows);
  }

  // The outsourcing summary per processor and goods against direct sums, with carried balances.
  void outsourcedSummary() {
    const QString dept = outsourced::department();
    // The sources name the department and person columns differently, so these are passed in. The
    // person is the processor by whom the summary groups, shown there as 加工单位.
    const auto add = [&](const char* table, const char* deptCol, const char* personCol, const QString& d, const QString& who,
                         const QString& code, const QString& date, double qty, const QString& process = QStringLiteral("")) {
      biz().execute(QStringLiteral("insert into %1 (%2, %3, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 日期, 数量, 加工工序) "
                                   "values (?, ?, ?, ?, '类一', '原材料', '个', ?, ?, ?)")
                        .arg(QString::fromUtf8(table), QString::fromUtf8(deptCol), QString::fromUtf8(personCol)),
                    {d, who, code, code + QStringLiteral("名"), date, qty, process});
    };
    // One day before the last closing, two in the period, one after the report date. Only 06/01
    // and 06/15 may count.
    const QString days[] = {QStringLiteral("2024/05/20"), QStringLiteral("2024/06/01"), QStringLiteral("2024/06/15"),
                            QStringLiteral("2024/06/16")};
    for (const QString& day : days) {
      for (const QString& who : {QStringLiteral("张记"), QStringLiteral("李记")}) {
        add("Clinliao", "领料部门", "领料人", dept, who, QStringLiteral("M1"), day, 10, QStringLiteral("电镀"));
        add("Clinliao", "领料部门", "领料人", dept, who, QStringLiteral("M1"), day, 5, QStringLiteral("喷漆"));
        add("Ctuiliao", "退料部门", "退料人", dept, who, QStringLiteral("M1"), day, 1);
        add("cpjc", "部门", "入库人", dept, who, QStringLiteral("M1"), day, 3);
        completion(QStringLiteral("M1"), day, 2, dept, who);
      }
      // The same processor name and goods under another department. If the department were
      // ignored, the issues of 张记 would rise by 200.
      add("Clinliao", "领料部门", "领料人", QStringLiteral("一车间"), QStringLiteral("张记"), QStringLiteral("M1"), day, 100);
    }
    // completion() stores 生产产品, while the other lines of M1 say 原材料. The update gives all lines of
    // the goods the same attribute.
    biz().execute(QStringLiteral("update scwgb set 产品名称 = 'M1名', 货品属性 = '原材料'"));
    // Earlier closings: the latest date before the month is taken, whatever its IDs.
    const auto carried = [&](int id, const QString& who, const QString& code, double balance, const QString& date) {
      biz().execute(QStringLiteral("insert into FwxJS (ID, 加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性, 上月结存, 本月发出, 本月入库, 期末结存, 损溢, 结存日期) "
                                   "values (?, ?, ?, ?, '类一', '个', '原材料', 0, 0, 0, ?, '', ?)"),
                    {id, who, code, code + QStringLiteral("名"), balance, date});
    };
    carried(1, QStringLiteral("张记"), QStringLiteral("M1"), 7.5, QStringLiteral("2024/05/31"));
    carried(2, QStringLiteral("王记"), QStringLiteral("M2"), 4, QStringLiteral("2024/05/31"));
    carried(3, QStringLiteral("赵记"), QStringLiteral("M3"), 0, QStringLiteral("2024/05/31"));
    carried(9, QStringLiteral("张记"), QStringLiteral("M1"), 99, QStringLiteral("2024/04/30"));

    QCOMPARE(outsourced::rebuild(biz(), work(), Today), QStringLiteral("2024/05/31"));
    const Table rows = rowsOf(work(), QStringLiteral("select * from FwxJS_T order by ID"));
    QCOMPARE(rows.size(), 3);   // 李记 M1, 王记 M2, 张记 M1; 赵记's zero balance is not carried
    // Adds up one source for one processor with the bounds written out: after the closing of
    // 05/31, up to and including 06/15.
    const auto direct = [&](const QString& who, const QString& table, const QString& personCol, const QString& deptCol,
                            const QString& codeCol, const QString& dateCol) {
      return biz()
          .scalar(QStringLiteral("select coalesce(sum(数量), 0) from %1 where %2 = ? and %3 = ? and %4 = 'M1' and %5 > '2024/05/31' and %5 <= '2024/06/15'")
                      .arg(table, personCol, deptCol, codeCol, dateCol),
                  {who, dept})
          .toDouble();
    };
    for (const Row& r : rows) {
      const QString who = r.value(QStringLiteral("加工单位"));
      // 王记 has a carried balance but no lines in the period: the row must still appear, with a
      // blank issue cell and the 4 carried through unchanged.
      if (who == QStringLiteral("王记")) {
        QCOMPARE(r.value(QStringLiteral("上月结存")), QStringLiteral("4"));
        QCOMPARE(r.value(QStringLiteral("本月发出")), QString());
        QCOMPARE(r.value(QStringLiteral("期末结存")), QStringLiteral("4"));
        continue;
      }
      // Per processor this gives 2 × (10 + 5 - 1) = 28, with issues for both processes in one sum.
      const double out = direct(who, QStringLiteral("Clinliao"), QStringLiteral("领料人"), QStringLiteral("领料部门"), QStringLiteral("货品编码"), QStringLiteral("日期")) -
                         direct(who, QStringLiteral("Ctuiliao"), QStringLiteral("退料人"), QStringLiteral("退料部门"), QStringLiteral("货品编码"), QStringLiteral("日期"));
      // Receipts and completions both bring goods back: 2 × (3 + 2) = 10.
      const double in = direct(who, QStringLiteral("cpjc"), QStringLiteral("入库人"), QStringLiteral("部门"), QStringLiteral("货品编码"), QStringLiteral("日期")) +
                        direct(who, QStringLiteral("scwgb"), QStringLiteral("完工人"), QStringLiteral("部门"), QStringLiteral("产品编码"), QStringLiteral("开单日期"));
      const double prev = who == QStringLiteral("张记") ? 7.5 : 0;
      QCOMPARE(r.value(QStringLiteral("上月结存")), fmt::quantity(prev));
      QCOMPARE(r.value(QStringLiteral("本月发出")), fmt::quantity(out));
      QCOMPARE(r.value(QStringLiteral("本月入库")), fmt::quantity(in));
      // Issued goods raise what the processor holds and returned work lowers it. 张记 ends at 7.5 +
      // 28 - 10 = 25.5, 李记 at 18.
      QCOMPARE(r.value(QStringLiteral("期末结存")), fmt::quantity(prev + out - in));
      QCOMPARE(r.value(QStringLiteral("结存日期")), QStringLiteral("2024/06/15"));
    }
    // The detail lines: the carried rows first, then each source's lines of the period.
    QCOMPARE(work().scalar(QStringLiteral("select count(*) from Fwx_TT")).toInt(), 2 + 2 * 2 * 5);
    QCOMPARE(work().scalar(QStringLiteral("select max(ID) from Fwx_TT")).toInt(), 22);

    // A loss recomputes 期末结存 from the sums, a second one replaces the first; text is refused.
    const int id = rows.last().value(QStringLiteral("id")).toInt();
    const QString shown = QStringLiteral("select 损溢, 期末结存 from FwxJS_T where ID = ?");
    // Refused input returns false and changes nothing; a number with blanks around it is accepted.
    // The empty string at the end is refused too, so the 1.5 must survive it.
    QVERIFY(!outsourced::setLoss(work(), id, QStringLiteral("abc")));
    QVERIFY(outsourced::setLoss(work(), id, QStringLiteral(" 2 ")));
    QVERIFY(outsourced::setLoss(work(), id, QStringLiteral("1.5")));
    QVERIFY(!outsourced::setLoss(work(), id, QString()));
    const Row after = rowsOf(work(), shown, {id}).value(0);
    QCOMPARE(after.value(QStringLiteral("损溢")), QStringLiteral("1.5"));
    // The balance drops by 1.5 from the original, not by 2 + 1.5, since each loss is computed from
    // the sums and not from the balance shown.
    QCOMPARE(after.value(QStringLiteral("期末结存")),
             fmt::quantity(fmt::toNumber(rows.last().value(QStringLiteral("期末结存"))) - 1.5));

    // Closed twice: one closing numbered 1..n with numbers as numbers; the next month carries it.
    QCOMPARE(outsourced::close(biz(), work(), Today), 3);
    QCOMPARE(outsourced::close(biz(), work(), Today), 3);
    QCOMPARE(biz().scalar(QStringLiteral("select count(*) from FwxJS where 结存日期 = '2024/06/15'")).toInt(), 3);
    // Numbering starts at 1 for this closing although earlier closings already use IDs 1, 2, 3 and
    // 9. An ID therefore identifies a row only together with its 结存日期.
    QCOMPARE(biz().scalar(QStringLiteral("select max(ID) from FwxJS where 结存日期 = '2024/06/15'")).toInt(), 3);
    QCOMPARE(biz().scalar(QStringLiteral("select 损溢 from FwxJS where 结存日期 = '2024/06/15' and 损溢 <> ''")).toString(),
             QStringLiteral("1.5"));
    Clock::setFixed(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
    QCOMPARE(outsourced::rebuild(biz(), work(), QDate(2024, 7, 1)), QStringLiteral("2024/06/15"));
    // The carried rows must bring over the whole June balance: 25.5 + 18 + 4 less the loss of 1.5,
    // which is 46.
    QCOMPARE(work().scalar(QStringLiteral("select sum(上月结存) from Fwx_TT")).toDouble(),
             biz().scalar(QStringLiteral("select sum(期末结存) from FwxJS where 结存日期 = '2024/06/15'")).toDouble());
  }

  // A build without lines leaves both tables empty, so its closing stores nothing.
  void outsourcedWithoutLines() {
    // A row left from an earlier build. If the rebuild returned early without clearing the table,
    // the closing below would store it as this month's balance.
    work().execute(QStringLiteral("insert into FwxJS_T (ID, 加工单位, 上月结存, 期末结存) values (1, '旧', '1', '1')"));
    QCOMPARE(outsourced::rebuild(biz(), work(), Today), QString());
    QCOMPARE(work().scalar(QStringLiteral("select count(*) from FwxJS_T")).toInt(), 0);
    QCOMPARE(outsourced::close(biz(), work(), Today), 0);
    QCOMPARE(biz().scalar(QStringLiteral("select count(*) from FwxJS")).toInt(), 0);
  }
};

QTEST_MAIN(MonthlySummaryTest)

}  // namespace monthly_summary_test

#include "MonthlySummaryTest.moc"
