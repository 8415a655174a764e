// LORVAN_DB_TEST
// Adding and changing goods through the edit dialog, and the goods list: find, process columns,
// delete.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "db/RowWrite.h"
#include "masterdata/AddHP.h"
#include "masterdata/kuchun_ziliao.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Drives the goods list kuchun_ziliao, its find dialog and the edit dialog AddHP, and compares
// what they show with the tables kuchun and FCkuchun. The rule behind most tests is that goods
// have one row in kuchun and one in FCkuchun for each warehouse, and that adding, changing and
// deleting treat these together or not at all. init seeds warehouses, categories and a unit;
// addGoodsRow puts in existing goods past the dialog. The list opens without rows, so tests call
// findAll before they select a row and click an action.
class GoodsEditTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Qt Test calls this before each test function and again before each data row, so every case
  // starts with two warehouses, three categories and one unit.
  void init() {
    startForms();
    auto& c = dbs->business;
    c.execute("insert into shop (仓库名, 位置, 仓库类型, 期初库存) values ('一号仓', '', ' ', '0')");
    // The trailing blanks are deliberate: the warehouse rows written by an add must carry the
    // trimmed name 二号仓.
    c.execute("insert into shop (仓库名, 位置, 仓库类型, 期初库存) values ('二号仓  ', '', ' ', '0')");
    // The tree code places a category under another by prefix: 螺丝 with 10011001 lies below 五金 with
    // 1001, while 木材 with 1002 stands apart.
    const QString cat = "insert into leibie (货品类别, tree, nodeno) values (?, ?, 0)";
    c.execute(cat, {"五金", "1001"});
    c.execute(cat, {"螺丝", "10011001"});
    c.execute(cat, {"木材", "1002"});
    c.execute("insert into danwei (计量单位) values ('个')");
  }
  // No attribute is chosen in the dialog, so the stored 生产产品 comes from opening it with mode 2.
  void addWritesGoodsAndAZeroRowInEveryWarehouse() {
    QWidget* d = openAdd(2);
    fill(d, "G1", "六角螺丝", "12.5", "    螺丝");
    click(d, "Command3");
    QCOMPARE(driver->texts(), QStringList{"添加成功！"});
    QCOMPARE(driver->messages[0].title, QString("添加货品"));
    auto& c = dbs->business;
    QSqlQuery q = c.select("select 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量, 库存下限, 库存上限, A40 from kuchun where 货品编码 = 'G1'");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("六角螺丝"));
    QCOMPARE(q.value(1).toDouble(), 12.5);
    QCOMPARE(q.value(2).toString(), QString("螺丝"));   // the indentation is not stored
    QCOMPARE(q.value(3).toString(), QString("个"));
    QCOMPARE(q.value(4).toString(), QString("生产产品"));
    // Columns 5 to 8 are the stock, the two limits and A40. None of them was entered, and each
    // must be stored as zero.
    for (int i = 5; i < 9; ++i) QCOMPARE(q.value(i).toDouble(), 0.0);
    QCOMPARE(warehouseRows("G1"), QStringList({"一号仓", "二号仓"}));
    // The dialog stays open for the next goods with the code emptied; that one gets its rows too.
    QVERIFY(control<QLineEdit>(d, "Text1")->text().isEmpty());
    // Only the code is typed again; name, price, unit and category are still there from G1. Two
    // goods in two warehouses give the 4 rows counted below.
    type(d, "Text1", "G2");
    click(d, "Command3");
    QCOMPARE(warehouseRows("G2"), QStringList({"一号仓", "二号仓"}));
    QCOMPARE(c.scalar("select count(*) from FCkuchun where 单价 = 12.5 and 货品类别 = '螺丝'").toInt(), 4);
  }

  // Enter walks the boxes, code, name, price, unit, category and the two limits, and in the last
  // box adds as 确定 does, leaving the focus in the emptied code; with the focus on 取消, Enter adds
  // nothing.
  void enterWalksTheBoxesAndTheLastOneAdds() {
    QWidget* d = openAdd(2);
    fill(d, "G1", "六角螺丝", "12.5", "螺丝");
    control<QLineEdit>(d, "Text1")->setFocus();
    // The order of this array is the expected tab path, starting from Text1. The key goes to
    // whichever widget has the focus, so one wrong step fails at once.
    for (const char* next : {"Text2", "Text3", "Combo2", "Combo1", "Text5", "Text6"}) {
      QTest::keyClick(d->focusWidget(), Qt::Key_Return);
      QCOMPARE(d->focusWidget(), control(d, next));
    }
    // Six presses of Enter have only moved the focus; the seventh, in Text6, does the adding.
    QCOMPARE(driver->texts(), QStringList());
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    QCOMPARE(driver->texts(), QStringList{"添加成功！"});
    QCOMPARE(d->focusWidget(), control(d, "Text1"));
    type(d, "Text1", "G2");
    // G2 would be a valid entry at this point, so its absence shows that Enter on this button
    // closes the dialog without saving.
    control(d, "Command1")->setFocus();
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    QCOMPARE(dbs->business.scalar("select count(*) from kuchun where 货品编码 = 'G2'").toInt(), 0);
    QVERIFY(!Forms::find("AddHP"));
  }

  // Each row has one fault, and the goods OLD exist beforehand. A limit may be left empty, but
  // what is entered must be a number.
  void refusals_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("message");
    QTest::newRow("name blank") << "N1" << "  " << "1" << "" << "请添写完整！";
    QTest::newRow("price blank") << "N1" << "甲" << " " << "" << "请添写完整！";
    QTest::newRow("price two points") << "N1" << "甲" << "1.2.3" << "" << "价格请输入数字！";
    QTest::newRow("price pasted text") << "N1" << "甲" << "12元" << "" << "价格请输入数字！";
    QTest::newRow("code taken") << "OLD" << "甲" << "1" << "" << "货品编码重复！";
    // Trailing blanks do not make another code: "OLD " collides with the stored "OLD".
    QTest::newRow("code taken, trailing blank") << "OLD " << "甲" << "1" << "" << "货品编码重复！";
    QTest::newRow("limit not a number") << "N1" << "甲" << "1" << "abc" << "请输入数字!";
  }
  void refusals() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, lower);
    QFETCH(QString, message);
    addGoodsRow("OLD", 0);
    QWidget* d = openAdd(2);
    fill(d, code, name, price, "木材");
    type(d, "Text5", lower);
    click(d, "Command3");
    // The whole message list is compared, so a second message after the first refusal would fail
    // too.
    QCOMPARE(driver->texts(), QStringList{message});
    QCOMPARE(driver->messages[0].title, QString("货品编辑"));
    QCOMPARE(dbs->business.scalar("select count(*) from kuchun").toInt(), 1);
    QCOMPARE(dbs->business.scalar("select count(*) from FCkuchun").toInt(), 2);   // the existing goods' rows
  }

  // Text5 is left untouched and is stored as 0, while the negative upper limit is accepted as it
  // stands.
  void blankLimitsAreSavedAsZero() {
    QWidget* d = openAdd(2);
    fill(d, "G1", "甲", "3", "木材");
    type(d, "Text6", "-5");
    click(d, "Command3");
    QCOMPARE(dbs->business.scalar("select 库存下限 from kuchun").toDouble(), 0.0);
    QCOMPARE(dbs->business.scalar("select 库存上限 from kuchun").toDouble(), -5.0);
  }

  void withoutWarehouseNothingCanBeSaved() {
    // The warehouses must be gone before the dialog opens, because the message comes and the
    // button is disabled on opening, not on saving.
    dbs->business.execute("delete from shop");
    QWidget* d = openAdd(2);
    QCOMPARE(driver->texts(), QStringList{"没有仓库！"});
    QCOMPARE(driver->messages[0].title, QString("货品信息"));
    QVERIFY(!control<QPushButton>(d, "Command3")->isEnabled());
  }

  void aFailedWarehouseRowUndoesTheWholeAdd() {
    // Two warehouses whose names differ only by trailing blanks collide once trimmed.
    dbs->business.execute("insert into shop (仓库名, 位置, 仓库类型, 期初库存) values ('一号仓 ', '', ' ', '0')");
    QWidget* d = openAdd(2);
    fill(d, "G1", "甲", "3", "木材");
    click(d, "Command3");
    QCOMPARE(driver->texts().size(), 1);
    // The fixed part is 5 characters long, so a longer text shows that a reason was appended.
    QVERIFY2(driver->lastText().startsWith("编辑失败！") && driver->lastText().size() > 5, qPrintable(driver->lastText()));
    QVERIFY(Forms::find("AddHP"));   // the dialog keeps what was typed
    // The goods row and any warehouse row written before the collision must be rolled back, so
    // both tables end up empty.
    QCOMPARE(dbs->business.scalar("select count(*) from kuchun").toInt(), 0);
    QCOMPARE(dbs->business.scalar("select count(*) from FCkuchun").toInt(), 0);
  }

  void editReachesEveryWarehouseRow() {
    addGoodsRow("G1", 0);
    QWidget* list = findAll();
    selectRow(list, 0);
    click(list, "Command2");
    QWidget* d = Forms::find("AddHP");
    QVERIFY(d);
    // The code ties the kuchun row to its warehouse rows, and it cannot be changed while editing.
    QVERIFY(!control<QLineEdit>(d, "Text1")->isEnabled());
    QCOMPARE(control<QLineEdit>(d, "Text2")->text(), QString("旧名"));
    // Option2 goes with 原材料, the attribute that addGoodsRow stores.
    QVERIFY(control<QRadioButton>(d, "Option2")->isChecked());
    type(d, "Text2", "新名");
    // The price is rounded to two decimals on saving: 7.456 becomes 7.46 in both tables.
    type(d, "Text3", "7.456");
    control<QRadioButton>(d, "Option4")->setChecked(true);
    control<QComboBox>(d, "Combo1")->setEditText("    螺丝");
    click(d, "Command3");
    // A successful change closes the dialog silently, whereas a successful add reports itself and
    // stays open.
    QVERIFY(driver->messages.isEmpty());
    QVERIFY(!Forms::find("AddHP"));
    auto& c = dbs->business;
    QCOMPARE(c.scalar("select count(*) from kuchun where 品名规格 = '新名' and 单价 = 7.46 and 货品属性 = '辅助材料' and 货品类别 = '螺丝'").toInt(), 1);
    // One row for each of the two warehouses must carry the same new values as the kuchun row.
    QCOMPARE(c.scalar("select count(*) from FCkuchun where 品名规格 = '新名' and 单价 = 7.46 and 货品属性 = '辅助材料' and 货品类别 = '螺丝'").toInt(), 2);
    // The list shows the change at once.
    QCOMPARE(control<QTableView>(list, "MSHFlexGrid1")->model()->index(0, 1).data().toString(), QString("新名"));
  }

  // The dialog outlives the goods list it was opened from: its OK still stores the change and closes.
  void editAfterTheListClosedStillStores() {
    addGoodsRow("G1", 0);
    QWidget* list = findAll();
    selectRow(list, 0);
    click(list, "Command2");
    Forms::unload("kuchun_ziliao");
    // The list has to be really destroyed before the dialog saves, so its deferred deletion is run
    // here and not left to a later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* d = Forms::find("AddHP");
    QVERIFY(d);
    type(d, "Text2", "新名");
    click(d, "Command3");
    QVERIFY(!Forms::find("AddHP"));
    QCOMPARE(dbs->business.scalar("select 品名规格 from kuchun").toString(), QString("新名"));
  }

  // The message appears on opening the edit, before anything is saved, and the dialog opens all
  // the same.
  void editOfGoodsWithoutWarehouseRowsSaysSo() {
    addGoodsRow("G1", 0);
    dbs->business.execute("delete from FCkuchun");
    QWidget* list = findAll();
    selectRow(list, 0);
    click(list, "Command2");
    QCOMPARE(driver->texts(), QStringList{"分仓库存中没找到[G1]！"});
    QVERIFY(Forms::find("AddHP"));
  }

  // A list longer than its first page shows that page first and counts the rest after it.
  void aLongListIsCountedAfterItsFirstPage() {
    auto& c = dbs->business;
    QList<QVariantList> rows;
    // The codes run from L000 to L299, padded to three digits.
    for (int i = 0; i < 300; ++i) rows << QVariantList{QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("长列表")};
    db::insertRows(c, QStringLiteral("kuchun"), {QStringLiteral("货品编码"), QStringLiteral("品名规格")}, rows);
    QWidget* list = findAll();
    // Only the rows loaded so far are in the model, so its row count must not be taken for the
    // number of goods found.
    QVERIFY(column(list, 0).size() < 300);
    // The total arrives later, so this check keeps the event loop running until the title shows it
    // or the time runs out.
    QTRY_COMPARE(list->windowTitle(), QString("货品－库存资料 －* 共: 300 条产品记录 *－"));
  }

  // The four goods are inserted out of order, so the expected sequences show the sorting of the
  // list and not the order of entry.
  void listOpensEmptyAndFindsBySubtree() {
    addGoodsRow("B2", 0, "五金", "nb");
    addGoodsRow("B1", 0, "螺丝", "nb");
    addGoodsRow("A9", 0, "五金", "na");
    addGoodsRow("W1", 0, "木材", "nc");
    QWidget* list = Forms::show("kuchun_ziliao");
    QCOMPARE(list->windowTitle(), QString("货品－库存资料 －* 共: 0 条产品记录 *－"));
    QVERIFY(control(list, "MSHFlexGrid2")->isVisibleTo(list));
    findAll();
    QCOMPARE(list->windowTitle(), QString("货品－库存资料 －* 共: 4 条产品记录 *－"));
    QCOMPARE(column(list, 0), QStringList({"A9", "B1", "B2", "W1"}));   // by name, then code
    runFind("五金", "", "");
    QCOMPARE(column(list, 0), QStringList({"A9", "B1", "B2"}));       // the subcategory comes along
    // This entry lifts the category filter, which leaves the code as the only condition.
    runFind("<全部货品类别>", "B1", "");
    QCOMPARE(column(list, 0), QStringList({"B1"}));
    // addGoodsRow stores 原材料 for all goods, so this attribute matches none of them.
    runFind("<全部货品类别>", "", "半成品");
    QCOMPARE(list->windowTitle(), QString("货品－库存资料 －* 共: 0 条产品记录 *－"));
  }

  // A category lookup that fails is reported, and the list keeps what it showed.
  void aFindThatCannotReadTheCategoriesSaysSo() {
    addGoodsRow("A9", 0, "五金", "na");
    QWidget* list = findAll();
    // The steps of runFind are written out here because the table has to be dropped after the
    // dialog opens and before the search starts.
    click(list, "Command5");
    QWidget* find = Forms::find("Find_KC");
    dbs->business.execute("drop table leibie");
    control<QComboBox>(find, "Combo2")->setEditText("五金");
    testing::pressEnter(find, "Text1");
    QCOMPARE(driver->messages.size(), 1);
    QVERIFY(driver->lastText().startsWith("读取失败："));
    QCOMPARE(driver->messages[0].title, QString("提示"));
    // The rows from the earlier findAll must survive, so the list may only be replaced once the
    // category has been read.
    QCOMPARE(column(list, 0), QStringList{"A9"});
  }

  // Grid columns 10, 11 and 12 show A1, A2 and A3. A column takes its heading from the process
  // defined for it and is visible only if that process exists and some listed goods have stock in
  // it.
  void processColumnsFollowTheDefinedProcesses() {
    auto& c = dbs->business;
    c.execute("insert into gxset (eef, 工序名称, mincen) values (1, '打磨', 'A1')");
    c.execute("insert into gxset (eef, 工序名称, mincen) values (3, '抛光', 'A3')");
    addGoodsRow("G1", 2);
    // A2 gets a large amount although no process is defined for it, so counting it by mistake
    // would be obvious.
    c.execute("update kuchun set A1 = 3, A2 = 100, A3 = 0");
    QWidget* list = Forms::show("kuchun_ziliao");
    findAll();
    auto* grid = control<QTableView>(list, "MSHFlexGrid1");
    QAbstractItemModel* m = grid->model();
    QCOMPARE(m->headerData(10, Qt::Horizontal).toString(), QString("打磨"));
    QCOMPARE(m->headerData(11, Qt::Horizontal).toString(), QString("A2"));
    QCOMPARE(m->headerData(12, Qt::Horizontal).toString(), QString("抛光"));
    // 2 in stock plus 3 in A1 plus 0 in A3 gives 5; with A2 it would be 105.
    QCOMPARE(m->index(0, 8).data().toDouble(), 5.0);   // 库存数量 + A1 + A3, not A2
    QVERIFY(!grid->isColumnHidden(10));
    QVERIFY(grid->isColumnHidden(11));                  // no process in slot 2
    QVERIFY(grid->isColumnHidden(12));                  // no stock in 抛光
    c.execute("update kuchun set A3 = 1");
    // Column visibility is worked out again with each search, so the new stock in A3 brings its
    // column back.
    findAll();
    QVERIFY(!grid->isColumnHidden(12));
  }

  // The stock is read from the database at the moment of deleting. The list still shows 0 here,
  // but the 0.5 posted meanwhile must block the deletion.
  void deleteReadsTheStockAfresh() {
    addGoodsRow("G1", 0);
    QWidget* list = findAll();
    selectRow(list, 0);
    // Another workstation posts stock after the list was read.
    dbs->business.execute("update kuchun set 库存数量 = 0.5");
    click(list, "Command3");
    QCOMPARE(driver->texts(), QStringList{"有库存,不能删除！"});
    QCOMPARE(dbs->business.scalar("select count(*) from FCkuchun").toInt(), 2);

    driver->clear();
    dbs->business.execute("update kuchun set 库存数量 = 0, A1 = 4");   // process stock alone does not keep it
    // The Cancel applies to the next question only; the click after it finds no queued answer and
    // deletes.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(list, "Command3");
    QCOMPARE(driver->texts(), QStringList{"确实要删除[G1]吗？"});
    QCOMPARE(dbs->business.scalar("select count(*) from kuchun").toInt(), 1);
    click(list, "Command3");
    QCOMPARE(dbs->business.scalar("select count(*) from kuchun").toInt(), 0);
    // The warehouse rows must go with the goods, or they would be left without a kuchun row.
    QCOMPARE(dbs->business.scalar("select count(*) from FCkuchun").toInt(), 0);
    QCOMPARE(list->windowTitle(), QString("货品－库存资料 －* 共: 0 条产品记录 *－"));
    QVERIFY(control(list, "MSHFlexGrid2")->isVisibleTo(list));   // the empty list, not an empty grid of rows
  }

  // A database error in any action of the list or its dialog is shown with its reason; the window
  // (and the dialog with what was typed) stays, and nothing is half-written.
  void aForcedFailureIsShown_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    QTest::newRow("open") << "open" << "from gxset" << "读取失败：";
    QTest::newRow("find") << "find" << "from kuchun" << "读取失败：";
    QTest::newRow("process columns") << "find" << "max\\(case" << "读取失败：";
    QTest::newRow("add") << "add" << "insert into FCkuchun" << "编辑失败！";
    QTest::newRow("edit") << "edit" << "update FCkuchun" << "编辑失败！";
    QTest::newRow("delete") << "delete" << "delete from FCkuchun" << "删除失败：";
    QTest::newRow("print") << "print" << "from kuchun" << "打印失败：";
  }
  void aForcedFailureIsShown() {
    QFETCH(QString, action);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    dbs->business.execute("insert into gxset (eef, 工序名称, mincen) values (1, '打磨', 'A1')");
    addGoodsRow("G1", 0);
    // For the open case the list must not exist yet, so that the failure strikes while findAll
    // opens it.
    QWidget* list = action == "open" ? nullptr : findAll();
    if (list) selectRow(list, 0);
    // Taken before the failure is armed, because this read itself contains "from kuchun" and would
    // match some of the patterns.
    const QStringList before = tableRows();
    db::Connection::failMatching(QRegularExpression(statement));
    if (action == "open" || action == "find") {
      list = findAll();
    } else if (action == "add") {
      fill(openAdd(2), "G2", "新", "1", "木材");
      click(Forms::find("AddHP"), "Command3");
    } else if (action == "edit") {
      click(list, "Command2");
      type(Forms::find("AddHP"), "Text2", "新名");
      click(Forms::find("AddHP"), "Command3");
    } else if (action == "delete") {
      click(list, "Command3");
    } else {
      click(list, "Command6");
    }
    QVERIFY2(faultShown(message), qPrintable(driver->lastText()));
    QVERIFY(Forms::find("kuchun_ziliao"));
    // For an add or a change the dialog must survive the failure as well, so that the entry can be
    // tried again.
    if (action == "add" || action == "edit") QVERIFY(Forms::find("AddHP"));
    // Both tables are compared, so a goods row stored without its warehouse rows, or a name
    // changed in one table only, would show up.
    QCOMPARE(tableRows(), before);
  }

