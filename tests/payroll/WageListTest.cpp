// LORVAN_DB_TEST
// The piece-rate and time wage lists: the window as it opens, filters and order against direct
// SQL, lines added, overwritten and deleted through the line dialog, export and print over the
// list's own rows, and an overwrite meeting a delete.
#include <QtTest>

#include "app/RegisterForms.h"
#include "core/StatusPanel.h"
#include "payroll/NoticePanel.h"
#include "payroll/PayrollFixture.h"
#include "payroll/WageBook.h"
#include "payroll/WageLineEdit.h"
#include "payroll/WageList.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;
using testing::type;

// Runs the two wage lists, piece-rate (JiJianGz over GjjLL) and time (JishiGz over GjsLL), against
// a real database. Tests put lines in directly by SQL or through the line dialog, refresh the list
// with Command4, and compare its rows with what the table holds. Changes made in the dialog reach
// the open list at once, while filters and order apply again only at a refresh. Databases and
// driver are new for each test; the export folder is shared by them all.
class WageListTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
  QTemporaryDir exports;

  db::Connection& c() { return dbs->business; }
  // The two tables differ only in the prefix of three column names, 计件 or 计时. Table and prefix are
  // put into the SQL text, since placeholders can stand only for values. The default quantity of
  // 10 at a rate of 0.5 gives an amount of 5.
  void line(const QString& table, const QString& dept, const QString& name, const QString& date, double qty = 10) {
    const QString k = table == QLatin1String("GjjLL") ? QStringLiteral("计件") : QStringLiteral("计时");
    c().execute(QStringLiteral("insert into %1 (部门, 姓名, 日期, %2工种, %2工序, %2数量, 工价, 合计金额) values (?, ?, ?, '车工', '打磨', ?, 0.5, ?)")
                    .arg(table, k),
                {dept, name, date, qty, qty * 0.5});
  }
  // Five of the seven lines fall in the period 05/01 to 05/07, two dates that are themselves
  // included. The two 赵六 lines are alike in everything but their key, so only the ID can settle
  // their order.
  void seedLines(const QString& table) {
    line(table, QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/01"));
    line(table, QStringLiteral("销售部"), QStringLiteral("李四"), QStringLiteral("2024/05/07"));
    line(table, QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/07"));
    line(table, QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/05/03"));
    line(table, QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/04/30"));   // before the period
    line(table, QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/08"));   // after it
    line(table, QStringLiteral("生产部"), QStringLiteral("赵六"), QStringLiteral("2024/05/03"));
  }
  WageList* open(const QString& name) { return static_cast<WageList*>(Forms::show(name)); }
  // The keys in the order the list holds its rows, so a comparison checks both the selection and
  // the sorting.
  QStringList ids(const WageList* list) {
    QStringList out;
    for (int r = 0; r < list->rows().rowCount(); ++r) out << list->rows().value(r, QStringLiteral("ID")).toString();
    return out;
  }
  // Makes the row current as a click in the grid would; overwrite and delete act on the current
  // row.
  void choose(QWidget* list, int row) {
    auto* grid = control<QTableView>(list, QStringLiteral("MSHFlexGrid1"));
    grid->setCurrentIndex(grid->model()->index(row, 0));
  }
  // Null when the dialog is not open, which the tests use to check that it has closed.
  WageLineEdit* dialog(const QString& name) { return static_cast<WageLineEdit*>(Forms::find(name)); }
  // The order matters: choosing a department empties the employee box, and choosing an operation
  // fills in the rate, so employee and rate are typed after them.
  void typeLine(QWidget* d, const QString& employee, const QString& quantity) {
    type(d, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    type(d, QStringLiteral("Combo2"), employee);
    type(d, QStringLiteral("Combo3"), QStringLiteral("车工"));
    type(d, QStringLiteral("Combo4"), QStringLiteral("打磨"));
    type(d, QStringLiteral("Text1"), QStringLiteral("0.35"));
    type(d, QStringLiteral("Text2"), quantity);
  }
  QStringList stored(const QString& sql) { return fixture::rowTexts(c(), sql); }

private slots:
  void initTestCase() {
    registerAllForms();
    // The exports go to a temporary folder that is removed when the test object is destroyed.
    exportgrid::setFolder(exports.path());
  }
  void init() {
    fixture::start(dbs, driver);
    fixture::seedPayroll(c());
  }
  void cleanup() {
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void opensOnThisMonthWithAnEmptyGrid() {
    seedLines(QStringLiteral("GjjLL"));
    QStringList shown;
    // The sink keeps a reference to the local list of texts, so it is taken away again as soon as
    // the form is open.
    status::setSink([&shown](const QString& t) { shown << t; });
    WageList* list = open(QStringLiteral("JiJianGz"));
    status::setSink(nullptr);
    QCOMPARE(shown, (QStringList{QString(29, ' '), "正在加载:计件工资数据,请稍后...", "完成"}));
    QCOMPARE(list->windowTitle(), QStringLiteral("计件工资操作"));
    QCOMPARE(list->from(), QDate(2024, 5, 1));
    QCOMPARE(list->to(), QDate(2024, 5, 7));
    auto* departments = control<QComboBox>(list, QStringLiteral("Combo1"));
    QCOMPARE(departments->currentText(), QStringLiteral("所有部门"));
    // 所有部门 and the two seeded departments.
    QCOMPARE(departments->count(), 3);
    auto* staff = control<QComboBox>(list, QStringLiteral("Combo2"));
    QCOMPARE(staff->currentText(), QString());
    QCOMPARE(staff->count(), 3);   // in service only
    // Lines of this month exist, yet none are shown on opening: the data grid stays hidden behind
    // an empty one until Command4 is clicked.
    QVERIFY(control(list, QStringLiteral("MSHFlexGrid1"))->isHidden());
    auto* empty = control<QTableView>(list, QStringLiteral("MSHFlexGrid2"));
    // Headed with the table's own columns (PostgreSQL folds the key's name), the key itself hidden.
    QCOMPARE(empty->model()->headerData(8, Qt::Horizontal).toString().compare(QStringLiteral("ID"), Qt::CaseInsensitive), 0);
    QVERIFY(empty->isColumnHidden(8));
    QCOMPARE(empty->model()->rowCount(), 0);

    testing::choose(list, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    // 张三 and 赵六; 王五 is in the department but not in service.
    QCOMPARE(staff->count(), 2);
    QCOMPARE(staff->itemText(1), QStringLiteral("赵六"));
    QCOMPARE(staff->currentText(), QString());

    click(list, QStringLiteral("Command4"));
    auto* grid = control<QTableView>(list, QStringLiteral("MSHFlexGrid1"));
    QVERIFY(!grid->isHidden());
    QCOMPARE(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("　计件数量"));
    QCOMPARE(grid->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("　　合计金额"));
    QCOMPARE(grid->model()->index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    QVERIFY(grid->isColumnHidden(8));
    // Back to the opening width of 695 pixels, so that the columns have their unscaled widths. At
    // 15 twips to the pixel, 1198 gives 79.9, rounded to 80, and 1438 gives 95.9, rounded to 96.
    list->resize(10425 / 15, 400);
    QCOMPARE(grid->columnWidth(0), 80);   // 1198 twips at the opening width of 10425
    QCOMPARE(grid->columnWidth(7), 96);   // 1438
  }

  // The last column is the SQL condition that matches the choices made in the boxes; it is
  // appended to the direct query.
  void filtersAndOrderAsDirectSql_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("where");
    for (const char* form : {"JiJianGz", "JishiGz"}) {
      const QString f = QString::fromLatin1(form);
      QTest::newRow(qPrintable(f + " all")) << f << "所有部门" << "" << "";
      QTest::newRow(qPrintable(f + " employee")) << f << "所有部门" << "张三" << " and 姓名 = '张三'";
      QTest::newRow(qPrintable(f + " department")) << f << "生产部" << "" << " and 部门 = '生产部'";
      QTest::newRow(qPrintable(f + " both")) << f << "生产部" << "赵六" << " and 部门 = '生产部' and 姓名 = '赵六'";
    }
  }
  void filtersAndOrderAsDirectSql() {
    QFETCH(QString, form);
    QFETCH(QString, department);
    QFETCH(QString, employee);
    QFETCH(QString, where);
    const bool piece = form == QLatin1String("JiJianGz");
    const QString table = piece ? QStringLiteral("GjjLL") : QStringLiteral("GjsLL");
    seedLines(table);
    WageList* list = open(form);
    // Department first, since choosing one empties the employee box.
    testing::choose(list, QStringLiteral("Combo1"), department);
    if (!employee.isEmpty()) testing::choose(list, QStringLiteral("Combo2"), employee);
    click(list, QStringLiteral("Command4"));
    // Dates are stored as yyyy/MM/dd text, so comparing them as text also compares them as dates.
    // The piece-rate list runs from the newest date down, the time list from the oldest up. For 张三
    // in the piece-rate list that gives 05/07, then 05/01.
    const QStringList expected =
        stored(QStringLiteral("select ID from %1 where 日期 >= '2024/05/01' and 日期 <= '2024/05/07'%2 order by 日期 %3, 部门, 姓名, ID")
                   .arg(table, where, piece ? QStringLiteral("desc") : QString()));
    // Without this, two empty lists would count as equal and the row would prove nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ids(list), expected);
  }

  void linesAddedOverwrittenAndDeleted() {
    WageList* list = open(QStringLiteral("JiJianGz"));
    click(list, QStringLiteral("Command2"));
    WageLineEdit* d = dialog(QStringLiteral("JJLLedit"));
    QVERIFY(d);
    // One dialog serves both uses: for a new line the add button shows and the overwrite button is
    // hidden, and for an existing line it is the other way round.
    QVERIFY(!control(d, QStringLiteral("Command1"))->isHidden() && control(d, QStringLiteral("Command4"))->isHidden());
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo1"))->count(), 2);   // no "所有部门"
    typeLine(d, QStringLiteral("张三"), QStringLiteral("120"));
    click(d, QStringLiteral("Command1"));   // 增  加: stays open for the next employee
    QCOMPARE(stored(QStringLiteral("select 部门, 姓名, 日期, 计件工种, 计件工序, 计件数量, 工价, 合计金额 from GjjLL")),
             QStringList{"生产部|张三|2024/05/07|车工|打磨|120|0.35|42"});
    // After an add, employee and quantity are emptied while the rate stays for the next employee.
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text2"))->text(), QString());
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo2"))->currentText(), QString());
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1"))->text(), QStringLiteral("0.35"));
    QCOMPARE(list->rows().rowCount(), 1);   // shown before any refresh
    // The add has just emptied the employee box, so confirming now is refused and the dialog stays
    // open.
    click(d, QStringLiteral("Command2"));
    QCOMPARE(d->notice()->message(), QStringLiteral("  请填写完整!（员工姓名）"));
    type(d, QStringLiteral("Combo2"), QStringLiteral("赵六"));
    type(d, QStringLiteral("Text2"), QStringLiteral("10"));
    control<QDateEdit>(d, QStringLiteral("DTPicker1"))->setDate(QDate(2024, 4, 1));   // outside the period
    click(d, QStringLiteral("Command2"));
    QVERIFY(!dialog(QStringLiteral("JJLLedit")));
    // The new line joins the list although its date lies outside the period, and it becomes the
    // current row. The refresh below applies the period again and leaves one row.
    QCOMPARE(list->rows().rowCount(), 2);
    QCOMPARE(list->rows().value(1, QStringLiteral("日期")).toString(), QStringLiteral("2024/04/01"));   // last until a refresh
    QCOMPARE(list->currentRow(), 1);
    click(list, QStringLiteral("Command4"));
    QCOMPARE(list->rows().rowCount(), 1);

    choose(list, 0);
    click(list, QStringLiteral("Command5"));
    d = dialog(QStringLiteral("JJLLedit"));
    QVERIFY(control(d, QStringLiteral("Command1"))->isHidden() && !control(d, QStringLiteral("Command4"))->isHidden());
    QCOMPARE(control<QComboBox>(d, QStringLiteral("Combo2"))->currentText(), QStringLiteral("张三"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text3"))->text(), QStringLiteral("42.00"));
    type(d, QStringLiteral("Text2"), QStringLiteral("20"));
    // 0.35 × 20 = 7.00. The rate came from the stored line, so only the quantity is typed.
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text3"))->text(), QStringLiteral("7.00"));
    click(d, QStringLiteral("Command4"));
    QVERIFY(!dialog(QStringLiteral("JJLLedit")));
    QCOMPARE(stored(QStringLiteral("select 姓名, 计件数量, 合计金额 from GjjLL where 日期 = '2024/05/07'")), QStringList{"张三|20|7"});
    QCOMPARE(list->rows().value(0, QStringLiteral("计件数量")).toDouble(), 20.0);

    // The queued Cancel answers the first question and both lines stay. The second click finds no
    // answer queued, and the driver's own reply lets the delete go ahead.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(list, QStringLiteral("Command6"));
    QCOMPARE(driver->lastText(), QStringLiteral("确实要删除吗？"));
    QCOMPARE(stored(QStringLiteral("select count(*) from GjjLL")), QStringList{"2"});
    click(list, QStringLiteral("Command6"));
    // The line of 04/01 is still in the table but outside the period. The list itself has lost its
    // last row, so its grid is hidden again.
    QCOMPARE(stored(QStringLiteral("select 日期 from GjjLL")), QStringList{"2024/04/01"});
    QVERIFY(control(list, QStringLiteral("MSHFlexGrid1"))->isHidden());
  }

  void overwriteOfALineDeletedMeanwhileSaysSo() {
    seedLines(QStringLiteral("GjsLL"));
    WageList* list = open(QStringLiteral("JishiGz"));
    click(list, QStringLiteral("Command4"));
    choose(list, 0);
    const QString id = list->rows().value(0, QStringLiteral("ID")).toString();
    click(list, QStringLiteral("Command5"));
    WageLineEdit* d = dialog(QStringLiteral("JsLLedit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("计时工资编辑"));
    // Removes the line while the dialog still holds it, so the overwrite finds no row with that
    // key. It must report this and not insert the line anew.
    c().execute(QStringLiteral("delete from GjsLL where ID = ?"), {id});
    type(d, QStringLiteral("Text2"), QStringLiteral("3"));
    click(d, QStringLiteral("Command4"));
    QCOMPARE(driver->lastText(), QStringLiteral("保存失败：该行已被其他工作站删除！"));
    QVERIFY(dialog(QStringLiteral("JsLLedit")));   // what was entered stays
    QCOMPARE(stored(QStringLiteral("select count(*) from GjsLL where ID = ") + id), QStringList{"0"});
  }

  void exportAndPrintTakeTheListsRows() {
    seedLines(QStringLiteral("GjjLL"));
    WageList* list = open(QStringLiteral("JiJianGz"));
    testing::choose(list, QStringLiteral("Combo1"), QStringLiteral("生产部"));
    click(list, QStringLiteral("Command4"));
    click(list, QStringLiteral("Command2"));   // a line added since the refresh is printed too
    WageLineEdit* d = dialog(QStringLiteral("JJLLedit"));
    // 李四 is entered under 生产部, so this line fits the list's department filter although he belongs
    // to 销售部.
    typeLine(d, QStringLiteral("李四"), QStringLiteral("3"));
    click(d, QStringLiteral("Command2"));
    choose(list, 1);
    QCOMPARE(list->currentRow(), 1);
    // Four seeded lines of 生产部 in the period plus the one just added make five.
    const int rows = list->rows().rowCount();

    click(list, QStringLiteral("Command7"));
    // Neither the export nor the print below may move the user's current row.
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, QStringLiteral("计件工资"));
    QCOMPARE(cells.value("A3").value, QStringLiteral("部门：生产部"));
    QCOMPARE(cells.value("C3").value, QStringLiteral("姓名："));
    QCOMPARE(cells.value("E3").value, QStringLiteral("日期从：2024/05/01 到 2024/05/07"));
    QCOMPARE(cells.value("H4").value, QStringLiteral("　　合计金额"));
    QVERIFY(!cells.contains("I4"));   // no ID
    // Captions are in row 4 and lines start in row 5, so with five lines A9 is filled and A10 is
    // not.
    QVERIFY(cells.contains(QStringLiteral("A%1").arg(4 + rows)));
    QVERIFY(!cells.contains(QStringLiteral("A%1").arg(5 + rows)));

    click(list, QStringLiteral("Command1"));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(driver->reportTitles.last(), QStringLiteral("计件工资报表"));
    const QString printed = driver->lastReportText;
    QVERIFY(printed.contains(QStringLiteral("计件工资明细表")));
    QVERIFY(printed.contains(QStringLiteral("李四")));
    QVERIFY(!printed.contains(QStringLiteral("2024/04/30")));
    // Each line names 车工 once, so counting it counts the printed lines.
    QCOMPARE(printed.count(QStringLiteral("车工")), rows);

    // After a refresh that finds nothing, the export holds no line.
    testing::choose(list, QStringLiteral("Combo1"), QStringLiteral("销售部"));
    testing::choose(list, QStringLiteral("Combo2"), QStringLiteral("李四"));
    // The only 李四 line in 销售部 is dated 05/07, so ending the period on 05/02 leaves nothing.
    list->findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->setDate(QDate(2024, 5, 2));
    click(list, QStringLiteral("Command4"));
    click(list, QStringLiteral("Command7"));
    const auto empty = testing::readCells(driver->opened.last().toLocalFile());
    QVERIFY(empty.contains("A3"));   // the filter lines
    // Row 5 would hold the first line.
    QVERIFY(!empty.contains("A5"));
  }

  // On a shared database an overwrite waiting on another workstation's delete is told the line is gone.
  void overwriteRacingADelete() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    line(QStringLiteral("GjjLL"), QStringLiteral("生产部"), QStringLiteral("张三"), QStringLiteral("2024/05/07"));
    const qlonglong id = c().scalar(QStringLiteral("select ID from GjjLL")).toLongLong();
    payroll::Written theirs;
    // The delete runs on this test's connection and the overwrite on a second one, since one
    // connection could not wait for itself.
    dbs->meanwhileOnAnother([&] { c().execute(QStringLiteral("delete from GjjLL where ID = ?"), {id}); },
                            [&](db::Connection& other) {
                              theirs = payroll::overwriteLine(other, PayKind::Piece, id,
                                                              {QStringLiteral("生产部"), QStringLiteral("张三"), QDate(2024, 5, 7),
                                                               QStringLiteral("车工"), QStringLiteral("打磨"), 1, 1, 1});
                            });
    // Compared as int so that a failure prints both values. The count below shows that the
    // overwrite did not bring the line back.
    QCOMPARE(int(theirs.outcome), int(payroll::Outcome::Missing));
    QCOMPARE(stored(QStringLiteral("select count(*) from GjjLL")), QStringList{"0"});
  }
};

QTEST_MAIN(WageListTest)
#include "WageListTest.moc"
