// LORVAN_DB_TEST
// The stocktake window: signed differences typed and picked, the line messages, the save and its
// refusals, browsing with eight-line padding, the delete, and the printout with its own total.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "warehouse/CcPandian.h"
#include "warehouse/StockDocsFixture.h"
#include "widgets/form/Forms.h"

namespace stocktake_form_test {

namespace {
// Drives the stocktake window as a user would, by cell entry and button clicks, and then checks
// the grid, the messages the scripted driver caught and the rows in the database. init() sets up
// the databases again before each test, so the first document is always PD-2024/05/07-0001 and
// stock starts from the fixture's figures. The enumerators are the grid's column numbers, so their
// order must follow the grid. Refusal tests compare a dump of the stock tables from before and
// after.
enum Col { Code, Name, Process, Unit, Difference, Remark };

// An empty warehouse leaves the combo box untouched, which is how the tests reach the refusals for
// a missing warehouse.
CcPandian* openStocktake(const QString& warehouse = QStringLiteral("原料仓")) {
  auto* f = static_cast<CcPandian*>(Forms::show(QStringLiteral("CcPandian")));
  if (!warehouse.isEmpty()) testing::choose(f, QStringLiteral("Combo2"), warehouse);
  return f;
}
// A cell without an item reads as empty text, so the checks need not tell a missing item from a
// blank one.
QString cell(QWidget* f, int r, int c) {
  QTableWidgetItem* i = testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(r, c);
  return i ? i->text() : QString();
}
}  // namespace

class StocktakeFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedProcess); }

  void differencesTypedPickedAndSaved() {
    CcPandian* f = openStocktake();
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("PD-2024/05/07-0001"));
    QVERIFY(!testing::control<QLabel>(f, "C_jine")->isVisibleTo(f));
    f->enterCell(0, Code, "G1");
    // The entry is rounded to four decimals, -1.2346, and the amounts and stock below follow from
    // the rounded figure.
    f->enterCell(0, Difference, "-1.23456");
    f->Addg(fixture::picked("G2", "垫片", -2, 4));
    f->processButton_Click(1);
    f->GxS(QStringLiteral("打磨"));
    QCOMPARE(QStringList({cell(f, 0, Difference), cell(f, 1, Difference), cell(f, 1, Process)}),
             QStringList({"-1.2346", "-2", "打磨"}));
    testing::click(f, "Command4");
    // -1.2346 at a price of 1.5 is -1.8519, stored as -1.85. With G2's -2 at 4, which is -8, the
    // index row below comes to -9.85.
    QCOMPARE(dbs->business.scalar("select 金额 from Kcpd where 货品编码 = 'G1'").toDouble(), -1.85);
    // 10 - 1.2346 = 8.7654.
    QCOMPARE(fixture::cell(dbs->business, "G1", "原料仓", "库存数量"), 8.7654);
    // The line carries the process 打磨, so the loss is taken from column A1, which held 5: 5 - 2 =
    // 3.
    QCOMPARE(fixture::cell(dbs->business, "G2", "原料仓", "A1"), 3.0);
    QCOMPARE(dbs->business.scalar("select 金额 from SearchDG").toDouble(), -9.85);
    QCOMPARE(fixture::balanceFault(dbs->business), QString());
    // After the save the window stands ready for the next document: a new number, but the same
    // warehouse.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("PD-2024/05/07-0002"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text4")->text(), QStringLiteral("原料仓"));
  }

  void lineMessages_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // G1 already stands on row 0, so typing it again on row 1 is refused as a duplicate.
    QTest::newRow("code on a line") << 1 << int(Code) << "G1" << "货品重复!";
    QTest::newRow("difference without goods") << 1 << int(Difference) << "1" << "你没有选择货品！";
    QTest::newRow("a minus alone") << 0 << int(Difference) << "-" << "数量不是数字！";
    QTest::newRow("two minus signs") << 0 << int(Difference) << "--1" << "数量不是数字！";
    QTest::newRow("two points") << 0 << int(Difference) << "1.2.3" << "数量不是数字！";
    // 1e400 lies beyond the largest double, about 1.8e308, and is answered like text that is no
    // number.
    QTest::newRow("too large") << 0 << int(Difference) << "1e400" << "数量不是数字！";
    QTest::newRow("remark without goods") << 1 << int(Remark) << "x" << "你没有选择产品！";
  }
  void lineMessages() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    CcPandian* f = openStocktake();
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Difference, "-3");
    // Drops whatever was caught while the first line was typed, so that the list compared below
    // holds just the message of the entry under test.
    driver->clear();
    f->enterCell(row, column, typed);
    QCOMPARE(driver->texts(), QStringList{message});
    QCOMPARE(cell(f, 0, Difference), QStringLiteral("-3"));   // the stored difference shows again
    QCOMPARE(cell(f, 1, Code), QString());
  }

  void saveRefusals_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no warehouse") << "" << "G1" << "请填写完整！";
    QTest::newRow("no line") << "原料仓" << "" << "没有满足条件的记录要保存！";
    // G5 has stock in 原料仓 only, so a count in 成品仓 finds no row to post to.
    QTest::newRow("no row in the warehouse") << "成品仓" << "G5" << "该货品在分仓中没找到或错误！";
  }
  void saveRefusals() {
    QFETCH(QString, warehouse);
    QFETCH(QString, code);
    // Taken before the window opens, so opening it and typing a line are also shown to write
    // nothing.
    const QStringList before = fixture::dump(dbs->business, fixture::stockDocTables());
    CcPandian* f = openStocktake(warehouse);
    if (!code.isEmpty()) f->enterCell(0, Code, code);
    testing::click(f, "Command1");
    QTEST(driver->lastText(), "message");
    QVERIFY(Forms::find("CcPandian"));   // a refused save keeps the form and its lines
    // For the row without goods the code is empty, and the cell must then still be blank.
    QCOMPARE(cell(f, 0, Code), code);
    QCOMPARE(fixture::dump(dbs->business, fixture::stockDocTables()), before);
  }

  void browsedDeletedAndPrinted() {
    CcPandian* f = openStocktake();
    for (int i = 0; i < 3; ++i) {
      f->enterCell(i, Code, QStringLiteral("G%1").arg(i + 1));
      f->enterCell(i, Difference, i == 1 ? "-2.5" : "5");
    }
    testing::click(f, "Command4");
    const QStringList saved = fixture::dump(dbs->business, fixture::stockDocTables());
    // Leaves the blank new document for the stored one.
    testing::click(f, "Label9");
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    // Three lines are padded to eight rows; row 3, the first after them, is blank.
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(QStringList({cell(f, 0, Code), cell(f, 1, Difference), cell(f, 3, Code)}), QStringList({"G1", "-2.5", ""}));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往库存盘点"));
    QVERIFY(!testing::control<QWidget>(f, "Combo2")->isVisibleTo(f));

    // The printout: its warehouse, lines and own total (7.50 − 0.63 + 600.00 = 606.87, of the rounded line amounts).
    dbs->work.execute("update prin set 合计 = '999.99'");
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles.value(0), QStringLiteral("库存盘点"));
    for (const char* s : {"库存盘点单", "原料仓", "PD-2024/05/07-0001", "G2", "-2.5", "606.87", "张三"})
      QVERIFY2(driver->lastReportText.contains(QString::fromUtf8(s)), s);
    // The total planted in prin must be replaced before the report is drawn.
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("999.99")));
    QCOMPARE(fixture::dump(dbs->business, fixture::stockDocTables()), saved);   // printing changes no line

    testing::click(f, "Command5");
    // The delete takes the gain of 5 back out (15 to 10) and puts the loss of 2.5 back in (7.5 to
    // 10).
    QCOMPARE(fixture::cell(dbs->business, "G1", "原料仓", "库存数量"), 10.0);
    QCOMPARE(fixture::cell(dbs->business, "G2", "原料仓", "库存数量"), 10.0);
    QCOMPARE(dbs->business.scalar("select count(*) from Kcpd").toInt(), 0);
    // With its only document gone the window has nothing earlier to step to, and says so.
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    QCOMPARE(fixture::balanceFault(dbs->business), QString());
  }

  void deleteNeedsTheWarehouse() {
    // Written straight into the tables, because a save refuses a document without a warehouse.
    dbs->business.execute("insert into SearchDG (日期, 业务类型, 单号, 金额) values ('2024/05/07', '库存盘点', 'PD-2024/05/07-0001', 0)");
    dbs->business.execute("insert into Kcpd (盘点仓, 货品编码, 品名规格, 盈亏数量, 日期, 单号) "
                          "values ('', 'G1', '螺丝 M6', 1, '2024/05/07', 'PD-2024/05/07-0001')");
    CcPandian* f = openStocktake(QString());
    testing::click(f, "Label9");
    testing::click(f, "Command5");
    QCOMPARE(driver->lastText(), QStringLiteral("请添盘点仓!"));
    // The refused delete leaves the line in place.
    QCOMPARE(dbs->business.scalar("select count(*) from Kcpd").toInt(), 1);
  }
};

QTEST_MAIN(StocktakeFormTest)

}  // namespace stocktake_form_test

#include "StocktakeFormTest.moc"