private:
  // Lists both tables as code|name, kuchun first. The name is included so that a partial edit is
  // noticed; prices and stock are not covered.
  QStringList tableRows() {
    QStringList rows;
    for (const char* t : {"kuchun", "FCkuchun"}) {
      QSqlQuery q = dbs->business.select(QStringLiteral("select 货品编码, 品名规格 from %1 order by 货品编码").arg(t));
      while (q.next()) rows << q.value(0).toString() + '|' + q.value(1).toString();
    }
    return rows;
  }
  // Opens the dialog without an owning list. An unregistered form stops the whole run, since the
  // caller could do nothing with a null dialog.
  QWidget* openAdd(int mode) {
    AddHP* d = Forms::show<AddHP>();
    if (!d) qFatal("AddHP is not registered");
    d->openFor(nullptr, goods::EditMode(mode));
    return d;
  }
  // Fills the required boxes only; the attribute and both limits keep what the dialog gave them.
  // The combo boxes are set as free text, so a category may carry indentation.
  void fill(QWidget* d, const QString& code, const QString& name, const QString& price, const QString& category) {
    type(d, "Text1", code);
    type(d, "Text2", name);
    type(d, "Text3", price);
    control<QComboBox>(d, "Combo2")->setEditText("个");
    control<QComboBox>(d, "Combo1")->setEditText(category);
  }
  // Creates goods past the dialog, with price 1 and attribute 原材料. The stock goes into kuchun
  // only, and the warehouse names must match the trimmed names seeded in init.
  void addGoodsRow(const QString& code, double stock, const QString& category = "木材", const QString& name = "旧名") {
    auto& c = dbs->business;
    c.execute("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, 1, ?, '个', '原材料', ?)",
              {code, name, category, stock});
    for (const char* w : {"一号仓", "二号仓"})
      c.execute("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 货品类别) values (?, ?, ?, ?)", {QString::fromUtf8(w), code, name, category});
  }
  // Counts only rows with zero stock, so a warehouse row created with any other amount is missing
  // from the result and fails the comparison.
  QStringList warehouseRows(const QString& code) {
    QStringList out;
    QSqlQuery q = dbs->business.select("select 分仓库名 from FCkuchun where 货品编码 = ? and 库存数量 = 0 order by 分仓库名", {code});
    while (q.next()) out << q.value(0).toString();
    return out;
  }
  // Searches through the dialog and expects it to close. A failed check leaves only this helper,
  // and the calling test carries on.
  void runFind(const QString& category, const QString& code, const QString& attribute) {
    QWidget* list = Forms::show("kuchun_ziliao");
    click(list, "Command5");
    QWidget* find = Forms::find("Find_KC");
    QCOMPARE(find->windowTitle(), QString("查找货品信息"));
    control<QComboBox>(find, "Combo2")->setEditText(category);
    // An attribute that is not on offer gives index -1, which clears the selection instead of
    // failing.
    control<QComboBox>(find, "Combo3")->setCurrentIndex(control<QComboBox>(find, "Combo3")->findText(attribute));
    type(find, "Text1", code);
    testing::pressEnter(find, "Text1");
    QVERIFY(!Forms::find("Find_KC"));
  }
  // Also opens the list if it is not open yet, and otherwise searches again in the same window.
  QWidget* findAll() {
    runFind("<全部货品类别>", "", "");
    return Forms::find("kuchun_ziliao");
  }
  // Makes the row current, as the change and delete buttons work on the current row of the grid.
  void selectRow(QWidget* list, int row) {
    auto* g = control<QTableView>(list, "MSHFlexGrid1");
    g->setCurrentIndex(g->model()->index(row, 0));
  }
  // Reads the displayed text of the rows loaded so far, which for a long list is only its first
  // page.
  QStringList column(QWidget* list, int col) {
    QAbstractItemModel* m = control<QTableView>(list, "MSHFlexGrid1")->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, col).data().toString();
    return out;
  }

};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it.
QTEST_MAIN(GoodsEditTest)
#include "GoodsEditTest.moc"
