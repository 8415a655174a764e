// LORVAN_DB_TEST
// The production reports: the completion and plan summaries against direct SQL sums, the completion
// detail's filters as a table of row kinds, the plan detail's subtotals and total, the frame
// (buttons, 单据, print, export) and a build failing part-way.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/NumberFormat.h"
#include "core/Session.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "purchasing/LedgerFixture.h"
#include "reports/ProductionLines.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"

namespace production_reports_test {

using ledgerfixture::rows;

namespace {

// A row's text is UTF-8 source text that seed converts. A nullptr code or department is stored as
// NULL while "" is stored as an empty string, and the reports treat the two differently, so keep
// that distinction when adding rows. Name and unit have no NULL case.
struct Completion {
  const char* department;   // nullptr: NULL
  const char* code;
  const char* name;
  const char* unit;
  double quantity;
  const char* date;
};

// May 2024: one code under two units and in small letters, a line without a department (first,
// under no department line), a name beginning "部门", an empty name, a NULL code, one line before May.
const Completion kCompletions[] = {
    {"装配", "P1", "电机", "台", 5, "2024/05/01"},    {"装配", "P1", "电机", "台", 3, "2024/05/31"},
    {"装配", "p1", "小电机", "台", 2, "2024/05/10"},  {"", "P2", "风扇", "个", 1.5, "2024/05/05"},
    {"机加", "P1", "电机", "套", 4, "2024/05/06"},    {"机加", "P3", "部门件", "个", 7, "2024/05/07"},
    {"机加", "P4", "", "个", 1, "2024/05/08"},        {"机加", nullptr, "无码件", "个", 2, "2024/05/09"},
    {"装配", "P1", "电机", "台", 100, "2024/04/30"},
};

// One ScJH line. An amount of std::nullopt is stored as NULL, which the plan detail shows as an
// empty cell but counts as zero in the subtotal.
struct Plan {
  const char* date;
  const char* number;
  const char* code;
  const char* name;
  const char* unit;
  double quantity;
  std::optional<double> amount;
};

// The order and amounts matter. The two lines of 0.004 each round to 0.00, yet together with 25
// they sum to 25.008, so rounding per line gives 25.00 and rounding the sum gives 25.01. The two
// numbers of 05/15 are listed backwards to prove that the detail sorts them. "a1" checks case, "套"
// splits A1 by unit, and the April line must stay out of every May result.
const Plan kPlans[] = {
    {"2024/05/01", "SJ-2024/05/01-0001", "A1", "齿轮", "个", 10, 25},
    {"2024/05/01", "SJ-2024/05/01-0002", "a1", "小齿轮", "个", 3, 0.004},
    {"2024/05/01", "SJ-2024/05/01-0002", "A2", "轴", "根", 4, 0.004},
    {"2024/05/15", "SJ-2024/05/15-0002", "A1", "齿轮", "个", 2, -5},
    {"2024/05/15", "SJ-2024/05/15-0001", "A1", "齿轮", "个", 100, 1234.5},
    {"2024/05/31", "SJ-2024/05/31-0001", "A1", "齿轮", "套", 1, std::nullopt},
    {"2024/04/30", "SJ-2024/04/30-0001", "A1", "齿轮", "个", 9, 9},
};

// Fixes the clock at 31 May 2024 before any form opens; the form tests expect May rows without
// setting a period first. It only inserts, so the expected sums hold only if both tables are empty
// when it runs.
void seed(db::Connection& c) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
  int n = 0;
  for (const Completion& l : kCompletions)
    c.execute("insert into scwgb (部门, 入库仓, 产品编码, 产品名称, 单位, 数量, 开单日期, 单号, 生产批次) values (?, '成品仓', ?, ?, ?, ?, ?, ?, ?)",
              {l.department ? QVariant(QString::fromUtf8(l.department)) : QVariant(QMetaType(QMetaType::QString)),
               l.code ? QVariant(QString::fromLatin1(l.code)) : QVariant(QMetaType(QMetaType::QString)), QString::fromUtf8(l.name),
               QString::fromUtf8(l.unit), l.quantity, QString::fromLatin1(l.date),
               QStringLiteral("WG-%1-%2").arg(QString::fromLatin1(l.date)).arg(++n, 4, 10, QChar('0')), QStringLiteral("B%1").arg(n)});
  // The counter starts again for the plans. For completions it feeds both the document number and
  // the batch, so the fourth row becomes WG-2024/05/05-0004 with batch B4, and the expected rows
  // below depend on the position in the array.
  n = 0;
  for (const Plan& p : kPlans)
    c.execute("insert into ScJH (开单日期, 单号, 生产批次, 产品编码, 产品名称, 单位, 参考单价, 生产计划数量, 参考金额) values (?, ?, ?, ?, ?, ?, 2, ?, ?)",
              {QString::fromLatin1(p.date), QString::fromLatin1(p.number), QStringLiteral("B%1").arg(++n), QString::fromLatin1(p.code),
               QString::fromUtf8(p.name), QString::fromUtf8(p.unit), p.quantity,
               p.amount ? QVariant(*p.amount) : QVariant(QMetaType(QMetaType::Double))});
}

// Both ends count: lines dated 05/01 and 05/31 belong to the period.
const productionlines::Period kMay{QDate(2024, 5, 1), QDate(2024, 5, 31)};

}  // namespace

