// LORVAN_DB_TEST
// The movement reports (requisitions, returns, goods-in, transfers) against direct SQL over one
// fixture: detail rows and total, the lines numbered in the report's order, the summary as a
// GROUP BY with the total last, the filters, the two views with their prints and exports (the
// period of the rows shown on both prints, each line's date and number on the detail's), the
// empty result and a failing build; and the stocktake list in saving order with its signs.
#include <QtTest>

#include <QDateEdit>
#include <QSqlQuery>
#include <QTableView>

#include "core/NumberFormat.h"
#include "core/StatusPanel.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "reports/MovementQuery.h"
#include "support/FormTest.h"
#include "support/PrintedTables.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"

namespace movement_query_test {

namespace {

// One movement report as data: the window's form name, the business table it reads, the two
// columns that lead its order and grouping, and the work table its build fills. The tests paste
// these names into their own SQL, so they must match the schema exactly.
struct Report {
  QString form, table, first, second, work;
};

// The list drives the seeding in init() and the data rows of the two tests that run once per form.
// A report added here is compared with direct SQL without further code, but its titles and filters
// need rows in their own data functions.
const QList<Report>& reports() {
  static const QList<Report> r{{"LLhzB", "Clinliao", "领料部门", "领料人", "LL_hz"},
                               {"TLhzBB", "Ctuiliao", "退料部门", "退料人", "TL_hz"},
                               {"CPjchzb", "CPjc", "部门", "入库人", "JC_hz"},
                               {"DbmxB", "Cdiaobo", "调出仓", "调入仓", "DB_hz"}};
  return r;
}

// An unknown form gives a Report of empty strings. SQL made from it has no table or column names,
// so a misspelt form shows up later as a failing statement.
Report reportOf(const QString& form) {
  for (const Report& r : reports())
    if (r.form == form) return r;
  return {};
}

// The lines of the print's line table (its first table of three columns or more), headings first;
// a row with an empty first cell (the total) is left out.
QList<QStringList> printedLines(const QString& html) {
  for (const QList<QStringList>& table : testing::printedTables(html)) {
    // The empty test has to stand first, because first() may not be called on an empty list.
    // Tables of one or two columns are passed over.
    if (table.isEmpty() || table.first().size() < 3) continue;
    QList<QStringList> rows{table.first()};
    for (qsizetype r = 1; r < table.size(); ++r)
      if (!table.at(r).first().isEmpty()) rows << table.at(r);
    return rows;
  }
  return {};
}

}  // namespace

// Each test function starts from init(), which seeds the four source tables. The expected rows are
// then selected from dbs->business with plain SQL, while the window's build writes to dbs->work,
// so the two sides share nothing but the seeded lines.
class MovementQueryTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  // Writes one source line. Table and column names cannot be bound, so they go in through arg(),
  // while the values are bound and a quote as in O'Ring needs no escaping. Dates are text in
  // year/month/day order with leading zeros, which makes comparing them as text the same as
  // comparing them as dates.
  void line(const Report& r, const char* first, const char* second, const char* code, const char* name, const char* process,
            const QVariant& quantity, const QVariant& amount, const char* date, const char* number) {
    dbs->business.execute(QStringLiteral("insert into %1 (%2, %3, 货品编码, 品名规格, 加工工序, 单位, 数量, 金额, 日期, 单号, 备注) "
                                         "values (?, ?, ?, ?, ?, '个', ?, ?, ?, ?, 'r')")
                              .arg(r.table, r.first, r.second),
                          {QString::fromUtf8(first), QString::fromUtf8(second), QString::fromUtf8(code), QString::fromUtf8(name),
                           QString::fromUtf8(process), quantity, amount, QString::fromUtf8(date), QString::fromUtf8(number)});
  }
  // Four lines fall in May and one in April. The May lines add up to quantity 10 + 5 + 3 = 18 and
  // amount 20 + 10.5 + 6 = 36.5, and they form three groups, since N1 and N2 agree in all but
  // date, number and figures. Several tests below count on these sums.
  void seed(const Report& r) {
    line(r, "一车间", "张三", "A-100", "螺丝M3", "", 10, 20, "2024/05/01", "N1");
    line(r, "一车间", "张三", "A-100", "螺丝M3", "", 5, 10.5, "2024/05/02", "N2");       // the same group
    line(r, "一车间  ", "李四", "a-200", "垫片", "打磨", 3, 6, "2024/05/31", "N3");       // stored with trailing blanks
    line(r, "二车间", "王五", "B-300", "O'Ring 垫片", "", QVariant(), QVariant(), "2024/05/15", "N4");   // no quantity or amount
    line(r, "二车间", "王五", "A-101", "螺母", "抛光", 7, 14, "2024/04/30", "N5");         // before the period
  }
  // Sets both dates and builds with Command4. Tests that type a filter first call this and go on
  // reading their own window pointer, so they rely on testing::report() handing back the window
  // that is already open, with its boxes as typed.
  ReportWindow* query(const QString& form, const QDate& from = {2024, 5, 1}, const QDate& to = {2024, 5, 31}) {
    ReportWindow* w = testing::report(form);
    testing::control<QDateEdit>(w, "DTPicker1")->setDate(from);
    testing::control<QDateEdit>(w, "DTPicker2")->setDate(to);
    testing::click(w, "Command4");
    return w;
  }
  // Reads the display text of the cells, so formatting is part of the comparison. Hidden columns
  // are skipped, and an empty cell keeps its separator, which holds the positions of the later
  // cells.
  static QStringList rows(QTableView* grid) {
    QStringList out;
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) cells << m->index(r, c).data().toString();
      out << cells.join('|');
    }
    return out;
  }
  // A quantity or an amount as the grids show it.
  static QString shownNumber(bool amount, double v) { return amount ? fmt::moneyShown(v) : fmt::quantity(v); }
  // The lines a direct statement selects, as the detail grid shows them, the total row last.
  QStringList expectedDetail(const Report& r, const QString& where, const QVariantList& binds) {
    // The extra condition follows the two date bounds, so it must begin with "and" or be empty,
    // and its placeholders are filled from binds. Date and number close the order so that lines of
    // the same goods come out in a fixed sequence.
    QSqlQuery q = dbs->business.select(
        QStringLiteral("select %1, %2, 货品编码, 品名规格, 加工工序, 单位, 数量, 金额, 备注 from %3 where 日期 >= '2024/05/01' and "
                       "日期 <= '2024/05/31' %4 order by %1, %2, 货品编码, 加工工序, 日期, 单号")
            .arg(r.first, r.second, r.table, where),
        binds);
    QStringList out;
    int id = 0;
    double quantity = 0, amount = 0;
    while (q.next()) {
      QStringList cells{QString::number(++id)};
      // Formats all nine columns as numbers first, which is meaningless for the text ones; the
      // next line overwrites those. What remains is the quantity (6) and the amount (7), where a
      // null stays an empty cell, as in N4, and does not become 0.
      for (int c = 0; c < 9; ++c) cells << (q.value(c).isNull() ? QString() : shownNumber(c == 7, q.value(c).toDouble()));
      // The index moves by one because cells already starts with the ID.
      for (int c : {0, 1, 2, 3, 4, 5, 8}) cells[c + 1] = q.value(c).toString();
      // A null converts to 0, so a line without quantity or amount leaves the sums unchanged
      // although it takes an ID.
      quantity += q.value(6).toDouble();
      amount += q.value(7).toDouble();
      out << cells.join('|');
    }
    // The total takes the ID after the last line: four lines of May give it 5, and no lines at all
    // give it 1 with the sums 0 and 0.00.
    out << QStringList{QString::number(++id), "总　计：", "", "", "", "", "", fmt::quantity(quantity), fmt::moneyShown(amount), ""}.join('|');
    return out;
  }
  QStringList expectedSummary(const Report& r) {
    // SQL's sum() over nothing but nulls is null, so the group of N4 is expected with empty
    // figures. N1 and N2 come out as one row with 15 and 30.5.
    QSqlQuery q = dbs->business.select(
        QStringLiteral("select %1, %2, 货品编码, 品名规格, 加工工序, 单位, sum(数量), sum(金额) from %3 where 日期 >= '2024/05/01' and "
                       "日期 <= '2024/05/31' group by %1, %2, 货品编码, 品名规格, 加工工序, 单位 order by %1, %2, 货品编码, 品名规格, 加工工序, 单位")
            .arg(r.first, r.second, r.table));
    QStringList out;
    double quantity = 0, amount = 0;
    while (q.next()) {
      QStringList cells;
      for (int c = 0; c < 6; ++c) cells << q.value(c).toString();
      for (int c : {6, 7}) cells << (q.value(c).isNull() ? QString() : shownNumber(c == 7, q.value(c).toDouble()));
      quantity += q.value(6).toDouble();
      amount += q.value(7).toDouble();
      out << cells.join('|');
    }
    // Unlike the detail's total this row has no ID in front and no remark at the end, so it has
    // eight cells instead of ten.
    out << QStringList{"总　计：", "", "", "", "", "", fmt::quantity(quantity), fmt::moneyShown(amount)}.join('|');
    return out;
  }

