// LORVAN_DB_TEST
// The pay sheet: base, piece-rate, time and item sums per employee and on the total row against
// direct SQL, empty cells, names off the sheet, the lines' own department, a shared name, formulas
// on every row, an empty staff list and a refused formula; the window's load and staff choices,
// the printout, the export, the pay slips and their report; sums read at one moment.
#include <QtTest>

#include <QDateEdit>
#include <QTableView>
#include <QTextDocument>

#include "app/RegisterForms.h"
#include "core/PayFormula.h"
#include "payroll/JGzGL.h"
#include "payroll/PaySheet.h"
#include "payroll/PayrollFixture.h"
#include "PreviewDriver.h"
#include "platform/Report.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;

// Computes pay sheets from seeded wages and lines and checks them against sums queried directly,
// then drives the pay sheet window through refresh, printing, export and pay slips. Each test
// starts on databases and a driver prepared by init. Most tests call seedSheet, then either run,
// which passes the staff in scope to runSheet, or open, which shows the window for clicks. Staff,
// lines and item definitions are seeded in the business database, while the results are read from
// Gmain and gmaintemp in the work database. The fault and read hooks outlive a test's locals, so
// cleanup resets them.
class PaySheetTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  // After init, driver and preview point to the same PreviewDriver. The second pointer only gives
  // access to overhang, and driver alone is handed to fixture::finish, so preview must not be
  // deleted separately.
  testing::ScriptedDriver* driver = nullptr;
  testing::PreviewDriver* preview = nullptr;
  QTemporaryDir exports;

  db::Connection& c() { return dbs->business; }
  db::Connection& w() { return dbs->work; }
  // Reads rows from the work database as text with the cells joined by '|'. A null cell comes out
  // as empty text, so "销售部||100" means no piece-rate amount, while a computed zero shows as 0.
  QStringList worked(const QString& sql) { return fixture::rowTexts(w(), sql); }
  // The cast is unchecked, so the name given to Forms::show must be the one registered for JGzGL.
  // initTestCase registers the forms before any test calls this.
  JGzGL* open() { return static_cast<JGzGL*>(Forms::show(QStringLiteral("JGzGL"))); }

  // The table name is put into the text because SQL cannot bind identifiers. The values are bound,
  // so a name such as O'Brien needs no doubled quote here.
  void line(const QString& table, const QString& dept, const QString& name, const QString& day, double amount) {
    c().execute(QStringLiteral("insert into %1 (部门, 姓名, 日期, 合计金额) values (?, ?, ?, ?)").arg(table), {dept, name, day, amount});
  }
  // A1 and A2 are the columns of the first two user items. Leaving out a2 stores null rather than
  // 0, which matters because a sum over nulls alone must stay empty on an employee's row.
  void other(const QString& dept, const QString& name, const QString& day, const QVariant& a1, const QVariant& a2 = {}) {
    c().execute(QStringLiteral("insert into GqitaB (部门, 姓名, 日期, A1, A2) values (?, ?, ?, ?, ?)"), {dept, name, day, a1, a2});
  }
  // Base wages (赵六's empty), a second 张三 in 销售部, an employee with a quoted name, two items
  // (奖金 A1, 扣款 A2) and lines in, before, after and beside the period.
  void seedSheet() {
    c().execute(QStringLiteral("update ygzl set 基本工资 = 3000 where 员工名称 = '张三'"));
    c().execute(QStringLiteral("update ygzl set 基本工资 = 2500.5 where 员工名称 = '李四'"));
    c().execute(QStringLiteral("update ygzl set 基本工资 = null where 员工名称 = '赵六'"));
    // Same name as E1-style staff already present but another department and wage, so tests can
    // tell whether lines matched by name are counted once or once per employee.
    c().execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门, 是否在职, 基本工资) values ('E5', '张三', '销售部', '√', 100)"));
    c().execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门, 是否在职, 基本工资) values ('E6', 'O''Brien', '生产部', '√', 1)"));
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '奖金' where ID = 3"));
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '扣款' where ID = 4"));
    // The coalesce calls keep the difference from turning null when either side is empty. 赵六 has
    // no base wage and a 扣款 of 5, so the result is 0 - 5 = -5.
    c().execute(QStringLiteral("update Gdinyi set 公式 = 'coalesce(基本工资,0)-coalesce(A2,0)' where ID = 18"));
    const QString P = QStringLiteral("GjjLL"), T = QStringLiteral("GjsLL");
    // The two lines of 张三 lie exactly on the first and last day, 05/01 and 05/07, so both ends of
    // the period must be inclusive. The 999 lines of 赵六 lie one day outside on each side and would
    // stand out in any sum that took them.
    line(P, QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/01"), 100);
    line(P, QStringLiteral("销售部"), QStringLiteral("张三"), QStringLiteral("2024/05/07"), 50.25);
    line(P, QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/04/30"), 999);
    line(P, QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/05/08"), 999);
    line(P, QStringLiteral("生产部"), QStringLiteral("王五"), QStringLiteral("2024/05/03"), 77);   // not in service
    line(P, QStringLiteral("生产部"), QStringLiteral("O'Brien"), QStringLiteral("2024/05/03"), 7);
    line(T, QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/05/02"), 30);
    line(T, QStringLiteral("销售部"), QStringLiteral("李四"), QStringLiteral("2024/05/07"), 12.5);
    other(QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/02"), 10);
    other(QStringLiteral("销售部"), QStringLiteral("李四"), QStringLiteral("2024/05/03"), -10);   // 奖金 adds up to 0
    other(QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/05/04"), QVariant(), 5);
  }

  // A sum over the period as direct SQL: the lines' own department and name, empty when none.
  QVariant directSum(const QString& what, const QString& table, const QString& name, const QString& department,
                     const QString& employee) {
    // Sums by name alone unless a department is chosen, which then filters on the line's own 部门,
    // not the employee's. SQL's sum over no rows, or over nulls only, is null, and that is how an
    // empty cell is expected.
    QString sql = QStringLiteral("select sum(%1) from %2 where 日期 >= '2024/05/01' and 日期 <= '2024/05/07' and 姓名 = ?").arg(what, table);
    QVariantList binds{name};
    if (department != QStringLiteral("所有部门")) {
      sql += QStringLiteral(" and 部门 = ?");
      binds << department;
    }
    // Trimming makes an employee of three spaces mean no employee filter, which is what the "blank
    // employee" row expects of the sheet.
    if (!employee.trimmed().isEmpty()) {
      sql += QStringLiteral(" and 姓名 = ?");
      binds << employee;
    }
    return c().scalar(sql, binds);
  }
  // Writes null as "-" so that an empty cell and a zero cannot compare equal. Numbers go through
  // QString::number with its default six significant digits, enough for amounts such as 5601.5.
  static QString cell(const QVariant& v) { return v.isNull() || !v.isValid() ? QStringLiteral("-") : QString::number(v.toDouble()); }

  // The staff list is read first and passed in, because runSheet takes the employees from the
  // request. The dates are the same as those written into directSum, and the two must change
  // together.
  payroll::SheetRun run(const QString& department, const QString& employee) {
    const auto staff = payroll::staffInScope(c(), department, employee, false);
    return payroll::runSheet(c(), w(), {QDate(2024, 5, 1), QDate(2024, 5, 7), department, employee, staff});
  }

private slots:
  void initTestCase() {
    registerAllForms();
    // Exports land in a temporary directory that is removed along with the test object, so a run
    // leaves no workbooks behind.
    exportgrid::setFolder(exports.path());
  }
  void init() {
    // The driver that start supplies is replaced by a PreviewDriver, which also measures the
    // overhang of a printed page. Payroll rows are seeded anew for each test and data row.
    fixture::start(dbs, driver);
    delete driver;
    driver = preview = new testing::PreviewDriver;
    fixture::seedPayroll(c());
  }
  void cleanup() {
    // The hook set in sumsReadAtOneMoment captures a local connection by reference, so it must be
    // gone before another sheet is computed. Resetting here also covers a failed check, which
    // returns from the test at once.
    payroll::setBetweenSheetReads({});
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void sheetAgreesWithDirectSql_data() {
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("employee");
    QTest::newRow("everyone") << "所有部门" << "";
    QTest::newRow("department") << "生产部" << "";
    QTest::newRow("employee") << "所有部门" << "张三";
    QTest::newRow("quoted name") << "生产部" << "O'Brien";
    QTest::newRow("blank employee") << "销售部" << "   ";
  }
  void sheetAgreesWithDirectSql() {
    QFETCH(QString, department);
    QFETCH(QString, employee);
    seedSheet();
    const payroll::SheetRun r = run(department, employee);
    QCOMPARE(r.error, QString());
    QVERIFY(r.refused.isEmpty());
    QCOMPARE(r.format, QStringLiteral("<　　部门　|<　姓名　|>　基本工资|>　计件工资|>　计时工资　|>　奖金　|>　扣款"
                                      "|>　应发工资　|>　应扣工资　|>　实发工资|>　ID"));
    const auto staff = payroll::staffInScope(c(), department, employee, false);
    const QStringList stored = worked(QStringLiteral("select 部门, 姓名, 基本工资, 计件工资, 计时工资, A1, A2, ID from Gmain order by ID"));
    // One row per employee in scope plus the total row, so even an employee without any lines
    // keeps a row.
    QCOMPARE(stored.size(), staff.size() + 1);

    QStringList expected;
    QSet<QString> seen;
    double base = 0, piece = 0, time = 0, a1 = 0, a2 = 0;
    for (int i = 0; i < staff.size(); ++i) {
      const QString& n = staff[i].name;
      const bool first = !seen.contains(n);
      seen << n;
      auto sum = [&](const QString& what, const QString& table, double& total) {
        // Lines carry only a name, so the first employee with that name takes the whole sum and
        // later ones get an empty cell. Returning before the addition also keeps the total from
        // counting the lines twice.
        if (!first) return QVariant();
        const QVariant v = directSum(what, table, n, department, employee);
        total += v.toDouble();
        return v;
      };
      const QVariant p = sum(QStringLiteral("合计金额"), QStringLiteral("GjjLL"), piece);
      const QVariant t = sum(QStringLiteral("合计金额"), QStringLiteral("GjsLL"), time);
      const QVariant x = sum(QStringLiteral("A1"), QStringLiteral("GqitaB"), a1);
      const QVariant y = sum(QStringLiteral("A2"), QStringLiteral("GqitaB"), a2);
      // Base wages belong to the employee, not to the name, so they are added for a repeated name
      // too: 3000 and 100 for the two 张三.
      base += staff[i].baseWage.toDouble();
      expected << QStringList{staff[i].department, n, cell(staff[i].baseWage), cell(p), cell(t), cell(x), cell(y), QString::number(i + 1)}.join('|');
    }
    // Totals are plain doubles that start at 0, so a column without lines expects "0" here while
    // the employee rows expect "-". The total row takes the next row number after the last
    // employee.
    expected << QStringList{QStringLiteral("合   计"), QStringLiteral("　"), QString::number(base), QString::number(piece),
                            QString::number(time), QString::number(a1), QString::number(a2), QString::number(staff.size() + 1)}.join('|');
    QStringList shown;
    // Reads the values again instead of using the stored texts, so that the numbers and nulls pass
    // through the same cell() as the expected ones.
    QSqlQuery q = w().select(QStringLiteral("select 部门, 姓名, 基本工资, 计件工资, 计时工资, A1, A2, ID from Gmain order by ID"));
    while (q.next()) {
      QStringList cells{q.value(0).toString(), q.value(1).toString()};
      for (int i = 2; i < 7; ++i) cells << cell(q.value(i));
      cells << q.value(7).toString();
      shown << cells.join('|');
    }
    QCOMPARE(shown, expected);

    // Formulas on every row, the total row's from its totals; an item without one by its code.
    QSqlQuery s = w().select(r.sheet.sql);
    int rows = 0;
    while (s.next()) {
      ++rows;
      // Column positions follow the format checked above: 2 to 4 are base, piece-rate and time, 6
      // is 扣款, and 7 to 9 are the formula items. An empty cell converts to 0, which matches the
      // coalesce in the formula. For everyone, the total row gives 5601.5 - 5 = 5596.5 as 实发工资.
      const QVariant baseCell = s.value(2), deduct = s.value(6);
      const double gross = baseCell.toDouble() + s.value(3).toDouble() + s.value(4).toDouble();
      QCOMPARE(s.value(7).toDouble(), gross);                              // 应发工资, as delivered
      QCOMPARE(s.value(9).toDouble(), baseCell.toDouble() - deduct.toDouble());   // 实发工资
      QVERIFY(s.value(8).toDouble() == 0);                                  // 应扣工资: "0"
    }
    QCOMPARE(rows, staff.size() + 1);
  }

  void aSharedNameAndTheLinesOwnDepartment() {
    seedSheet();
    run(QStringLiteral("所有部门"), {});
    // The first 张三 takes both departments' lines; the second gets none.
    QCOMPARE(worked(QStringLiteral("select 部门, 计件工资, 基本工资 from Gmain where 姓名 = '张三' order by ID")),
             (QStringList{"生产部|150.25|3000", "销售部||100"}));
    QCOMPARE(worked(QStringLiteral("select 基本工资 from Gmain where 姓名 = '赵六'")), QStringList{""});
    // 奖金 adds up to 0: 0 on the total row, as piece-rate and time always are there.
    QCOMPARE(worked(QStringLiteral("select A1, A2, 计件工资 from Gmain where 部门 = '合   计'")), QStringList{"0|5|157.25"});
    run(QStringLiteral("生产部"), {});
    // With a department chosen, the 50.25 line booked under 销售部 drops out although the name
    // matches.
    QCOMPARE(worked(QStringLiteral("select 计件工资 from Gmain where 姓名 = '张三'")), QStringList{"100"});
    // A period without lines: 0 on the total row for piece-rate, time and the items, the rows empty.
    const auto staff = payroll::staffInScope(c(), QStringLiteral("所有部门"), {}, false);
    payroll::runSheet(c(), w(), {QDate(2023, 1, 1), QDate(2023, 1, 31), QStringLiteral("所有部门"), {}, staff});
    QCOMPARE(worked(QStringLiteral("select 计件工资, 计时工资, A1 from Gmain where 部门 = '合   计'")), QStringList{"0|0|0"});
    // The one row counted is the total row; a zero written on an employee's row would raise the
    // count.
    QCOMPARE(worked(QStringLiteral("select count(*) from Gmain where 计件工资 is not null or A1 is not null")), QStringList{"1"});
  }

  // Amounts at the edge of a cent: every cell rounds on the amount's shortest decimal, half away
  // from zero, and the total row adds the rounded cells.
  void amountsRoundToTheCent_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("total");
    // Two employees get the same amount, which tells the order of rounding apart: 0.01 + 0.01 is
    // 0.02, while rounding the raw sum 0.005 + 0.005 would give 0.01. In the other direction,
    // 1.0049 twice gives 1 + 1 = 2, not 2.01.
    QTest::newRow("half a cent") << 0.005 << "0.01" << "0.02";
    QTest::newRow("half up") << 1.005 << "1.01" << "2.02";
    QTest::newRow("half below zero") << -1.005 << "-1.01" << "-2.02";
    // The double nearest to 2.675 is slightly below it, so rounding the binary value would give
    // 2.67. Working from the shortest decimal text, 2.675, gives 2.68.
    QTest::newRow("a half stored just under") << 2.675 << "2.68" << "5.36";
    QTest::newRow("an eighth") << 0.125 << "0.13" << "0.26";
    QTest::newRow("under a half") << 1.0049 << "1" << "2";
    QTest::newRow("a sum off by a bit") << 0.1 + 0.2 << "0.3" << "0.6";
    QTest::newRow("large") << 123456789.995 << "123456790" << "246913580";
  }
  void amountsRoundToTheCent() {
    QFETCH(double, amount);
    QFETCH(QString, cell);
    QFETCH(QString, total);
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '奖金' where ID = 3"));
    // Clearing the base wages first keeps other employees out of the total, so it is exactly twice
    // the rounded cell.
    c().execute(QStringLiteral("update ygzl set 基本工资 = null"));
    for (const QString& name : {QStringLiteral("张三"), QStringLiteral("赵六")}) {
      c().execute(QStringLiteral("update ygzl set 基本工资 = ? where 员工名称 = ?"), {amount, name});
      line(QStringLiteral("GjjLL"), QStringLiteral("生产部"), name, QStringLiteral("2024/05/02"), amount);
      line(QStringLiteral("GjsLL"), QStringLiteral("生产部"), name, QStringLiteral("2024/05/03"), amount);
      other(QStringLiteral("生产部"), name, QStringLiteral("2024/05/04"), amount);
    }
    QCOMPARE(run(QStringLiteral("所有部门"), {}).error, QString());
    const QString row = QStringList(4, cell).join('|'), sum = QStringList(4, total).join('|');
    // Excluding 李四 leaves the two seeded employees and the total row, whose name cell is a
    // full-width space and so passes the condition.
    QCOMPARE(worked(QStringLiteral("select 基本工资, 计件工资, 计时工资, A1 from Gmain where 姓名 <> '李四' order by ID")),
             (QStringList{row, row, sum}));
  }

  void staffChoices_data() {
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("opening, every department") << "" << "" << QStringList{"张三", "李四", "赵六", "张三", "O'Brien"};
    QTest::newRow("department") << "生产部" << "" << QStringList{"张三", "赵六", "O'Brien"};
    // A chosen 所有部门 lists the staff by department, 生产部 before 销售部, whereas the opening list mixes
    // them. The single space is not empty, so the employee step still runs and must filter
    // nothing.
    QTest::newRow("department, then every one again ordered") << "所有部门" << " " << QStringList{"张三", "赵六", "O'Brien", "李四", "张三"};
    QTest::newRow("employee") << "所有部门" << "张三" << QStringList{"张三", "张三"};
    QTest::newRow("department and employee") << "销售部" << "张三" << QStringList{"张三"};
  }
  void staffChoices() {
    QFETCH(QString, department);
    QFETCH(QString, employee);
    QFETCH(QStringList, names);
    seedSheet();
    JGzGL* f = open();
    // An empty value skips its step, so the first data row checks the list as the window opens
    // with it.
    if (!department.isEmpty()) testing::choose(f, QStringLiteral("Combo1"), department);
    if (!employee.isEmpty()) {
      auto* combo = control<QComboBox>(f, QStringLiteral("Combo2"));
      // setEditText needs the line edit that an editable combo box has. Gxinmin7 is then called
      // directly, after which staff() must hold the filtered names.
      combo->setEditable(true);
      combo->setEditText(employee);
      f->Gxinmin7();
    }
    QStringList shown;
    for (const auto& s : f->staff()) shown << s.name;
    QCOMPARE(shown, names);
  }

  // A formula dividing by zero on a row: that cell stays empty, the others are computed, and the
  // formula is told once. The rebuilt expression gives null on the business engine too.
  void aDivisionByZeroLeavesItsCellEmpty() {
    seedSheet();
    other(QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/05"), -10);   // 张三's 奖金 now 0
    c().execute(QStringLiteral("update Gdinyi set 公式 = '基本工资/A1' where ID = 17"));
    JGzGL* f = open();
    click(f, QStringLiteral("Command4"));
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("工资项目[应扣工资]公式无效！")});
    const QueryModel& m = f->rows();
    // Five employees and the total row; column 8 is 应扣工资.
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("张三"));
    QVERIFY(m.cell(0, 8).isNull());
    QCOMPARE(m.cell(1, 8).toDouble(), -250.05);   // 李四: 2500.5 / -10
    const auto sql = payformula::toSql(QStringLiteral("基本工资/A1"));
    QVERIFY(sql);
    // The inner select supplies the two names the formula uses, with a divisor of zero, so the
    // expression is evaluated without any payroll table. Null instead of an SQL error is what lets
    // the rest of a sheet be computed.
    QVERIFY(c().scalar(QStringLiteral("select (%1) from (select 3000.0 as 基本工资, 0.0 as A1) gmain").arg(*sql)).isNull());
  }

  void windowLoadRefreshAndRefusedFormula() {
    seedSheet();
    JGzGL* f = open();
    QCOMPARE(f->windowTitle(), QStringLiteral("工资管理"));
    // Printing, export and slips all work from a computed sheet, so their buttons stay disabled
    // until Command4 has made one.
    for (const char* b : {"Command1", "Command2", "Command5"}) QVERIFY(!control(f, QString::fromLatin1(b))->isEnabled());
    QVERIFY(!control(f, QStringLiteral("MSHFlexGrid1"))->isEnabled());
    QCOMPARE(worked(QStringLiteral("select count(*) from Gmain")), QStringList{"0"});   // not computed on opening
    QCOMPARE(control<QComboBox>(f, QStringLiteral("Combo1"))->currentText(), QStringLiteral("所有部门"));
    QCOMPARE(control<QComboBox>(f, QStringLiteral("Combo2"))->currentText(), QString());

    c().execute(QStringLiteral("update Gdinyi set 公式 = '基本工资; delete from Gmain' where ID = 17"));
    // The formula carries a second statement and must be refused as a whole. The six rows that
    // follow show that the sheet is still built, with only that item's column left empty.
    click(f, QStringLiteral("Command4"));
    for (const char* b : {"Command1", "Command2", "Command5"}) QVERIFY(control(f, QString::fromLatin1(b))->isEnabled());
    QCOMPARE(driver->lastText(), QStringLiteral("工资项目[应扣工资]公式无效！"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("工资管理"));
    auto* grid = control<QTableView>(f, QStringLiteral("MSHFlexGrid1"));
    QVERIFY(grid->isVisibleTo(f));
    const QueryModel& m = f->rows();
    QCOMPARE(m.rowCount(), 6);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("　　部门　"));
    QCOMPARE(m.headerData(8, Qt::Horizontal).toString(), QStringLiteral("　应扣工资　"));
    // The last column is the row number ID. It is needed for ordering but is hidden here and left
    // out of printouts and slips.
    QVERIFY(grid->isColumnHidden(m.columnCount() - 1));
    for (int r = 0; r < m.rowCount(); ++r) QVERIFY(m.cell(r, 8).isNull());
    QCOMPARE(m.data(m.index(5, 0)).toString(), QStringLiteral("合   计"));
    // data() gives the formatted text and cell() the raw value, so 2500.5 reads as 2,500.50 only
    // through data().
    QCOMPARE(m.data(m.index(1, 2)).toString(), QStringLiteral("2,500.50"));   // as amounts show

    // No employee in scope: an empty sheet, the empty grid with every title.
    c().execute(QStringLiteral("update ygzl set 是否在职 = ''"));
    // Choosing a department rebuilds the staff list after the change in the table, so the refresh
    // starts with nobody in scope.
    testing::choose(f, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    click(f, QStringLiteral("Command4"));
    QCOMPARE(worked(QStringLiteral("select count(*) from Gmain")), QStringList{"0"});
    auto* empty = control<QTableView>(f, QStringLiteral("MSHFlexGrid2"));
    QVERIFY(empty->isVisibleTo(f) && !grid->isVisibleTo(f));
    QCOMPARE(empty->model()->columnCount(), 11);
    QCOMPARE(empty->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("　奖金　"));
  }

  void printsExportsAndCutsSlips() {
    seedSheet();
    JGzGL* f = open();
    click(f, QStringLiteral("Command4"));
    // The period line takes the pickers of the moment; the preview holds the shown columns only.
    control<QDateEdit>(f, QStringLiteral("DTPicker1"))->setDate(QDate(2024, 4, 1));
    click(f, QStringLiteral("Command1"));
    QCOMPARE(driver->reportTitles.last(), QStringLiteral("工 资 报 表"));
    const QString sheet = driver->lastReportText;
    QVERIFY(sheet.contains(QStringLiteral("日期：2024/04/01  至  2024/05/07")));
    for (const QString& t : {QStringLiteral("　　部门　"), QStringLiteral("　实发工资"), QStringLiteral("合   计"), QStringLiteral("2,500.50")})
      QVERIFY2(sheet.contains(t), qPrintable(t));
    // Finding no "ID" in the text shows that the hidden column stayed out of the printout.
    QVERIFY(!sheet.contains(QStringLiteral("ID")));
    QCOMPARE(preview->overhang, 0.0);

    click(f, QStringLiteral("Command2"));
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("A3").value, QStringLiteral("部门：所有部门"));
    QCOMPARE(cells.value("C3").value, QStringLiteral("姓名："));
    QCOMPARE(cells.value("E3").value, QStringLiteral("日期从：2024/04/01 到 2024/05/07"));
    QCOMPARE(cells.value("A4").value, QStringLiteral("　　部门　"));

    click(f, QStringLiteral("Command5"));
    const QStringList slips = worked(QStringLiteral("select A, B, C, K, L, ID, Y, X, W from gmaintemp order by ID"));
    // Each of the six sheet rows, five employees and the total, becomes a row of titles and a row
    // of values. Slip n takes IDs 2n-1 and 2n, so the sixth has 11 and 12. The title row holds n
    // in Y and the value row holds it in X.
    QCOMPARE(slips.size(), 12);
    // The shown columns only (never the row number), then the signature.
    QCOMPARE(slips[0], QStringLiteral("　　部门　|　姓名　|　基本工资|签名||1|1||2024/04/01 至 2024/05/07 工资发放条"));
    QCOMPARE(slips[1], QStringLiteral("生产部|张三|3,000.00|　||2||1|"));
    QCOMPARE(slips[11], QStringLiteral("合   计|　|5,601.50|　||12||6|"));
    // Ten shown columns fill A to J and the signature takes K, so the cells after it must stay
    // null.
    QCOMPARE(worked(QStringLiteral("select count(*) from gmaintemp where M is not null or C21 is not null")), QStringList{"0"});
    QCOMPARE(driver->reportTitles.last(), QStringLiteral("工资条"));
    QCOMPARE(driver->lastReportText.count(QStringLiteral("工资发放条")), 6);
    QVERIFY(driver->lastReportText.contains(QStringLiteral("签名")));
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("ID")));
    QCOMPARE(preview->overhang, 0.0);
    QTemporaryDir dir;
    QTextDocument printed;
    printed.setHtml(driver->lastReportHtml);
    QCOMPARE(report::savePdf(printed, dir.filePath("slips.pdf")), QString());
    QFile pdf(dir.filePath("slips.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF");

    // A second build replaces the first; after an empty refresh the slips are an empty report.
    testing::choose(f, QStringLiteral("Combo1"), QStringLiteral("销售部"));
    click(f, QStringLiteral("Command4"));
    click(f, QStringLiteral("Command5"));
    // 李四, the second 张三 and the total row make three slips, or six rows, and numbering starts at 1
    // again.
    QCOMPARE(worked(QStringLiteral("select min(ID), count(*) from gmaintemp")), QStringList{"1|6"});
    c().execute(QStringLiteral("update ygzl set 是否在职 = ''"));
    testing::choose(f, QStringLiteral("Combo1"), QStringLiteral("销售部"));
    click(f, QStringLiteral("Command4"));
    click(f, QStringLiteral("Command5"));
    QCOMPARE(worked(QStringLiteral("select count(*) from gmaintemp")), QStringList{"0"});
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("工资发放条")));
  }

  void everyItemInUseFillsAThirdPairOfRows() {
    seedSheet();
    for (int id = 5; id <= 15; ++id) c().execute(QStringLiteral("update Gdinyi set 工资项目 = ? where ID = ?"), {QStringLiteral("项%1").arg(id), id});
    JGzGL* f = open();
    click(f, QStringLiteral("Command4"));
    // Five fixed columns, thirteen user items (IDs 3 to 15), three formula items and the row
    // number make 22.
    QCOMPARE(f->rows().columnCount(), 22);
    click(f, QStringLiteral("Command5"));
    // 21 shown columns and the signature: cells A…T, then C21, C22; ID, Y, X and W keep their own.
    QCOMPARE(worked(QStringLiteral("select T, C21, C22, C23, ID, Y from gmaintemp where ID = 1")),
             QStringList{"　应扣工资　|　实发工资|签名||1|1"});
    // 实发工资 lands in C21: 3000 less an empty 扣款 is 3,000.00. C22 is the blank space for the
    // signature.
    QCOMPARE(worked(QStringLiteral("select C21, C22, X from gmaintemp where ID = 2")), QStringList{"3,000.00|　|1"});
    QVERIFY(driver->lastReportText.contains(QStringLiteral("实发工资")));
    QVERIFY(driver->lastReportText.contains(QStringLiteral("签名")));
    QCOMPARE(preview->overhang, 0.0);
    // The sheet of every item prints within the page too.
    click(f, QStringLiteral("Command1"));
    QVERIFY(driver->lastReportText.contains(QStringLiteral("项15")));
    QCOMPARE(preview->overhang, 0.0);
  }

  void aFailedRunLeavesThePreviousSheet() {
    seedSheet();
    run(QStringLiteral("所有部门"), {});
    const QStringList before = worked(QStringLiteral("select * from Gmain order by ID"));
    const auto staff = payroll::staffInScope(c(), QStringLiteral("生产部"), {}, false);
    const payroll::SheetRequest department{QDate(2024, 5, 1), QDate(2024, 5, 7), QStringLiteral("生产部"), {}, staff};
    // Staff and request are prepared before counting starts, so k numbers only the statements
    // runSheet itself issues.
    db::Connection::countStatements();
    payroll::runSheet(c(), w(), department);
    const int statements = db::Connection::statementCount();
    db::Connection::disarmFaults();
    // The counting run replaced the sheet with the department's, so the sheet for everyone is
    // built again to match `before`.
    run(QStringLiteral("所有部门"), {});
    for (int k = 1; k <= statements; ++k) {
      db::Connection::failStatement(k);
      const payroll::SheetRun r = payroll::runSheet(c(), w(), department);
      db::Connection::disarmFaults();
      // A run that succeeds leaves the department's sheet in Gmain, so skipping is valid only
      // while no later k fails ahead of the commit.
      if (r.error.isEmpty()) continue;   // a statement after the commit
      QCOMPARE(worked(QStringLiteral("select * from Gmain order by ID")), before);
    }
  }

  void sumsReadAtOneMoment() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    seedSheet();
    // This local connection hides the helper other() and plays a second workstation. The hook uses
    // it between the sheet's reads, so it must stay open until run returns.
    db::Connection other;
    dbs->openAnother(other);
    payroll::setBetweenSheetReads([&] {
      other.execute(QStringLiteral("insert into GjjLL (部门, 姓名, 日期, 合计金额) values ('生产部', '赵六', '2024/05/05', 1)"));
      other.execute(QStringLiteral("insert into GjsLL (部门, 姓名, 日期, 合计金额) values ('生产部', '赵六', '2024/05/05', 2)"));
    });
    run(QStringLiteral("生产部"), {});
    // Neither line saved after the first read counts: never the later without the earlier.
    QCOMPARE(worked(QStringLiteral("select 计件工资, 计时工资 from Gmain where 姓名 = '赵六'")), QStringList{"|30"});
  }
};

QTEST_MAIN(PaySheetTest)
#include "PaySheetTest.moc"