// Tests work at two levels. Some call the productionlines build functions directly and read the
// work table with rows(); others open the form through Forms::show, press its buttons and also
// read the grid, the printed text or the exported file. Expected values in both come from
// kCompletions and kPlans, so a changed seed row touches many tests.
class ProductionReportsTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  // Gives the grid's text as displayed, where rows() gives what the work table holds: a price
  // stored as 2 is shown as 2.00.
  static QStringList shown(const ReportWindow* f) { return testing::shownRows(f); }
  // The sums per product straight from the lines, each "code|name|unit|sum" in plain numbers.
  QStringList directSums(const QString& table, const QString& column) {
    // Grouping and order must match the reports' own, since callers compare position by position.
    // NULL codes are turned into "" and so sort first, and capital codes are expected before small
    // ones: P4 comes before p1. Period ends compare as text, which works because dates are stored
    // as yyyy/MM/dd.
    QStringList out;
    QSqlQuery q = dbs->business.select(QStringLiteral("select coalesce(产品编码, ''), 产品名称, 单位, sum(%1) from %2 "
                                                      "where 开单日期 >= '2024/05/01' and 开单日期 <= '2024/05/31' "
                                                      "group by 产品编码, 产品名称, 单位 order by coalesce(产品编码, ''), coalesce(产品名称, ''), coalesce(单位, '')")
                                           .arg(column, table));
    while (q.next())
      out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), QString::number(q.value(3).toDouble())}.join('|');
    return out;
  }