private slots:
  // Qt Test calls this before each test function and again for each data row. The clock is fixed
  // before any window opens, because the opening period is derived from the date.
  void init() {
    startForms();
    Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    exportgrid::setFolder(exports.path());
    dbs->business.execute("insert into ygbm (部门名称) values ('一车间'), ('二车间')");
    // 李四 is stored with trailing blanks and is out of service. The filter test expects him in the
    // list of his department all the same, with the blanks gone.
    dbs->business.execute("insert into ygzl (员工编号, 员工名称, 部门, 是否在职) values ('1', '张三', '一车间', '是'), "
                          "('2', '李四  ', '一车间', '否'), ('3', '王五', '二车间', '是')");
    dbs->business.execute("insert into gxset (eef, 工序名称) values (1, '打磨'), (2, '抛光')");
    // The warehouses bear the names of the departments, so that the same seeded lines also serve
    // the transfer report, whose first column is a warehouse.
    dbs->business.execute("insert into shop (仓库名) values ('一车间'), ('二车间')");
    for (const Report& r : reports()) seed(r);
  }

  void eachReportEqualsDirectSql_data() {
    QTest::addColumn<QString>("form");
    for (const Report& r : reports()) QTest::newRow(qPrintable(r.form)) << r.form;
  }
  void eachReportEqualsDirectSql() {
    QFETCH(QString, form);
    const Report r = reportOf(form);
    ReportWindow* w = testing::report(form);
    QCOMPARE(w->rowCount(), 0);   // nothing is built on opening
    // With the clock at 20 May the period opens on the first of that month.
    QCOMPARE(w->from(), QDate(2024, 5, 1));
    QCOMPARE(testing::control<QComboBox>(w, "Combo3")->itemText(0), "空白");
    // The returned window is not needed: it is the one w points to, which the checks below read.
    query(form);
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->lastText()));
    QCOMPARE(status::text(), "完成");
    QTableView* detail = w->gridOf(0);
    // The grid shows ID and the lines; Bm is hidden.
    QStringList shown = rows(detail);
    QCOMPARE(shown, expectedDetail(r, {}, {}));
    // Five rows are built, the four lines of May and the total, and exactly one of them carries Bm
    // = 1.
    QCOMPARE(dbs->work.scalar(QStringLiteral("select count(*) from %1 where Bm = 1").arg(r.work)).toInt(), 1);

    testing::click(w, "Command6");
    // isVisibleTo() asks whether the grid would be seen if w were shown, so the check does not
    // depend on the window really being on screen.
    QVERIFY(w->gridOf(1)->isVisibleTo(w) && !detail->isVisibleTo(w));
    QVERIFY(!testing::control<QPushButton>(w, "Command6")->isEnabled());
    QVERIFY(testing::control<QPushButton>(w, "Command7")->isEnabled());
    QCOMPARE(rows(w->gridOf(1)), expectedSummary(r));
  }

  // Lines saved against the report's order, each key deciding once: the IDs follow that order,
  // lines equal in every key the order they were saved in, the total last.
  void linesNumberedInReportOrder_data() { eachReportEqualsDirectSql_data(); }
  void linesNumberedInReportOrder() {
    QFETCH(QString, form);
    const Report r = reportOf(form);
    struct Line {
      const char *first, *second, *code, *process, *date, *number, *name;
    };
    // The lines are saved from last to first, apart from a and b. Each neighbouring pair differs
    // in the key that has to decide: c comes after a and b by its date although its number N1 is
    // smaller, and d comes after c by its process although its date is earlier. An order that
    // compared dates or numbers too soon would show at once.
    const Line saved[] = {{"二车间", "王五", "A", "", "2024/06/01", "N0", "g"},  {"一车间", "李四", "A", "", "2024/06/01", "N0", "f"},
                          {"一车间", "张三", "B", "", "2024/06/01", "N0", "e"},  {"一车间", "张三", "A", "打磨", "2024/06/01", "N0", "d"},
                          {"一车间", "张三", "A", "", "2024/06/03", "N1", "c"},  {"一车间", "张三", "A", "", "2024/06/02", "N2", "a"},
                          {"一车间", "张三", "A", "", "2024/06/02", "N2", "b"}};
    for (const Line& l : saved) line(r, l.first, l.second, l.code, l.name, l.process, 1, 1, l.date, l.number);
    ReportWindow* w = query(form, {2024, 6, 1}, {2024, 6, 30});
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->lastText()));
    QStringList numbered;
    // Section 0 is the ID and section 4 the goods name, which here is a single letter giving the
    // expected place. The total has no name, so it yields a bare "8".
    for (const QString& row : rows(w->gridOf(0))) numbered << row.section('|', 0, 0) + row.section('|', 4, 4);
    QCOMPARE(numbered, QStringList({"1a", "2b", "3c", "4d", "5e", "6f", "7g", "8"}));
    // The same where the business file is not attached to the working database and its lines stream in.
    const QString stored = QStringLiteral("select ID, 品名规格 from %1 order by ID").arg(r.work);
    // Kept before the second build, which writes to the same work table; without this copy there
    // would be nothing to compare its IDs with.
    const QList<QVariantList> built = dbs->work.rows(stored, {});
    dbs->work.detach(db::dialect::businessSchema());
    // The build is called directly, without the window, with the same period and the other
    // criteria empty. It must return true and store the same names under the same IDs.
    QVERIFY(movement::build(dbs->business, dbs->work, {r.table, r.work, r.first, r.second}, {{2024, 6, 1}, {2024, 6, 30}, {}, {}, {}, {}, {}}));
    QCOMPARE(dbs->work.rows(stored, {}), built);
  }

  // Each row gives the input for the window and, beside it, the SQL condition that should select
  // the same lines. The two are written independently, so a new filter needs both.
  void filters_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("pick");       // a department picked from Combo1
    QTest::addColumn<QStringList>("typed");  // Combo1, Combo2, Combo3, Text1, Text2
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("binds");
    const QVariantList none;
    // rtrim() is needed on the SQL side because N3 is stored with trailing blanks after the
    // department. The window has to find it too, which makes three lines: N1, N2 and N3.
    QTest::newRow("department picked") << "LLhzB" << "一车间" << QStringList{"", "", "", "", ""} << "and rtrim(领料部门) = '一车间'" << none;
    // Here the blank is in the typed text and not in the stored one; it must not keep N4 from
    // being found.
    QTest::newRow("department typed") << "CPjchzb" << "" << QStringList{"二车间 ", "", "", "", ""} << "and 部门 = '二车间'" << none;
    QTest::newRow("person") << "TLhzBB" << "" << QStringList{"", "李四", "", "", ""} << "and 退料人 = '李四'" << none;
    // The entry 空白 stands for lines whose process is empty, and not for a process of that name:
    // N1, N2 and N4.
    QTest::newRow("blank process") << "LLhzB" << "" << QStringList{"", "", "空白", "", ""} << "and 加工工序 = ''" << none;
    QTest::newRow("a process") << "DbmxB" << "" << QStringList{"", "", "打磨", "", ""} << "and 加工工序 = '打磨'" << none;
    // The text "A-" has to find A-100 and leave a-200 out, so the code is compared with its case.
    // A-101 would match as well but lies in April.
    QTest::newRow("code with its case") << "LLhzB" << "" << QStringList{"", "", "", "A-", ""} << "and 货品编码 = 'A-100'" << none;
    // The name is searched anywhere in the text: 垫片 finds N3, where it is the whole name, and N4,
    // where it follows O'Ring.
    QTest::newRow("name") << "LLhzB" << "" << QStringList{"", "", "", "", "垫片"} << "and 品名规格 like ?" << QVariantList{"%垫片%"};
    // Both conditions must hold. The name alone would give N3 and N4, but B-300 has no small "a",
    // so N3 is left.
    QTest::newRow("code and name") << "LLhzB" << "" << QStringList{"", "", "", "a", "垫片"} << "and 货品编码 = 'a-200'" << none;
    QTest::newRow("both warehouses") << "DbmxB" << "" << QStringList{"一车间", "张三", "", "", ""} << "and rtrim(调出仓) = '一车间' and 调入仓 = '张三'" << none;
    QTest::newRow("destination warehouse") << "DbmxB" << "" << QStringList{"", "王五", "", "", ""} << "and 调入仓 = '王五'" << none;
  }
  void filters() {
    QFETCH(QString, form);
    QFETCH(QString, pick);
    QFETCH(QStringList, typed);
    QFETCH(QString, where);
    QFETCH(QVariantList, binds);
    ReportWindow* w = testing::report(form);
    // Picking is done before typing, because the pick refills Combo2 with the people of the
    // department.
    if (!pick.isEmpty()) {
      testing::choose(w, "Combo1", pick);
      // Every employee of the department, in service or not.
      auto* people = testing::control<QComboBox>(w, "Combo2");
      QCOMPARE(people->count(), 2);
      QCOMPARE(people->itemText(1), "李四");
    }
    // The order of the names must match the order of the typed list in filters_data(), since the
    // two are paired by index.
    const char* boxes[] = {"Combo1", "Combo2", "Combo3", "Text1", "Text2"};
    for (int i = 0; i < 5; ++i)
      if (!typed.at(i).isEmpty()) testing::type(w, boxes[i], typed.at(i));
    query(form);
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->lastText()));
    QCOMPARE(rows(w->gridOf(0)), expectedDetail(reportOf(form), where, binds));
  }

  // Command5 empties the department, the person and both text boxes, but leaves the process and
  // the period, so a user can go on with the next department in the same month.
  void resetKeepsProcessAndPeriod() {
    ReportWindow* w = testing::report("LLhzB");
    testing::choose(w, "Combo1", "一车间");
    testing::type(w, "Combo2", "张三");
    testing::type(w, "Combo3", "打磨");
    testing::type(w, "Text1", "A");
    testing::type(w, "Text2", "螺");
    testing::click(w, "Command5");
    for (const char* box : {"Combo1", "Combo2"}) QCOMPARE(testing::control<QComboBox>(w, box)->currentText(), "");
    for (const char* box : {"Text1", "Text2"}) QCOMPARE(testing::control<QLineEdit>(w, box)->text(), "");
    QCOMPARE(testing::control<QComboBox>(w, "Combo3")->currentText(), "打磨");
    QCOMPARE(w->from(), QDate(2024, 5, 1));
  }

  // Three ways to find no line: a reversed period, a person whose name contains a quote, and a
  // process that neither the list nor a line has. Each must end in the message and not in a
  // database error.
  void emptyResultsKeepWhatWasShown_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::newRow("start after end") << "" << "";
    QTest::newRow("a name with a quote") << "Combo2" << "O'Neil";
    QTest::newRow("no such process") << "Combo3" << "电镀";
  }
  void emptyResultsKeepWhatWasShown() {
    QFETCH(QString, box);
    QFETCH(QString, value);
    ReportWindow* w = query("LLhzB");
    const QStringList before = rows(w->gridOf(0));
    const QStringList summary = rows(w->gridOf(1));
    if (box.isEmpty()) {
      query("LLhzB", QDate(2024, 5, 31), QDate(2024, 5, 1));
    } else {
      testing::type(w, box, value);
      // The start moves back to April on purpose. If the window took over the picked dates
      // although nothing was found, the export below would say 2024/04/01.
      query("LLhzB", QDate(2024, 4, 1), QDate(2024, 5, 31));
    }
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(driver->messages.last().text, "没有满足条件的记录！");
    QCOMPARE(driver->messages.last().title, "汇总");
    QCOMPARE(rows(w->gridOf(0)), before);
    QCOMPARE(rows(w->gridOf(1)), summary);
    // The work table must keep the old rows as well as the grids, because both count as the last
    // result: five rows, total included.
    QCOMPARE(dbs->work.scalar("select count(*) from LL_hz").toInt(), before.size());
    // The export gives the period of the rows shown.
    testing::click(w, "Command2");
    QCOMPARE(testing::readCells(driver->opened.last().toLocalFile()).value("E2").value, "日期从：2024/05/01 到 2024/05/31");
  }

  // A goods code that matches nothing is treated differently from the boxes in the test above: the
  // old rows are replaced, and what remains is the total as row 1 with zero sums.
  void noTextMatchLeavesTheTotalAlone() {
    ReportWindow* w = testing::report("TLhzBB");
    testing::type(w, "Text1", "zzz");
    query("TLhzBB");
    QCOMPARE(rows(w->gridOf(0)), QStringList{"1|总　计：||||||0|0.00|"});
  }

  // Print and export are listed separately because their titles can differ for the same view: the
  // summary of LLhzB is 领料汇总表 on paper and 领料汇总报表 in the file.
  void viewsPrintAndExportWhatIsShown_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("titles");   // detail print, summary print, detail export, summary export
    QTest::newRow("LLhzB") << "LLhzB" << QStringList{"领料明细表", "领料汇总表", "领料明细表", "领料汇总报表"};
    QTest::newRow("TLhzBB") << "TLhzBB" << QStringList{"退料明细表", "退料汇总表", "退料明细表", "退料汇总报表"};
    QTest::newRow("CPjchzb") << "CPjchzb" << QStringList{"入库明细表", "入库汇总表", "入库汇明细表", "入库汇总报表"};
    QTest::newRow("DbmxB") << "DbmxB" << QStringList{"调拔明细表", "仓库调拔汇总表", "仓库调拔明细表", "仓库调拔汇总表"};
  }
  void viewsPrintAndExportWhatIsShown() {
    QFETCH(QString, form);
    QFETCH(QStringList, titles);
    ReportWindow* w = testing::report(form);
    // Before any build there is nothing to print or export.
    QVERIFY(!testing::control(w, "Command1")->isEnabled());

    query(form);
    testing::click(w, "Command1");
    QVERIFY(driver->lastReportText.contains(titles.at(0)));
    QVERIFY(driver->lastReportText.contains("螺丝M3"));
    QCOMPARE(driver->lastReportText.count("螺丝M3"), 2);   // every line, not grouped
    // 20 + 10.5 + 6 = 36.50; the line without an amount adds nothing.
    QVERIFY(driver->lastReportText.contains("36.50"));     // the total amount, "#,##0.00"
    if (form == "CPjchzb") QVERIFY(driver->lastReportText.contains("入库部门"));
    testing::click(w, "Command2");
    auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, titles.at(2));
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");

    testing::click(w, "Command6");
    testing::click(w, "Command1");
    QVERIFY(driver->lastReportText.contains(titles.at(1)));
    QCOMPARE(driver->lastReportText.count("螺丝M3"), 1);   // the summary's rows
    // The grouped amount of N1 and N2, 20 + 10.5. This figure occurs in no single line, so it
    // shows that the print really sums.
    QVERIFY(driver->lastReportText.contains("30.50"));
    testing::click(w, "Command2");
    cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, titles.at(3));
    // Numbers as numbers: the first summary row's quantity, 15, in the export.
    bool found = false;
    // Looks at the cell type as well as the value: a 15 written as text would pass a comparison of
    // strings but could not be summed in a spreadsheet.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
      if (it.value().number && it.value().value.toDouble() == 15.0) found = true;
    QVERIFY(found);

    testing::click(w, "Command7");
    QVERIFY(w->gridOf(0)->isVisibleTo(w));
    QVERIFY(testing::control<QPushButton>(w, "Command6")->isEnabled());
  }

  // The transfer detail prints each line's date and number before it, both prints say the period of
  // the rows shown: after a build, after showing the summary and the detail again with other dates
  // picked but not queried, and from the data environment over the work table.
  void transferPrintsItsPeriodDatesAndNumbers() {
    const Report r = reportOf("DbmxB");
    ReportWindow* w = query("DbmxB");
    QSqlQuery q = dbs->business.select(QStringLiteral("select 日期, 单号, 调出仓 from Cdiaobo where 日期 >= '2024/05/01' and 日期 <= '2024/05/31' "
                                                      "order by 调出仓, 调入仓, 货品编码, 加工工序, 日期, 单号"));
    // The heading row is part of the expectation, which is why four lines make a size of five. The
    // warehouse is trimmed below because N3 is stored with trailing blanks that the print does not
    // show.
    QList<QStringList> expected{{"日期", "单号", "调出仓"}};
    while (q.next()) expected << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed()};
    QCOMPARE(expected.size(), 5);   // four lines of May, not the one of April
    const QString period = QStringLiteral("日期从：2024/05/01 到 2024/05/31");
    auto detailPrinted = [&](const QString& how) {
      // Cleared so that the size checked below counts this print alone. A failing QVERIFY2 in here
      // leaves the lambda and not the test, so how tells which of the two calls failed.
      driver->reportTitles.clear();
      testing::click(w, "Command1");
      QVERIFY2(driver->reportTitles.size() == 1, qPrintable(how));
      QVERIFY2(driver->lastReportText.contains("调拔明细表"), qPrintable(how));
      QVERIFY2(driver->lastReportText.contains(period), qPrintable(how + "\n" + driver->lastReportText));
      QList<QStringList> lines;
      for (const QStringList& row : printedLines(driver->lastReportHtml)) lines << row.mid(0, 3);
      QCOMPARE(lines, expected);
    };
    detailPrinted("after the build");

    testing::click(w, "Command6");
    testing::click(w, "Command1");
    QVERIFY(driver->lastReportText.contains("仓库调拔汇总表"));
    QVERIFY(driver->lastReportText.contains(period));
    testing::click(w, "Command7");
    // The picker now says April while the rows shown are still those of May. The second print must
    // keep the May period and must not gain N5 of 30 April.
    testing::control<QDateEdit>(w, "DTPicker1")->setDate(QDate(2024, 4, 1));   // not queried
    detailPrinted("after browsing the views");

    // The same layout printed over the work table: the lines with their dates and numbers.
    QCOMPARE(dataenv::show("CkdbmxRR"), QString());
    QList<QStringList> lines;
    for (const QStringList& row : printedLines(driver->lastReportHtml)) lines << row.mid(0, 3);
    QCOMPARE(lines, expected);
    // Date and number have to be stored in the work table itself, since the layout printed through
    // dataenv has no other source for them than its rows.
    QCOMPARE(dbs->work.scalar(QStringLiteral("select count(*) from %1 where 单号 = 'N1' and 日期 = '2024/05/01'").arg(r.work)).toInt(), 1);
  }

  // Each pattern stops the build at a different statement: reading the source, emptying the work
  // table, filling it, and reading the summary back. The patterns name the columns and table of
  // LLhzB and fit no other form here.
  void aFailingBuildChangesNothing_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("read") << "^select 领料部门";
    QTest::newRow("delete") << "^delete from LL_hz";
    QTest::newRow("insert") << "^insert into LL_hz";
    QTest::newRow("summary") << "^select bm";
  }
  void aFailingBuildChangesNothing() {
    QFETCH(QString, statement);
    ReportWindow* w = query("LLhzB");
    // A narrower filter makes the second build differ from the first: had it succeeded, N3, N4 and
    // the total would remain. With the same filter, unchanged grids would prove nothing.
    testing::type(w, "Text2", "垫片");
    const QStringList before = rows(w->gridOf(0)), summary = rows(w->gridOf(1));
    // The first query left 完成 in the status panel. It is cleared so that the check below speaks
    // about the failed build.
    status::setText(QString());
    // Armed right before the click, so the first build and the filter typing run undisturbed.
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(w, "Command4");
    QVERIFY(faultShown("汇总失败："));
    QVERIFY(status::text() != "完成");
    QCOMPARE(rows(w->gridOf(0)), before);
    QCOMPARE(rows(w->gridOf(1)), summary);
    // The row count is asserted for failures up to the insert. When the summary fails, the check
    // is limited to the two grids.
    if (statement != "^select bm") QCOMPARE(dbs->work.scalar("select count(*) from LL_hz").toInt(), before.size());
  }

  void stocktakeLinesInSavingOrder() {
    // Moved to the 31st before the window opens, so that its opening period takes in the line of
    // that day.
    Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
    // Warehouse, goods code, date, difference and cost price. 二仓 is saved first although 一仓 sorts
    // before it, so a list sorted by warehouse would fail; the third line is a day too early for
    // the period.
    const char* rows3[][5] = {{"二仓", "G2", "2024/05/31", "-2.5", "4"},
                              {"一仓", "G1", "2024/05/01", "3", "1.5"},
                              {"一仓", "G1", "2024/04/30", "9", "1"},
                              {"一仓", "G2", "2024/05/10", "-1", "4"}};
    // The amount is computed as difference times price and keeps the sign: -2.5 * 4 = -10. The
    // date r[2] is bound last, following the column list and not the array.
    for (const auto& r : rows3)
      dbs->business.execute("insert into Kcpd (盘点仓, 货品编码, 品名规格, 单位, 盈亏数量, 成本价格, 金额, 日期, 单号) values (?, ?, '品名', '个', ?, ?, ?, ?, 'PD1')",
                            {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[3]).toDouble(),
                             QString::fromUtf8(r[4]).toDouble(), QString::fromUtf8(r[3]).toDouble() * QString::fromUtf8(r[4]).toDouble(),
                             QString::fromUtf8(r[2])});
    auto* w = qobject_cast<ReportWindow*>(Forms::show("PdmxB"));
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->lastText()));
    // No button is clicked before this: unlike the movement reports, this list is filled on
    // opening. Differences keep their own decimals, while price and amount are shown with two.
    QCOMPARE(rows(w->grid()), QStringList({"二仓|G2|品名|个|-2.5|4.00|-10.00|2024/05/31", "一仓|G1|品名|个|3|1.50|4.50|2024/05/01",
                                          "一仓|G2|品名|个|-1|4.00|-4.00|2024/05/10"}));
    testing::click(w, "Command1");
    QVERIFY(!driver->lastReportText.contains("品名规格"));
    QVERIFY(driver->lastReportText.contains("-10.00"));
    // The export must give the period of the rows in the grid, so the picked 30 April may not
    // appear in E2.
    testing::control<QDateEdit>(w, "DTPicker1")->setDate(QDate(2024, 4, 30));   // not refreshed
    testing::click(w, "Command2");
    auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, "仓库盘点明细表");
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
  }
};

QTEST_MAIN(MovementQueryTest)

}  // namespace movement_query_test

#include "MovementQueryTest.moc"
