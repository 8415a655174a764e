// LORVAN_DB_TEST
// The other wages: item columns and boxes following the pay items (gaps and odd codes included),
// rows added, changed and deleted through the dialog, amounts in cents, the first row of a session
// stored before any refresh, a failed write keeping the dialog's row,
// filters and order against direct SQL, the printout and the export, and a change meeting a delete.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>

#include "app/RegisterForms.h"
#include "payroll/JQtedit.h"
#include "payroll/Jqitagz.h"
#include "payroll/NoticePanel.h"
#include "payroll/OtherWages.h"
#include "payroll/PayrollFixture.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;
using testing::type;

// Works the list form Jqitagz and its dialog JQtedit through their controls and checks the result
// in three places: the GqitaB table, the list's model and the scripted driver. A test names the
// pay items and writes its rows by direct SQL first, then opens the list, because the list takes
// its columns from Gdinyi when it opens and again at each Command4. The dialog is reached only
// through the list's buttons and looked up by its form name. The last test skips the forms and
// calls payroll::changeOtherWage on a second connection.
class OtherWagesTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  // Answers the message boxes and records them, together with the last report's text and the files
  // opened, so no test waits for a person.
  testing::ScriptedDriver* driver = nullptr;
  // QTemporaryDir deletes the folder along with this object, so exported files can be read until
  // the last test has ended.
  QTemporaryDir exports;

  db::Connection& c() { return dbs->business; }
  QStringList stored(const QString& sql) { return fixture::rowTexts(c(), sql); }
  Jqitagz* open() { return static_cast<Jqitagz*>(Forms::show(QStringLiteral("Jqitagz"))); }
  // Null once the dialog has closed; the tests use that to tell a save that closes it from one
  // that leaves it open.
  JQtedit* dialog() { return static_cast<JQtedit*>(Forms::find(QStringLiteral("JQtedit"))); }
  // Slots 4 and 5 named (codes A2, A3), slot 3 free, slot 6 named but with an odd code.
  void nameItems() {
    // Item codes start at ID 3 with A1, so ID 4 carries A2 and ID 5 carries A3.
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '交通' where ID = 4"));
    // The trailing blank is deliberate: the column header keeps it, while the dialog's label drops
    // it.
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '餐补 ' where ID = 5"));
    // X4 matches no amount column, so this named item must yield neither a column nor a box.
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '怪', 代码 = 'X4' where ID = 6"));
  }
  // Writes past the dialog, so amounts and dates land without its checks; an amount left out is
  // passed as an invalid QVariant.
  void row(const QString& dept, const QString& name, const QString& date, const QVariant& a2 = {}, const QVariant& a3 = {}) {
    c().execute(QStringLiteral("insert into GqitaB (部门, 姓名, 日期, A2, A3) values (?, ?, ?, ?, ?)"), {dept, name, date, a2, a3});
  }
  // Inserted out of order on purpose. With the period 2024/05/01 to 2024/05/07 the list must show
  // 赵六, 李四, 张三: the first two share a date and are ordered by department, and the last two rows
  // fall one day outside either end.
  void seedRows() {
    row(QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/07"), 10, QVariant());
    row(QStringLiteral("销售部"), QStringLiteral("李四"), QStringLiteral("2024/05/01"), 5, 6);
    row(QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/05/01"), 1, 2);
    row(QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/04/30"), 9, 9);   // before the period
    row(QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/08"), 9, 9);   // after it
  }
  // isHidden reads the box's own flag, so the answer does not depend on whether its parents are on
  // screen.
  bool boxShown(QWidget* d, int k) { return !control(d, QStringLiteral("A(%1)").arg(k))->isHidden(); }
  // Column 0 is the hidden key, so the current cell is set in column 1.
  void choose(Jqitagz* l, int row) {
    auto* grid = control<QTableView>(l, QStringLiteral("MSHFlexGrid1"));
    grid->setCurrentIndex(grid->model()->index(row, 1));
  }

private slots:
  void initTestCase() {
    registerAllForms();
    exportgrid::setFolder(exports.path());
  }
  void init() {
    fixture::start(dbs, driver);
    fixture::seedPayroll(c());
  }
  // A failed check leaves its test function at once and skips the disarming there, so an armed
  // fault is removed here before finish uses the database.
  void cleanup() {
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void columnsAndBoxesFollowTheItems() {
    nameItems();
    seedRows();
    Jqitagz* l = open();
    QCOMPARE(l->windowTitle(), QStringLiteral("其它工资录入"));
    // The empty list at opening already carries the items' columns, headed by their names.
    QCOMPARE(l->rows().columns().mid(4).join(',').toUpper(), QStringLiteral("A2,A3"));
    // Until the first refresh the headings are read from MSHFlexGrid2; after Command4 the rows and
    // headings are in MSHFlexGrid1.
    QCOMPARE(control<QTableView>(l, QStringLiteral("MSHFlexGrid2"))->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("　 　交通　"));
    click(l, QStringLiteral("Command4"));
    auto* grid = control<QTableView>(l, QStringLiteral("MSHFlexGrid1"));
    // mid(4) drops the key and the three fixed columns. PostgreSQL folds unquoted column names to
    // lower case, hence toUpper.
    QCOMPARE(l->rows().columns().mid(4).join(',').toUpper(), QStringLiteral("A2,A3"));
    QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("　 　交通　"));
    QCOMPARE(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("　 　餐补 "));
    QVERIFY(grid->isColumnHidden(0));

    click(l, QStringLiteral("Command2"));
    JQtedit* d = dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("其它工资编辑"));
    // Box k belongs to code Ak. Box 1 stays hidden because its item has no name, and box 4 because
    // the item in its slot now has the code X4.
    for (int k = 1; k <= 13; ++k) QCOMPARE(boxShown(d, k), k == 2 || k == 3);
    QCOMPARE(control<QLabel>(d, QStringLiteral("Label1(3)"))->text(), QStringLiteral("餐补："));

    // A renamed item shows from the next refresh on.
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '' where ID = 5"));
    d->close();
    click(l, QStringLiteral("Command4"));
    QCOMPARE(l->rows().columns().mid(4).join(',').toUpper(), QStringLiteral("A2"));
  }

  void rowsAddedChangedAndDeleted() {
    nameItems();
    Jqitagz* l = open();
    click(l, QStringLiteral("Command4"));
    click(l, QStringLiteral("Command2"));
    JQtedit* d = dialog();
    type(d, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    type(d, QStringLiteral("A(2)"), QStringLiteral("abc"));   // refused at once
    QCOMPARE(d->notice()->message(), QStringLiteral("  请输入数字!"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("A(2)"))->text(), QString());
    // The third decimal shows the rounding to cents: 12.345 is stored as 12.35.
    type(d, QStringLiteral("A(2)"), QStringLiteral("12.345"));
    click(d, QStringLiteral("Command1"));   // no employee
    // The refusal leaves the amount in its box; the save below stores it without its being typed
    // again.
    QCOMPARE(d->notice()->message(), QStringLiteral("  请填写完整!（员工姓名）"));
    type(d, QStringLiteral("Combo2"), QStringLiteral("张三"));
    type(d, QStringLiteral("A(3)"), QStringLiteral("-3"));
    click(d, QStringLiteral("Command1"));   // stored; the dialog stays for the next employee
    QVERIFY(dialog());
    // After a stored row the employee and the amounts are emptied but the department stays, ready
    // for a colleague.
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo2"))->currentText(), QString());
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("A(2)"))->text(), QString());
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo1"))->currentText(), QStringLiteral("生产部"));
    type(d, QStringLiteral("Combo2"), QStringLiteral("赵六"));
    click(d, QStringLiteral("Command2"));   // no amount at all: stored empty
    QVERIFY(!dialog());
    // No step types a date: 2024/05/07 is the one the dialog proposes.
    QCOMPARE(stored(QStringLiteral("select 部门, 姓名, 日期, A2, A3 from GqitaB where A2 is not null")),
             QStringList{"生产部|张三|2024/05/07|12.35|-3"});
    QCOMPARE(stored(QStringLiteral("select 姓名 from GqitaB where A2 is null and A3 is null")), QStringList{"赵六"});
    // A1 has no named item, so it stays null in both rows instead of becoming 0.
    QCOMPARE(stored(QStringLiteral("select count(*) from GqitaB where A1 is null")), QStringList{"2"});
    QCOMPARE(l->rows().rowCount(), 2);
    // The list moves to the row stored last, 赵六.
    QCOMPARE(l->currentRow(), 1);

    // A blanked box keeps the stored amount, 0 stores 0.
    choose(l, 0);
    click(l, QStringLiteral("Command5"));
    d = dialog();
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("A(2)"))->text(), QStringLiteral("12.35"));
    auto* employee = control<QComboBox>(d, QStringLiteral("Combo2"));
    QCOMPARE(employee->currentText(), QStringLiteral("张三"));
    // Leaving the department box confirms the same department: the employee stays, and the
    // department's employees are there to change to.
    emit control<QComboBox>(d, QStringLiteral("Combo1"))->lineEdit()->editingFinished();
    QCOMPARE(employee->currentText(), QStringLiteral("张三"));
    QCOMPARE(employee->count(), 2);   // 张三 and 赵六, in service
    type(d, QStringLiteral("A(2)"), QString());
    type(d, QStringLiteral("A(3)"), QStringLiteral("0"));
    click(d, QStringLiteral("Command4"));
    QCOMPARE(stored(QStringLiteral("select A2, A3 from GqitaB where 姓名 = '张三'")), QStringList{"12.35|0"});
    // Command4 was not clicked in between, so the dialog's save itself brought the list's row up
    // to date.
    QCOMPARE(l->rows().value(0, QStringLiteral("A3")).toDouble(), 0.0);

    // Delete asks; Cancel keeps the row.
    choose(l, 1);
    // Queued before the click, since the question is asked and answered while the click runs.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(l, QStringLiteral("Command6"));
    QCOMPARE(driver->lastText(), QStringLiteral("确实要删除吗？"));
    QCOMPARE(stored(QStringLiteral("select count(*) from GqitaB")), QStringList{"2"});
    choose(l, 1);
    // No answer is queued this time; the driver's default one confirms the deletion.
    click(l, QStringLiteral("Command6"));
    QCOMPARE(stored(QStringLiteral("select 姓名 from GqitaB")), QStringList{"张三"});
  }

  // 增加, fill in, 确定 right after opening: stored with its amount and shown. A write that fails
  // says so, and the dialog keeps what was typed.
  void theFirstRowOfASessionIsStored() {
    nameItems();
    Jqitagz* l = open();
    click(l, QStringLiteral("Command2"));
    JQtedit* d = dialog();
    QVERIFY(control(d, QStringLiteral("A(2)"))->isVisibleTo(d));
    type(d, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    type(d, QStringLiteral("Combo2"), QStringLiteral("张三"));
    type(d, QStringLiteral("A(2)"), QStringLiteral("200"));
    // Armed only now, after the list and the dialog have loaded, so that the fault meets the write
    // and not their own queries.
    db::Connection::failStatement(1);
    click(d, QStringLiteral("Command2"));
    db::Connection::disarmFaults();
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("操作失败!请试着先刷新记录!")});
    QCOMPARE(driver->messages.last().title, QStringLiteral("其它工资"));
    QCOMPARE(dialog(), d);
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo2"))->currentText(), QStringLiteral("张三"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("A(2)"))->text(), QStringLiteral("200"));
    QCOMPARE(stored(QStringLiteral("select count(*) from GqitaB")), QStringList{"0"});

    click(d, QStringLiteral("Command2"));
    QVERIFY(!dialog());
    // Still the one message from the failed attempt: a successful save reports nothing.
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(stored(QStringLiteral("select 部门, 姓名, A2 from GqitaB where A3 is null")), QStringList{"生产部|张三|200"});
    QCOMPARE(l->rows().rowCount(), 1);
    QCOMPARE(l->rows().value(0, QStringLiteral("A2")).toDouble(), 200.0);
    // The first stored row brings up the grid with the rows, though no refresh was ever clicked.
    QVERIFY(control<QTableView>(l, QStringLiteral("MSHFlexGrid1"))->isVisibleTo(l));
  }

  // The condition is the SQL counterpart of the two boxes and is appended to the direct query, so
  // each row states the same filter twice.
  void filtersAndOrderAsDirectSql_data() {
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("condition");
    QTest::newRow("all") << "所有部门" << "" << "";
    QTest::newRow("employee") << "所有部门" << "张三" << " and 姓名 = '张三'";
    QTest::newRow("department and employee") << "生产部" << "赵六" << " and 部门 = '生产部' and 姓名 = '赵六'";
    QTest::newRow("quoted name") << "所有部门" << "O'Brien" << " and 姓名 = 'O''Brien'";
  }
  void filtersAndOrderAsDirectSql() {
    QFETCH(QString, department);
    QFETCH(QString, employee);
    QFETCH(QString, condition);
    nameItems();
    seedRows();
    row(QStringLiteral("生产部"), QStringLiteral("O'Brien"), QStringLiteral("2024/05/02"));
    // Entered before the list opens, so that the name can be chosen in Combo2.
    c().execute(QStringLiteral("insert into ygzl (员工编号, 员工名称, 部门, 是否在职) values ('E9', 'O''Brien', '生产部', '√')"));
    Jqitagz* l = open();
    // Qualified because the member choose, which takes a row number, hides the helper of the same
    // name.
    testing::choose(l, QStringLiteral("Combo1"), department);
    if (!employee.isEmpty()) testing::choose(l, QStringLiteral("Combo2"), employee);
    click(l, QStringLiteral("Command4"));
    QStringList shown;
    for (int r = 0; r < l->rows().rowCount(); ++r) shown << l->rows().value(r, QStringLiteral("ID")).toString();
    // The IDs are compared as a sequence, so a wrong order fails as well as a wrong row. ID comes
    // last in the order to settle rows equal in date, department and name.
    QCOMPARE(shown, stored(QStringLiteral("select ID from GqitaB where 日期 >= '2024/05/01' and 日期 <= '2024/05/07'") + condition +
                           QStringLiteral(" order by 日期, 部门, 姓名, ID")));
  }

  void printsAndExportsTheList() {
    nameItems();
    seedRows();
    Jqitagz* l = open();
    click(l, QStringLiteral("Command4"));
    choose(l, 1);
    click(l, QStringLiteral("Command1"));
    // Printing must not move the selection; the export below is held to the same.
    QCOMPARE(l->currentRow(), 1);
    // The preview of the rows in their order, without the hidden key column.
    QCOMPARE(driver->reportTitles, QStringList{"其　它 工　资  表"});
    const QString printed = driver->lastReportText;
    for (const QString& t : {QStringLiteral("　　　部门　"), QStringLiteral("　 　交通　"), QStringLiteral("　 　餐补 ")}) QVERIFY(printed.contains(t));
    QVERIFY(!printed.contains(QStringLiteral("ID")));
    QVERIFY(printed.indexOf(QStringLiteral("赵六")) < printed.indexOf(QStringLiteral("李四")));
    QVERIFY(printed.indexOf(QStringLiteral("李四")) < printed.indexOf(QStringLiteral("张三")));

    click(l, QStringLiteral("Command7"));
    QCOMPARE(l->currentRow(), 1);
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, QStringLiteral("其它工资"));
    QCOMPARE(cells.value("A3").value, QStringLiteral("部门：所有部门"));
  }

  void changeRacingADelete() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    row(QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/07"), 1);
    const qlonglong id = c().scalar(QStringLiteral("select ID from GqitaB")).toLongLong();
    // Declared outside the callbacks so that the outcome is checked in the test function itself,
    // where a failed check ends the test.
    payroll::Written theirs;
    QVariantList written;
    dbs->meanwhileOnAnother([&] { c().execute(QStringLiteral("delete from GqitaB where ID = ?"), {id}); },
                            [&](db::Connection& other) {
                              theirs = payroll::changeOtherWage(other, id, {QStringLiteral("生产部"), QStringLiteral("张三"),
                                                                            QDate(2024, 5, 7), {{2, QStringLiteral("3")}}}, {}, written);
                            });
    QCOMPARE(int(theirs.outcome), int(payroll::Outcome::Missing));
    // The late change must not bring the deleted row back.
    QCOMPARE(stored(QStringLiteral("select count(*) from GqitaB")), QStringList{"0"});
  }
};

QTEST_MAIN(OtherWagesTest)
#include "OtherWagesTest.moc"