private slots:
  // QtTest calls this before each test function and again before each data row, so the seeding is
  // repeated every time. Exports go to the temporary folder, which is deleted together with the
  // test object.
  void init() {
    startForms();
    seed(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  void completionSummary() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Cpwghzbb"));
    QVERIFY(f);
    QCOMPARE(status::text(), "完成");
    // Columns are code, name, unit, sum and ID. P1 in 台 is 5 + 3 = 8, without the 100 of April; P1
    // in 套 stays a row of its own, and so does p1. The NULL code reads as an empty string and
    // comes first.
    const QStringList expected{"|无码件|个|2|1", "P1|电机|台|8|2", "P1|电机|套|4|3", "P2|风扇|个|1.5|4",
                               "P3|部门件|个|7|5", "P4||个|1|6",    "p1|小电机|台|2|7"};
    QCOMPARE(rows(dbs->work, "select 产品编码, 产品名称, 单位, 生产数量, ID from scwghz order by ID"), expected);
    QStringList built;
    // Drops the ID, which the direct sums do not have.
    for (const QString& r : expected) built << r.section('|', 0, 3);
    QCOMPARE(built, directSums("scwgb", "数量"));
    // The summary leaves tim1 NULL in every row, unlike the detail tables, which carry the period
    // text there.
    QCOMPARE(rows(dbs->work, "select count(*) from scwghz where tim1 is not null"), QStringList({"0"}));
    QCOMPARE(f->grid()->model()->headerData(3, Qt::Horizontal).toString(), "生产数量");

    // 明细表 and the double-click do nothing.
    testing::click(f, "Command2");
    emit f->grid()->doubleClicked(f->grid()->model()->index(1, 0));
    QCOMPARE(Forms::find("Cpwgminxi"), nullptr);

    testing::click(f, "Command5");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, "产品完工汇总表");
    // The sheet has the title in row 1, the period in row 2, headings in row 3 and data from row
    // 4. D5 is therefore the second product, P1 in 台 with 8, and a missing E3 shows that the ID
    // column is not exported.
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("D3").value, "生产数量");
    QVERIFY(!cells.contains("E3"));
    QCOMPARE(cells.value("D5").value.toDouble(), 8.0);
    // The quantity has to be a numeric cell, not text that merely looks like a number.
    QVERIFY(cells.value("D5").number);
  }

  void summaryFilters_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("kept");
    // A code filter is case-sensitive and drops the NULL code. P4 stays although its name is
    // empty, whereas the completion detail leaves that line out.
    QTest::newRow("capital P") << "P" << "" << QStringList({"P1|电机|台", "P1|电机|套", "P2|风扇|个", "P3|部门件|个", "P4||个"});
    QTest::newRow("small p") << "p" << "" << QStringList({"p1|小电机|台"});
    // The name filter matches anywhere in the name, so 电机 also finds 小电机.
    QTest::newRow("name") << "" << "电机" << QStringList({"P1|电机|台", "P1|电机|套", "p1|小电机|台"});
    QTest::newRow("both, the name fails") << "P1" << "小" << QStringList();
    QTest::newRow("both") << "p1" << "小" << QStringList({"p1|小电机|台"});
    // A blank is not trimmed away: it is searched for literally, and no seeded code contains one.
    QTest::newRow("blanks only") << " " << "" << QStringList();
  }
  void summaryFilters() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, kept);
    productionlines::buildCompletionSummary(dbs->business, dbs->work, kMay, {code, name});
    QCOMPARE(rows(dbs->work, "select 产品编码, 产品名称, 单位 from scwghz order by ID"), kept);
    // IDs are given after filtering and run from 1 without gaps, so the highest equals the row
    // count. With no rows max(ID) is NULL, which reads as "".
    QCOMPARE(rows(dbs->work, "select max(ID) from scwghz"), QStringList({kept.isEmpty() ? "" : QString::number(kept.size())}));
  }

  void periodEnds_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("completed");   // scwghz, codes
    QTest::addColumn<QString>("planned");     // scjh_hz, codes and the total
    // The total is rounded from the unrounded sum: 25 + 0.004 + 0.004 = 25.008 gives 25.01,
    // although the three rows show 25.00, 0.00 and 0.00.
    QTest::newRow("the first day") << QDate(2024, 5, 1) << QDate(2024, 5, 1) << "P1" << "A1,A2,a1,  总  　计:25.01";
    QTest::newRow("the last day") << QDate(2024, 5, 31) << QDate(2024, 5, 31) << "P1" << "A1,  总  　计:0.00";
    // A reversed period is no error. The completion summary is empty, while the plan summary still
    // writes its total row of 0.00.
    QTest::newRow("start after end") << QDate(2024, 5, 31) << QDate(2024, 5, 1) << "" << "  总  　计:0.00";
  }
  void periodEnds() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, completed);
    QFETCH(QString, planned);
    productionlines::buildCompletionSummary(dbs->business, dbs->work, {from, to}, {});
    productionlines::buildPlanSummary(dbs->business, dbs->work, {from, to});
    QCOMPARE(rows(dbs->work, "select 产品编码 from scwghz order by ID").join(','), completed);
    const QStringList plan = rows(dbs->work, "select 产品编码, 参考总金额 from scjh_hz order by ID");
    QStringList codes;
    for (const QString& r : plan) codes << r.section('|', 0, 0);
    // Joins the codes with commas and adds the last row's amount after a colon. The total row's
    // label sits in the code column, so it appears as the last code.
    QCOMPARE(codes.join(',') + ':' + plan.last().section('|', 1), planned);
  }

  // 18.106's rules as one table of row kinds under code and name filters, by the IDs kept: 1 the
  // line without a department, 2 and 8 separators, 3 and 9 department lines, 5 "部门件", 6 the
  // empty name, 7 the NULL code, 11 the small-letter code.
  void completionDetail_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("kept");
    const QDate may(2024, 5, 1), june(2024, 6, 1);
    // ID 6 is missing even without a filter, because a line with an empty name is never kept. IDs
    // are given before filtering, so gaps remain, unlike in the summary.
    QTest::newRow("no filter") << "" << "" << may << "1,2,3,4,5,7,8,9,10,11,12";
    QTest::newRow("capital P") << "P" << "" << may << "1,2,3,4,5,7,8,9,10,12";
    // Rows without a code, 3, 7 and 9, pass any code filter, and so do the separators 2 and 8. Row
    // 5 stays although P3 has no small p: its name begins with 部门, like a department line's.
    QTest::newRow("small p") << "p" << "" << may << "2,3,5,7,8,9,11";
    // Here row 7 goes, since its NULL code does not help against a name filter, and row 1 goes
    // with it. Separators stay through their NULL name.
    QTest::newRow("name") << "" << "电机" << may << "2,3,4,5,8,9,10,11,12";
    QTest::newRow("both") << "p" << "电机" << may << "2,3,5,8,9,11";
    QTest::newRow("blanks only") << " " << "" << may << "2,3,5,7,8,9";
    // An empty period gives a single placeholder row with ID -9 and the name "  空". The filters
    // apply to it too: a code filter leaves it, a name filter removes it unless the name contains
    // the searched text, as the last two rows show.
    QTest::newRow("empty period") << "" << "" << june << "-9";
    QTest::newRow("empty period, code") << "X" << "" << june << "-9";
    QTest::newRow("empty period, name") << "" << "X" << june << "";
    QTest::newRow("empty period, name in 空") << "" << "空" << june << "-9";
  }
  void completionDetail() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QDate, from);
    QFETCH(QString, kept);
    // Adding 30 days to 1 May gives 31 May, the whole month; from 1 June it reaches 1 July, where
    // nothing is seeded.
    productionlines::buildCompletionDetail(dbs->business, dbs->work, {from, from.addDays(30)}, {code, name});
    QCOMPARE(rows(dbs->work, "select ID from scwg_temp order by ID").join(','), kept);
    // Only the "no filter" row gets in here; a filter of one blank is not empty.
    if (code.isEmpty() && name.isEmpty() && from.month() == 5) {
      const QString tim1 = "2024/05/01  到  2024/05/31";
      QCOMPARE(rows(dbs->work, "select * from scwg_temp where ID <= 4 order by ID"),
               QStringList({"P2|风扇|2024/05/05|成品仓|B4|个|1.5|1|" + tim1 + "|WG-2024/05/05-0004", " |||||||2|" + tim1 + "|",
                            "|部门：机加||||||3|" + tim1 + "|", "P1|电机|2024/05/06|成品仓|B5|套|4|4|" + tim1 + "|WG-2024/05/06-0005"}));
      // NULL and "" differ: a separator's name and a department line's code stay NULL.
      QCOMPARE(rows(dbs->work, "select ID from scwg_temp where 产品名称 is null or 产品编码 is null order by ID").join(','), "2,3,7,8,9");
    }
    if (kept == "-9") QCOMPARE(rows(dbs->work, "select 产品名称 from scwg_temp"), QStringList({"  空"}));
  }

  void planDetail() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Scjhminxi"));
    QVERIFY(f);
    // Columns are document number, code, amount and ID, with the text of date, subtotal and total
    // rows moved to the second place. Each date has a heading, its lines by number, a subtotal and
    // a separator, and the grand total closes the list. The NULL amount of 05/31 stays blank, yet
    // its subtotal is 0.00.
    const QStringList may{"|日期：2024/05/01||1",
                          "SJ-2024/05/01-0001|A1|25.00|2",
                          "SJ-2024/05/01-0002|a1|0.00|3",
                          "SJ-2024/05/01-0002|A2|0.00|4",
                          "|  小　　　计|25.00|5",
                          "| ||6",
                          "|日期：2024/05/15||7",
                          "SJ-2024/05/15-0001|A1|1,234.50|8",
                          "SJ-2024/05/15-0002|A1|-5.00|9",
                          "|  小　　　计|1,229.50|10",
                          "| ||11",
                          "|日期：2024/05/31||12",
                          "SJ-2024/05/31-0001|A1||13",
                          "|  小　　　计|0.00|14",
                          "| ||15",
                          "|  合　　　计|1,254.50|16"};
    const auto built = [this] {
      QStringList out;
      for (const QString& r : rows(dbs->work, "select 单号, 产品编码, 参考金额, ID from scjhmx order by ID"))
        out << (r.section('|', 1, 1).isEmpty() ? '|' + r.section('|', 0, 0) + '|' + r.section('|', 2) : r.section('|', 0, 0) + '|' + r.section('|', 1));
      return out;
    };
    QCOMPARE(built(), may);
    // The subtotals against direct SQL over lines rounded to cents, and the total their sum.
    QSqlQuery q = dbs->business.select("select 开单日期, 参考金额 from ScJH where 开单日期 >= '2024/05/01' and 开单日期 <= '2024/05/31' "
                                       "order by 开单日期");
    // Each line is rounded to whole cents before it is added, and integers keep the sum exact. A
    // NULL amount converts to 0. QMap sorts by key, so the values come out in date order.
    QMap<QString, qint64> perDate;
    while (q.next()) perDate[q.value(0).toString()] += qRound64(q.value(1).toDouble() * 100);
    // In cents: 2500 + 0 + 0, then 123450 - 500 = 122950, then 0. Together 125450, the 1,254.50 of
    // the total row; the plan summary shows 1,254.51 for the same lines because it rounds only at
    // the end.
    QCOMPARE(perDate.values(), QList<qint64>({2500, 122950, 0}));
    QCOMPARE(rows(dbs->work, "select 计划数量, 参考单价, tim1 from scjhmx where ID = 8"), QStringList({"100|2|2024/05/01  到  2024/05/31"}));
    // Grid row 7 is ID 8, as rows count from 0.
    QCOMPARE(shown(f).at(7).section('|', 5, 7), "2.00|100|1,234.50");

    // The filter takes effect on Command4. It drops a1, and the IDs are renumbered without a gap,
    // so the total moves from 16 to 15.
    testing::type(f, "Text1", "A");
    testing::click(f, "Command4");
    QCOMPARE(built(), QStringList({"|日期：2024/05/01||1", "SJ-2024/05/01-0001|A1|25.00|2", "SJ-2024/05/01-0002|A2|0.00|3",
                                   "|  小　　　计|25.00|4", "| ||5", "|日期：2024/05/15||6", "SJ-2024/05/15-0001|A1|1,234.50|7",
                                   "SJ-2024/05/15-0002|A1|-5.00|8", "|  小　　　计|1,229.50|9", "| ||10", "|日期：2024/05/31||11",
                                   "SJ-2024/05/31-0001|A1||12", "|  小　　　计|0.00|13", "| ||14", "|  合　　　计|1,254.50|15"}));
    testing::type(f, "Text2", "小");
    testing::click(f, "Command4");
    // When filters remove every line, the total row remains with 0.00. The placeholder with ID -9
    // appears only when the period itself has no lines.
    QCOMPARE(built(), QStringList({"|  合　　　计|0.00|1"}));
    testing::type(f, "Text1", "");
    testing::type(f, "Text2", "");
    f->setPeriod(QDate(2024, 6, 1), QDate(2024, 6, 30));
    testing::click(f, "Command4");
    QCOMPARE(built(), QStringList({"|  空||-9"}));
  }

  void planSummary() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Scjhhz"));
    QVERIFY(f);
    testing::click(f, "Command4");   // twice built: one total row
    // A1 in 个 is 10 + 2 + 100 = 112 pieces and 25 - 5 + 1234.5 = 1,254.50. The total is 1,254.508
    // before rounding, hence one cent more than the rows shown add up to.
    const QStringList expected{"A1|齿轮|个|112|1,254.50", "A1|齿轮|套|1|0.00", "A2|轴|根|4|0.00", "a1|小齿轮|个|3|0.00",
                               "  总  　计||||1,254.51"};
    QStringList grid;
    for (const QString& r : shown(f)) grid << r.section('|', 0, 4);
    QCOMPARE(grid, expected);
    QStringList direct = directSums("ScJH", "生产计划数量");
    QStringList amounts = directSums("ScJH", "参考金额");
    // Runs over the four product groups and so leaves out the total row. Both direct lists use the
    // same grouping and order, which lets one index serve quantity and amount.
    for (int i = 0; i < direct.size(); ++i)
      QCOMPARE(expected.at(i), direct.at(i) + '|' + fmt::moneyShown(fmt::toNumber(amounts.at(i).section('|', 3))));

    // The print holds the grid's rows and the total under the period of the rows shown.
    f->setPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));
    // The period was changed without a rebuild, so the print must still carry the May dates that
    // belong to the rows on screen.
    testing::click(f, "Command1");
    for (const char* part : {"生产计划汇总表", "2024/05/01 至 2024/05/31", "齿轮", "  总  　计", "1,254.51", "计划总数量"})
      QVERIFY2(driver->lastReportText.contains(QString::fromUtf8(part)), part);
    testing::click(f, "Command2");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    // Headings are in row 3 and four products in rows 4 to 7, which puts the total in row 8.
    QCOMPARE(cells.value("A8").value, "  总  　计");
    QCOMPARE(cells.value("E8").value.toDouble(), 1254.51);
    QVERIFY(cells.value("E8").number);
  }

  // Each layout prints the rows shown and is written as a PDF.
  void layoutsAsPdf_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("CpwghzR") << "Cpwghzbb" << QStringList({"产品完工汇总表", "生产数量", "小电机"});
    QTest::newRow("WgmxRR") << "Cpwgminxi" << QStringList({"产品完工明细表", "2024/05/01  到  2024/05/31", "部门：机加"});
    QTest::newRow("JhmxR") << "Scjhminxi" << QStringList({"生产计划明细表", "参考金额", "  合　　　计", "1,254.50"});
    QTest::newRow("JhhzR") << "Scjhhz" << QStringList({"生产计划汇总表", "参考总金额", "1,254.51"});
  }
  void layoutsAsPdf() {
    QFETCH(QString, form);
    QFETCH(QStringList, printed);
    testing::click(Forms::show(form), "Command1");
    for (const QString& part : printed) QVERIFY2(driver->lastReportText.contains(part), qPrintable(part));
    QTextDocument doc;
    doc.setHtml(driver->lastReportHtml);
    const QString path = exports.filePath(form + ".pdf");
    // savePdf reports success with an empty string.
    QCOMPARE(report::savePdf(doc, path), QString());
    QFile pdf(path);
    // A PDF file starts with these four bytes, so this catches an empty or foreign file without
    // reading its content.
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF");
  }

  // "单据" opens the line's document: the completion by its date, the plan by the date in its number;
  // group, separator, subtotal and total rows open nothing.
  void documents_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opened");
    QTest::newRow("a completion line") << "Cpwgminxi" << 0 << "WG|2024/05/05|WG-2024/05/05-0004";
    QTest::newRow("a separator") << "Cpwgminxi" << 1 << "";
    QTest::newRow("a department line") << "Cpwgminxi" << 2 << "";
    QTest::newRow("a plan line") << "Scjhminxi" << 1 << "SJ|2024/05/01|SJ-2024/05/01-0001";
    QTest::newRow("a date line") << "Scjhminxi" << 0 << "";
    QTest::newRow("a subtotal") << "Scjhminxi" << 4 << "";
    QTest::newRow("the total") << "Scjhminxi" << 15 << "";
  }
  void documents() {
    QFETCH(QString, form);
    QFETCH(int, row);
    QFETCH(QString, opened);
    auto* f = qobject_cast<ReportWindow*>(Forms::show(form));
    QStringList calls;
    // Replaces the opening of documents by a recorder, so the test sees prefix, date and number
    // without a document form.
    f->setDocumentOpener([&calls](const QString& prefix, const QDate& date, const QString& number) {
      calls << prefix + '|' + date.toString("yyyy/MM/dd") + '|' + number;
      return nullptr;
    });
    f->grid()->setCurrentIndex(f->grid()->model()->index(row, 1));
    testing::click(f, "Command5");
    emit f->grid()->doubleClicked(f->grid()->currentIndex());
    // The button and the double-click take the same route, so a line is recorded twice and other
    // rows not at all.
    QCOMPARE(calls.join(','), opened.isEmpty() ? QString() : opened + ',' + opened);
  }

  // Through the program's own route, without the document's module the document is only shown.
  void documentsViewOnly_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("document");
    QTest::newRow("completion") << "Cpwgminxi" << 56 << 0 << "SCcpwgD";
    QTest::newRow("plan") << "Scjhminxi" << 60 << 1 << "SenchanJH";
  }
  void documentsViewOnly() {
    QFETCH(QString, form);
    QFETCH(int, module);
    QFETCH(int, row);
    QFETCH(QString, document);
    app::session().modules = {module};   // the report, not the document
    auto* f = qobject_cast<ReportWindow*>(Forms::show(form));
    // The current row decides which document opens, so it is set before the click.
    f->grid()->setCurrentIndex(f->grid()->model()->index(row, 1));
    testing::click(f, "Command5");
    QWidget* doc = Forms::find(document);
    QVERIFY(doc);
    QVERIFY(!testing::control<QPushButton>(doc, "Command5")->isEnabled());
  }

  void failedBuildLeavesTheTable_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("statement");
    // The patterns hit different stages: writing rows, clearing the table, or reading the source
    // lines.
    QTest::newRow("completion summary") << "Cpwghzbb" << "^insert into scwghz";
    QTest::newRow("completion detail") << "Cpwgminxi" << "^insert into scwg_temp";
    QTest::newRow("plan detail") << "Scjhminxi" << "^delete from scjhmx";
    QTest::newRow("plan summary") << "Scjhhz" << "from ScJH where";
  }
  void failedBuildLeavesTheTable() {
    QFETCH(QString, form);
    QFETCH(QString, statement);
    auto* f = qobject_cast<ReportWindow*>(Forms::show(form));
    const QString table = ReportWindow::definitionOf(form).workTable;
    // Opening the form has already built May, and these rows are the state that must survive.
    const QStringList before = rows(dbs->work, QStringLiteral("select * from %1 order by ID").arg(table));
    const QStringList grid = shown(f);
    QVERIFY(!before.isEmpty());
    // One day gives other rows than the whole month, so equal contents afterwards prove that
    // nothing of the failed build stayed in the table or reached the grid.
    f->setPeriod(QDate(2024, 5, 31), QDate(2024, 5, 31));
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(f, "Command4");
    QVERIFY(faultShown("数据汇总失败："));
    QVERIFY(status::text() != "完成");
    QCOMPARE(rows(dbs->work, QStringLiteral("select * from %1 order by ID").arg(table)), before);
    QCOMPARE(shown(f), grid);
  }
};

QTEST_MAIN(ProductionReportsTest)

}  // namespace production_reports_test

#include "ProductionReportsTest.moc"
