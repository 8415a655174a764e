// LORVAN_DB_TEST
// Employees (unique codes, search, the salesman list), departments and employee categories.
#include <QtTest>

#include "masterdata/Employees.h"
#include "masterdata/YgzlD.h"
#include "platform/Recordset.h"
#include "widgets/form/Forms.h"
#include "core/Salesmen.h"
#include "support/FormTest.h"
#include "widgets/form/QueryModel.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using namespace testing;

// Drives the employee list YgzlD, its add, modify and find dialogs and the two small tables edited
// in a grid through their widgets, then checks the outcome in the business database. A test
// usually seeds rows with addEmployee, shows a form, clicks a button that opens a dialog, and
// reads back rows, window titles or the messages recorded by driver. Row counts are compared with
// absolute numbers, so the tables must be empty when a test starts. Answers to confirmation
// questions have to be queued before the click that asks them.
class EmployeesTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Only name and code are typed, so the other columns checked here show what the dialog supplies
  // by itself. MSHFlexGrid2 stands in for the rows while the list is empty and must disappear with
  // the first employee.
  void addStoresDefaultsAndRefusesTheSameCodeTwice() {
    QWidget* list = Forms::show("YgzlD");
    QCOMPARE(list->windowTitle(), QString("员工--资料  －* 共: 0 条记录 *－"));
    QVERIFY(control<QTableView>(list, "MSHFlexGrid2")->isVisibleTo(list));
    click(list, "Command1");
    QWidget* dialog = Forms::find("Ygedit");
    type(dialog, "Text1(0)", "张三");
    type(dialog, "Text1(1)", " E01 ");
    click(dialog, "Command1");
    QVERIFY(Forms::find("Ygedit"));   // stays open for the next employee
    QCOMPARE(list->windowTitle(), QString("员工--资料  －* 共: 1 条记录 *－"));
    QVERIFY(!control<QTableView>(list, "MSHFlexGrid2")->isVisibleTo(list));
    db::Recordset rs(dbs->business, "select * from ygzl");
    // The code is stored with the blanks it was typed with, so the duplicate check has to ignore
    // them on the stored side as well as on the typed side.
    QCOMPARE(rs.text("员工编号"), QString(" E01 "));
    QCOMPARE(rs.text("性别"), QString("男"));
    // The wage was not typed and the add still passed, although an emptied wage box is refused in
    // addRefusals.
    QCOMPARE(rs.number("基本工资"), 0.0);
    QCOMPARE(rs.text("是否在职"), QString("√"));
    // A flag column holds either √ or a single blank, and the untouched text columns below hold a
    // single blank too, not an empty string.
    QCOMPARE(rs.text("业务员"), QString(" "));
    QCOMPARE(rs.text("出生日期"), QString("2002/04/30"));
    for (const char* c : {"部门", "学历", "员工类别", "身份证号", "籍贯", "家庭电话", "职务", "邮编", "工作电话",
                          "email_", "住址", "备注"})
      QCOMPARE(rs.text(QString::fromUtf8(c)), QString(" "));
    // The dialog keeps the code after a successful add, so a second click submits the same
    // employee again.
    click(dialog, "Command1");
    QCOMPARE(driver->lastText(), QString("员工编号重复！"));
    QCOMPARE(driver->messages.last().title, QString("添加员工"));
    type(dialog, "Text1(1)", "E01");   // blanks around a code do not make it another code
    click(dialog, "Command1");
    QCOMPARE(driver->lastText(), QString("员工编号重复！"));
    QCOMPARE(dbs->business.scalar("select count(*) from ygzl").toInt(), 1);
  }

  // Each row spoils one field and leaves the others valid, so the expected message can only come
  // from that field.
  void addRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("message");
    QTest::newRow("wage with letters") << "李四" << "E02" << "12abc" << "基本工资请输入数字！";
    QTest::newRow("empty wage") << "李四" << "E02" << "" << "基本工资请输入数字！";
    // A name of one blank counts as missing, just like the empty code in the next row.
    QTest::newRow("no name") << " " << "E02" << "0" << "您必须输入员工名称和员工编号！";
    QTest::newRow("no code") << "李四" << "" << "0" << "您必须输入员工名称和员工编号！";
  }
  void addRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, wage);
    QFETCH(QString, message);
    click(Forms::show("YgzlD"), "Command1");
    QWidget* dialog = Forms::find("Ygedit");
    type(dialog, "Text1(0)", name);
    type(dialog, "Text1(1)", code);
    // The wage is typed in every row, even as an empty text, because the dialog's own starting
    // value would otherwise pass the number check.
    type(dialog, "Text4", wage);
    click(dialog, "Command1");
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(dbs->business.scalar("select count(*) from ygzl").toInt(), 0);
  }

  // Three attempts run in the same open dialog: a code taken by another employee, then name and
  // code both empty, then valid values. The refusals must leave the dialog usable for the next
  // attempt.
  void modifyKeepsOrChangesTheCode() {
    addEmployee("E01", "张三", "销售部", "正式", "2001/03/01", true);
    addEmployee("E02", "李四", "生产部", "临时", "2003/07/01", false);
    QWidget* list = Forms::show("YgzlD");
    // Rows count from 0, so row 1 is the second employee, E02, as the dialog's Text5 confirms.
    setCurrentCell(control<QTableView>(list, "MSHFlexGrid1"), 1, 1);
    click(list, "Command2");
    QWidget* dialog = Forms::find("Ygedit");
    QCOMPARE(control<QLineEdit>(dialog, "Text5")->text(), QString("E02"));
    QCOMPARE(control<QDateEdit>(dialog, "DTPicker2")->date(), QDate(2003, 7, 1));
    // addEmployee stores 男 for everyone, so Option2 must be off.
    QVERIFY(control<QRadioButton>(dialog, "Option2")->isChecked() == false);
    type(dialog, "Text1(1)", "E01");
    click(dialog, "Command3");
    QCOMPARE(driver->lastText(), QString("你所修改的员工编号重复！"));
    type(dialog, "Text1(1)", "");
    type(dialog, "Text1(0)", "");
    click(dialog, "Command3");
    QCOMPARE(driver->lastText(), QString("请输入员工名称或员工编号！"));
    type(dialog, "Text1(0)", "李四改");
    // Putting the employee's own code back must not count as a duplicate, so the check has to
    // leave out the row being changed.
    type(dialog, "Text1(1)", "E02");
    // The comma is taken as a thousands separator: "3,500.5" is stored as 3500.5.
    type(dialog, "Text4", "3,500.5");
    control<QCheckBox>(dialog, "Check2")->setChecked(true);
    click(dialog, "Command3");
    // A successful change closes the dialog, unlike a successful add.
    QVERIFY(!Forms::find("Ygedit"));
    db::Recordset rs(dbs->business, "select * from ygzl where 员工编号 = ?", {"E02"});
    QCOMPARE(rs.text("员工名称"), QString("李四改"));
    QCOMPARE(rs.number("基本工资"), 3500.5);
    QCOMPARE(rs.text("业务员"), QString("√"));
  }

  void deleteAsksAndRemovesTheCurrentRow() {
    addEmployee("E01", "张三", "销售部", "正式", "2001/03/01", true);
    addEmployee("E02", "李四", "生产部", "临时", "2003/07/01", false);
    QWidget* list = Forms::show("YgzlD");
    // One Cancel is queued for the first delete, which must leave both rows. The second click
    // finds the queue empty and goes through.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(list, "Command3");
    QCOMPARE(driver->messages.last().title, QString("删除"));
    QCOMPARE(dbs->business.scalar("select count(*) from ygzl").toInt(), 2);
    click(list, "Command3");   // nothing clicked since loading: the first listed employee
    QCOMPARE(dbs->business.scalar("select 员工编号 from ygzl").toString(), QString("E02"));
  }

  // The column found holds the expected codes in list order, joined by blanks; an empty text means
  // that no employee matches. When byDate is false, the operators, the dates and the join are not
  // entered at all.
  void search_data() {
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QString>("op1");
    QTest::addColumn<QDate>("date1");
    QTest::addColumn<QString>("join");
    QTest::addColumn<QString>("op2");
    QTest::addColumn<QDate>("date2");
    QTest::addColumn<QString>("found");
    const QDate none;
    QTest::newRow("nothing") << "" << "" << "" << false << "=" << none << "" << "=" << none << "E01 E02 E03";
    QTest::newRow("department") << "销售部" << "" << "" << false << "=" << none << "" << "=" << none << "E01 E03";
    QTest::newRow("code trimmed") << "" << " E02 " << "" << false << "=" << none << "" << "=" << none << "E02";
    QTest::newRow("name") << "" << "" << "王五" << false << "=" << none << "" << "=" << none << "E03";
    QTest::newRow("joined on or after") << "" << "" << "" << true << ">=" << QDate(2003, 1, 1) << "" << "="
                                        << none << "E02 E03";
    // All three joined after 2001/01/01, but E03 with 2005/01/10 fails the second condition, which
    // leaves E01 and E02.
    QTest::newRow("and") << "" << "" << "" << true << ">" << QDate(2001, 1, 1) << "且" << "<"
                         << QDate(2004, 1, 1) << "E01 E02";
    // The two dates must be grouped before the department applies: 销售部 and (before 2002 or after
    // 2003). E02 joined on 2003/07/01 and meets the second date, so without the grouping this
    // employee of 生产部 would be found too.
    QTest::newRow("or keeps the department") << "销售部" << "" << "" << true << "<" << QDate(2002, 1, 1) << "或"
                                             << ">" << QDate(2003, 1, 1) << "E01 E03";
    // The quote must reach the query as plain data; the search then finds nothing and the dialog
    // closes normally.
    QTest::newRow("quote in name") << "" << "" << "O'Neil" << false << "=" << none << "" << "=" << none << "";
  }
  void search() {
    QFETCH(QString, department);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, byDate);
    QFETCH(QString, op1);
    QFETCH(QDate, date1);
    QFETCH(QString, join);
    QFETCH(QString, op2);
    QFETCH(QDate, date2);
    QFETCH(QString, found);
    addEmployee("E01", "张三", "销售部", "正式", "2001/03/01", true);
    addEmployee("E02", "李四", "生产部", "临时", "2003/07/01", false);
    addEmployee("E03", "王五", "销售部", "正式", "2005/01/10", true);
    // The cast gives access to rows(), from which the listed codes are read further down.
    auto* list = static_cast<YgzlD*>(Forms::show("YgzlD"));
    click(list, "Command6");
    QWidget* find = Forms::find("Ygfind");
    // The department is on offer because addEmployee also enters it in ygbm.
    QVERIFY(control<QComboBox>(find, "Combo1")->findText("销售部") >= 0);
    // The second operator stays disabled until a join is chosen, so Option1 or Option2 has to be
    // clicked before Combo4 is filled.
    QVERIFY(!control<QComboBox>(find, "Combo4")->isEnabled());
    type(find, "Combo1", department);
    type(find, "Text1", code);
    type(find, "Text2", name);
    if (byDate) {
      click(find, "Check1");
      QVERIFY(control<QComboBox>(find, "Combo3")->isEnabled());
      type(find, "Combo3", op1);
      control<QDateEdit>(find, "DTPicker1")->setDate(date1);
      if (!join.isEmpty()) {
        click(find, join == "且" ? "Option1" : "Option2");
        QVERIFY(control<QComboBox>(find, "Combo4")->isEnabled());
        type(find, "Combo4", op2);
        control<QDateEdit>(find, "DTPicker2")->setDate(date2);
      }
    }
    click(find, "Command1");
    QVERIFY(!Forms::find("Ygfind"));
    QStringList codes;
    for (int r = 0; r < list->rows().rowCount(); ++r) codes << list->rows().value(r, "员工编号").toString();
    QCOMPARE(codes.join(' '), found);
    QCOMPARE(control<QTableView>(list, "MSHFlexGrid2")->isVisibleTo(list), codes.isEmpty());
  }

  // The list is narrowed to 销售部 before printing, so the report must follow the listed rows and not
  // the whole table: E01 appears and 李四 does not.
  void printHoldsTheListedEmployees() {
    addEmployee("E01", "张三", "销售部", "正式", "2001/03/01", true);
    addEmployee("E02", "李四", "生产部", "临时", "2003/07/01", false);
    QWidget* list = Forms::show("YgzlD");
    click(list, "Command6");
    type(Forms::find("Ygfind"), "Combo1", "销售部");
    click(Forms::find("Ygfind"), "Command1");
    click(list, "Command5");
    QCOMPARE(driver->reportTitles, QStringList{"员工资料报表"});
    const QString& text = driver->lastReportText;
    for (const char* s : {"员　工　档　案", "员工姓名", "张三", "员工编号", "E01", "入职日期", "2001/03/01", "工作电话"})
      QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    QVERIFY(!text.contains("李四"));
  }

  // The list's dialogs close with it; a find dialog that has no list searches nothing and closes.
  void dialogsGoWithTheirList() {
    QWidget* list = Forms::show("YgzlD");
    click(list, "Command6");
    click(list, "Command1");
    Forms::unload("YgzlD");
    // Runs the pending deferred deletions, which would otherwise wait for an event loop, so that
    // the lookups below see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find("Ygfind"));
    QVERIFY(!Forms::find("Ygedit"));
    QWidget* find = Forms::show("Ygfind");
    type(find, "Text2", "张三");
    click(find, "Command1");
    QVERIFY(!Forms::find("Ygfind"));
    QVERIFY(driver->messages.isEmpty());
  }

  // Neither a date condition nor a join is switched on here, yet the text in the second operator
  // box is still checked, and the refusal keeps the dialog open.
  void badOperatorIsRefused() {
    click(Forms::show("YgzlD"), "Command6");
    QWidget* find = Forms::find("Ygfind");
    type(find, "Combo4", "<>");
    click(find, "Command1");
    QCOMPARE(driver->lastText(), QString("符号输入错误"));
    QVERIFY(Forms::find("Ygfind"));
  }

  // Both flags must be set: E02 is employed but no salesman, E03 is a salesman but no longer
  // employed, so only E01 remains.
  void salesmenAreTheActiveSalespersons() {
    addEmployee("E01", "张三", "销售部", "正式", "2001/03/01", true);
    addEmployee("E02", "李四", "销售部", "正式", "2001/03/01", false);
    addEmployee("E03", "王五", "销售部", "正式", "2001/03/01", true, false);
    db::Recordset rs;
    staff::openSalesmanRs(dbs->business, rs);
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.text("员工名称"), QString("张三"));
  }

  void departmentsAndCategoriesAreEditedInPlace_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("departments") << "YgbmD" << "ygbm" << "部门名称";
    QTest::newRow("categories") << "YglbD" << "yglb" << "职员类别";
  }
  void departmentsAndCategoriesAreEditedInPlace() {
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QWidget* w = Forms::show(form);
    click(w, "Command3");   // empty: nothing
    // Each click adds a row holding a single blank at once, and two equal blank rows may stand
    // side by side.
    click(w, "Command1");
    click(w, "Command1");
    QCOMPARE(dbs->business.scalar("select count(*) from " + table + " where " + column + " = ?", {" "}).toInt(), 2);
    auto* grid = control<QTableView>(w, "DataGrid1");
    // Setting the cell writes through to the table without a separate save. The query reads the
    // lowest ID, which is grid row 0.
    grid->model()->setData(grid->model()->index(0, 0), "外协加工部");
    QCOMPARE(dbs->business.scalar("select " + column + " from " + table + " order by ID").toString(),
             QString("外协加工部"));
    // Deleting acts on the current row and asks nothing, as the empty message list shows.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    click(w, "Command3");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(dbs->business.scalar("select count(*) from " + table).toInt(), 1);
  }

private:
  // Writes the row straight into ygzl, past the dialog and its checks. The joining date is a text
  // as yyyy/MM/dd, and the two flags are turned into √ or a blank.
  void addEmployee(const QString& code, const QString& name, const QString& department, const QString& category,
                   const QString& joined, bool salesman, bool employed = true) {
    dbs->business.execute(
        "insert into ygzl (员工编号, 员工名称, 性别, 部门, 员工类别, 入职日期, 基本工资, 是否在职, 业务员) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {code, name, "男", department, category, joined, 1000.0, employed ? "√" : " ", salesman ? "√" : " "});
    // Several employees may share a department, such as 销售部 for E01 and E03, so the outcome of
    // this insert is not looked at.
    dbs->business.tryExecute("insert into ygbm (部门名称) values (?)", {department});
  }
};

QTEST_MAIN(EmployeesTest)
#include "EmployeesTest.moc"
