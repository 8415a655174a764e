// LORVAN_DB_TEST
// Warehouses with their stock rows, the category tree and its codes, and the units of measure.
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "masterdata/Categories.h"
#include "masterdata/Units.h"
#include "masterdata/Warehouses.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Checks the warehouse, category and unit functions by calling them directly and by driving their
// windows, then reads the tables back with SQL. The direct calls return an outcome whose done,
// text and title are compared; in the window tests the scripted driver records the messages shown
// and supplies queued answers. Goods and some categories are inserted straight into their tables,
// so only the call under test can produce side effects such as stock rows. The expected counts
// rely on the tables being empty when a test starts. Within a test the steps build on each other,
// so their order matters.
class StockMasterTest : public testing::FormTest {
  Q_OBJECT
  db::Connection& c() { return dbs->business; }

  // Flattens each row to its column values joined by '|', in the order the query returns them, so
  // one comparison covers both content and sorting. A null and an empty string both come out as an
  // empty field, as in "甲仓|".
  QStringList list(const QString& sql) {
    QStringList r;
    QSqlQuery q = c().select(sql);
    while (q.next()) {
      QStringList cols;
      for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
      r << cols.join('|');
    }
    return r;
  }
  // The table name is concatenated because a table name cannot be a bound value, so pass only
  // literal names here.
  int count(const QString& table) { return c().scalar(QStringLiteral("select count(*) from ") + table).toInt(); }
  // Writes only to kuchun and makes no FCkuchun rows. A test that needs stock rows must therefore
  // add its goods first and the warehouse afterwards, since warehouses::add creates them from the
  // goods it finds.
  void addGoods(const QString& code, const QString& category = QStringLiteral("五金")) {
    c().execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values (?, ?, 2.5, ?, '件', '原材料')"),
                {code, QStringLiteral("品名") + code, category});
  }
  // Stores the given code unchecked, which lets a test build trees the category functions would
  // not produce, such as a row whose parent does not exist.
  void addCategory(const QString& name, const QString& code) {
    c().execute(QStringLiteral("insert into leibie (货品类别, tree) values (?, ?)"), {name, code});
  }
  QStringList tree() { return list(QStringLiteral("select tree, 货品类别 from leibie order by tree")); }

private slots:
  // ---- warehouses

  void addingWarehouseCreatesItsStockRows() {
    QVERIFY(warehouses::add(c(), QStringLiteral("甲仓"), {}, false).done);   // no goods yet: the warehouse alone
    QCOMPARE(count("FCkuchun"), 0);
    addGoods("G1");
    addGoods("G2");
    // The blanks around name and location must be trimmed, and the apostrophe must reach the table
    // as part of the name.
    QVERIFY(warehouses::add(c(), QStringLiteral(" 乙'仓 "), QStringLiteral(" 东区 "), true).done);
    QCOMPARE(list("select 仓库名, 位置, 仓库类型, 期初库存 from shop order by 仓库名"),
             (QStringList{"乙'仓|东区|废品仓|0", "甲仓|| |0"}));
    // Two goods give two rows, both for the second warehouse. 甲仓 has none because it was added
    // before the goods, and a later warehouse does not fill in rows for earlier ones.
    QCOMPARE(list("select 分仓库名, 货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量, 合计数量, 借出, A40 from FCkuchun "
                  "order by 货品编码"),
             (QStringList{"乙'仓|G1|品名G1|2.5|五金|件|原材料|0|0|0|0", "乙'仓|G2|品名G2|2.5|五金|件|原材料|0|0|0|0"}));
  }

  void warehouseNamesRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken") << "甲仓" << "仓库名重复！";
    QTest::newRow("taken up to blanks") << " 甲仓  " << "仓库名重复！";
    QTest::newRow("empty") << "  " << "仓库名不能为空！";
    QTest::newRow("200 characters") << QString(200, 'W') << "仓库名不能超过40个字符！";
  }
  void warehouseNamesRefused() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    addGoods("G1");
    QVERIFY(warehouses::add(c(), QStringLiteral("甲仓"), {}, false).done);
    const auto o = warehouses::add(c(), name, {}, false);
    QCOMPARE(o.text, message);
    QCOMPARE(o.title, QStringLiteral("添加仓库"));
    // One warehouse and one goods make one stock row. Both counts staying at 1 shows that a
    // refused add leaves nothing half written.
    QCOMPARE(count("shop"), 1);
    QCOMPARE(count("FCkuchun"), 1);
  }

  // Plain stock, process stock and lent tools all keep a warehouse from deletion, which would lose
  // them and leave the goods' totals above the sums of their rows. Only plain stock stops a change:
  // the rest moves with the renamed rows.
  void warehouseHoldingStockIsKept_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("changeable");
    QTest::newRow("plain stock") << "库存数量" << false;
    QTest::newRow("process stock") << "A7" << true;
    QTest::newRow("lent tools") << "借出" << true;
    QTest::newRow("negative stock") << "A40" << true;
  }
  void warehouseHoldingStockIsKept() {
    QFETCH(QString, column);
    QFETCH(bool, changeable);
    addGoods("G1");
    addGoods("G2");
    QVERIFY(warehouses::add(c(), QStringLiteral("甲仓"), QStringLiteral("北"), false).done);
    // Only G2 gets a quantity while G1 stays at zero, so a single row with stock must be enough to
    // block. The -1 in A40 makes sure that a negative quantity counts as stock too; a test for
    // values above zero would miss it.
    c().execute(QStringLiteral("update FCkuchun set %1 = ? where 货品编码 = 'G2'").arg(column),
                {column == QLatin1String("A40") ? -1 : 3});
    // The change runs before the deletion on purpose. Where it succeeds, the deletion is tried
    // under the new name 丙仓, and its refusal shows that the stock rows are found under that name.
    const auto changed = warehouses::change(c(), QStringLiteral("甲仓"), QStringLiteral("丙仓"), QStringLiteral("南"), false);
    QCOMPARE(changed.text, changeable ? QString() : QStringLiteral("分仓库已用，不能更改！"));
    const QString name = changeable ? QStringLiteral("丙仓") : QStringLiteral("甲仓");
    const auto removed = warehouses::remove(c(), name);
    QCOMPARE(removed.text, QStringLiteral("分仓库已有库存！"));
    QCOMPARE(removed.title, QStringLiteral("不能删除"));
    // Name and location change together or not at all: a refused change must leave 甲仓 in 北, an
    // accepted one gives 丙仓 in 南.
    QCOMPARE(list("select 仓库名, 位置 from shop"), QStringList{name + (changeable ? "|南" : "|北")});
    QCOMPARE(list("select distinct 分仓库名 from FCkuchun"), QStringList{name});
    QCOMPARE(count("FCkuchun"), 2);
    // The quantity itself must survive both the rename and the refused deletion.
    QCOMPARE(c().scalar(QStringLiteral("select %1 from FCkuchun where 货品编码 = 'G2'").arg(column)).toInt(),
             column == QLatin1String("A40") ? -1 : 3);
  }

  // The list window: add through the dialog, change the location alone, rename into the stock
  // rows, refuse a taken name, delete an empty warehouse with its rows.
  void warehouseWindow() {
    // With one goods present, each warehouse brings exactly one stock row, so the FCkuchun counts
    // below equal the number of warehouses.
    addGoods("G1");
    QVERIFY(warehouses::add(c(), QStringLiteral("甲仓"), {}, false).done);
    QWidget* form = Forms::show(QStringLiteral("lorvan_ziliao"));
    auto* grid = control<QTableView>(form, QStringLiteral("MSHFlexGrid1"));
    click(form, QStringLiteral("Command1"));
    QWidget* dialog = Forms::find(QStringLiteral("lorvan_edit"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("　仓库编辑－添加"));
    type(dialog, QStringLiteral("Text1"), QStringLiteral("乙仓"));
    type(dialog, QStringLiteral("Text2"), QStringLiteral("南区"));
    click(dialog, QStringLiteral("Command1"));
    QVERIFY(!Forms::find(QStringLiteral("lorvan_edit")));
    // The open list must have been read again after the dialog saved, as the form is not reopened
    // here.
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(count("FCkuchun"), 2);

    testing::setCurrentCell(grid, 0, 0);   // 乙仓 sorts first
    click(form, QStringLiteral("Command3"));
    dialog = Forms::find(QStringLiteral("lorvan_edit"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("　仓库编辑－修改"));
    QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("Text1"))->text(), QStringLiteral("乙仓"));
    type(dialog, QStringLiteral("Text2"), QStringLiteral("西区"));
    click(dialog, QStringLiteral("Command1"));
    // Saving with the name unchanged must not trip over the duplicate check by finding the
    // warehouse's own row.
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(list("select 仓库名, 位置 from shop order by 仓库名"), (QStringList{"乙仓|西区", "甲仓|"}));

    testing::setCurrentCell(grid, 0, 0);
    click(form, QStringLiteral("Command3"));
    type(Forms::find(QStringLiteral("lorvan_edit")), QStringLiteral("Text1"), QStringLiteral("甲仓"));
    click(Forms::find(QStringLiteral("lorvan_edit")), QStringLiteral("Command1"));
    QCOMPARE(driver->lastText(), QStringLiteral("仓库名重复！"));

    testing::setCurrentCell(grid, 0, 0);
    click(form, QStringLiteral("Command3"));
    type(Forms::find(QStringLiteral("lorvan_edit")), QStringLiteral("Text1"), QStringLiteral("丁仓"));
    click(Forms::find(QStringLiteral("lorvan_edit")), QStringLiteral("Command1"));
    QCOMPARE(list("select 分仓库名 from FCkuchun order by 分仓库名"), (QStringList{"丁仓", "甲仓"}));
    // The selection follows the renamed warehouse, and the deletion below acts on that current
    // row.
    QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("丁仓"));

    // Clearing the messages makes the deletion question the first one recorded. The answer has to
    // be queued before the click, because the question is asked while the click is handled.
    driver->clear();
    driver->answers.enqueue(ui::Answer::Yes);
    click(form, QStringLiteral("Command2"));
    QCOMPARE(driver->messages.first().text, QStringLiteral("您真的要删除吗？"));
    QCOMPARE(list("select 仓库名 from shop"), QStringList{"甲仓"});
    QCOMPARE(list("select 分仓库名 from FCkuchun"), QStringList{"甲仓"});
  }

  void warehouseChangeThatCannotReadTheStockSaysSo() {
    QVERIFY(warehouses::add(c(), QStringLiteral("甲仓"), {}, false).done);
    QWidget* form = Forms::show(QStringLiteral("lorvan_ziliao"));
    testing::setCurrentCell(control<QTableView>(form, QStringLiteral("MSHFlexGrid1")), 0, 0);
    // The table is dropped only after the window has loaded and a row is chosen, so the failure
    // falls in the change button's own check of the stock. It must end in one message and no
    // dialog.
    c().execute(QStringLiteral("drop table FCkuchun"));
    click(form, QStringLiteral("Command3"));
    QCOMPARE(driver->messages.size(), 1);
    QVERIFY(driver->lastText().startsWith(QStringLiteral("读取失败：")));
    QCOMPARE(driver->messages[0].title, QStringLiteral("仓库资料"));
    QVERIFY(!Forms::find(QStringLiteral("lorvan_edit")));
  }

  // ---- categories

  void categoryCodes() {
    using namespace categories;
    // Each level of a code is a group of four digits starting at 1001, so these three become 1001,
    // 1002 and 1003. Removing 油漆 frees 1003, which 辅料 then takes.
    for (const char* n : {"五金", "电料", "油漆"}) QVERIFY(addTop(c(), QString::fromUtf8(n)).done);
    QVERIFY(remove(c(), QStringLiteral("油漆")).done);
    QVERIFY(addTop(c(), QStringLiteral("辅料")).done);            // the highest group is reused
    QVERIFY(addChild(c(), QStringLiteral("电料"), QStringLiteral("开关")).done);
    QVERIFY(addChild(c(), QStringLiteral("开关"), QStringLiteral("按钮")).done);
    // The next number must come from the direct children only. 开关 holds 10021001 and its child
    // 100210011001, so 电线 gets 10021002.
    QVERIFY(addChild(c(), QStringLiteral("电料"), QStringLiteral("电线")).done);   // beside a child that has its own
    // Sorted as text, a code comes right after its parent's and before the parent's next sibling,
    // so this list is also the tree read from top to bottom.
    QCOMPARE(tree(), (QStringList{"1001|五金", "1002|电料", "10021001|开关", "100210011001|按钮", "10021002|电线",
                                   "1003|辅料"}));
    // 子3 to 子9 take 10021003 to 10021009, and the tenth child has to step on to 10021010. Groups
    // of fixed width keep text order equal to number order, so 子10 must directly follow 子9.
    for (int i = 3; i <= 9; ++i) QVERIFY(addChild(c(), QStringLiteral("电料"), QStringLiteral("子%1").arg(i)).done);
    QVERIFY(addChild(c(), QStringLiteral("电料"), QStringLiteral("子10")).done);
    QCOMPARE(tree().at(tree().indexOf("10021009|子9") + 1), QStringLiteral("10021010|子10"));
  }

  void categoryRefusals() {
    using namespace categories;
    QVERIFY(addTop(c(), QStringLiteral("五金")).done);
    QVERIFY(addChild(c(), QStringLiteral("五金"), QStringLiteral("螺丝")).done);
    // Twelve groups of four digits make a code of 48 characters. It is inserted directly, without
    // its eleven ancestors.
    const QString deep = QString("1002").repeated(12);
    addCategory(QStringLiteral("最深"), deep);
    const QStringList before = tree();
    // The calls run while the array is being built, before the loop checks any of them. That works
    // because each is refused and so cannot influence the next. The first case shows that names
    // are unique across levels: 螺丝 exists as a child and is still refused at the top. An empty
    // text means a refusal without a message.
    const struct {
      stockmaster::Outcome outcome;
      const char* text;
      const char* title;
    } cases[] = {
        {addTop(c(), QStringLiteral("螺丝")), "货品类别不能重复！", "提示"},
        {addChild(c(), QStringLiteral("五金"), QStringLiteral(" 五金 ")), "货品类别不能重复！", "提示"},
        {addChild(c(), QStringLiteral("最深"), QStringLiteral("更深")), "", ""},     // the twelfth level is the last
        {addChild(c(), QStringLiteral("无此类"), QStringLiteral("新类")), "", ""},
        {addTop(c(), QString(200, 'x')), "类别名称不能超过40个字符！", "提示"},
        {remove(c(), QStringLiteral("五金")), "该目录已有子分类，不能删除！", "删除"},
        {rename(c(), QStringLiteral("螺丝"), QStringLiteral("五金")), "货品类别不能重复！", "提示"},
    };
    for (const auto& k : cases) {
      QVERIFY(!k.outcome.done);
      QCOMPARE(k.outcome.text, QString::fromUtf8(k.text));
      QCOMPARE(k.outcome.title, QString::fromUtf8(k.title));
    }
    // Compared with the copy taken before the calls, the tree proves that no refusal wrote
    // anything.
    QCOMPARE(tree(), before);
    QVERIFY(remove(c(), QStringLiteral("螺丝")).done);   // once the child is gone the parent can go
    QVERIFY(remove(c(), QStringLiteral("五金")).done);
  }

  // A rename keeps the code and carries the name to the goods and their stock rows.
  void categoryRenameReachesGoods() {
    QVERIFY(categories::addTop(c(), QStringLiteral("五金")).done);
    QVERIFY(categories::addChild(c(), QStringLiteral("五金"), QStringLiteral("螺丝")).done);
    addGoods("G1", QStringLiteral("螺丝"));
    addGoods("G2", QStringLiteral("五金"));
    // The warehouse comes after the goods so that its stock rows carry the old category name and
    // the rename has something to update there.
    QVERIFY(warehouses::add(c(), QStringLiteral("甲仓"), {}, false).done);
    QVERIFY(categories::rename(c(), QStringLiteral("螺丝"), QStringLiteral(" 螺钉 ")).done);
    QCOMPARE(tree(), (QStringList{"1001|五金", "10011001|螺钉"}));
    // G2 belongs to the parent 五金 and must keep its category: the rename touches goods of that one
    // category, not its relatives.
    QCOMPARE(list("select 货品编码, 货品类别 from kuchun order by 货品编码"), (QStringList{"G1|螺钉", "G2|五金"}));
    QCOMPARE(list("select 货品编码, 货品类别 from FCkuchun order by 货品编码"), (QStringList{"G1|螺钉", "G2|五金"}));
  }

  // The window: the tree built from the codes (a row without its parent is left out), a child
  // added under the chosen category, a blank entry keeping the dialog open.
  void categoryWindow() {
    addCategory(QStringLiteral("五金"), "1001");
    // The parent of 10001001 would be 1000, which has no row, so 孤儿 may appear neither at the top
    // nor below another item.
    addCategory(QStringLiteral("孤儿"), "10001001");
    addCategory(QStringLiteral("螺丝"), "10011001");
    QWidget* form = Forms::show(QStringLiteral("HPleibie"));
    auto* view = control<QTreeWidget>(form, QStringLiteral("TreeView1"));
    QCOMPARE(view->topLevelItemCount(), 1);
    QCOMPARE(view->topLevelItem(0)->child(0)->text(0), QStringLiteral("螺丝"));

    // The current item decides where the new category goes; 五金 is 1001, so the addition below
    // becomes 10011002 after the existing 10011001.
    view->setCurrentItem(view->topLevelItem(0));
    click(form, QStringLiteral("Command2"));
    QWidget* dialog = Forms::find(QStringLiteral("HPlbEd"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("增加分类别"));
    QVERIFY(control<QWidget>(dialog, QStringLiteral("Command1"))->isVisible());
    QVERIFY(!control<QWidget>(dialog, QStringLiteral("Command3"))->isVisible());
    type(dialog, QStringLiteral("Text1"), QStringLiteral("   "));
    click(dialog, QStringLiteral("Command1"));
    // Getting the same dialog object back shows that it stayed open, and the blank input is
    // cleared.
    QCOMPARE(Forms::find(QStringLiteral("HPlbEd")), dialog);
    QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("Text1"))->text(), QString());
    type(dialog, QStringLiteral("Text1"), QStringLiteral(" 垫片 "));
    click(dialog, QStringLiteral("Command1"));
    QVERIFY(!Forms::find(QStringLiteral("HPlbEd")));
    QVERIFY(tree().contains("10011002|垫片"));
    QCOMPARE(view->topLevelItem(0)->childCount(), 2);
    QCOMPARE(view->currentItem()->text(0), QStringLiteral("五金"));   // the choice stays

    // 五金 has children, yet the question comes first; answering No ends it there, so the question
    // stays the last message. The tree keeps its three inserted rows and 垫片.
    driver->answers.enqueue(ui::Answer::No);
    click(form, QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("您真的要删除[五金]吗？"));
    QCOMPARE(tree().size(), 4);
  }

  // ---- units

  void units() {
    using namespace units;
    QWidget* form = Forms::show(QStringLiteral("CYdanwei"));
    auto* grid = control<QTableView>(form, QStringLiteral("MSHFlexGrid3"));
    click(form, QStringLiteral("Command3"));   // an empty list: nothing asked
    QVERIFY(driver->messages.isEmpty());

    click(form, QStringLiteral("Command1"));
    QWidget* dialog = Forms::find(QStringLiteral("CydwE"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加单位"));
    // Four entries give three rows: the blank one is refused with the only message, while the
    // second 箱 is accepted. Unlike category names, units may repeat.
    for (const char* typed : {" 箱 ", "   ", "箱", "O'k"}) {
      type(dialog, QStringLiteral("Text5"), QString::fromUtf8(typed));
      click(dialog, QStringLiteral("Command5"));
    }
    QCOMPARE(driver->texts(), QStringList{"单位不能为空！"});
    QCOMPARE(driver->messages.first().title, QStringLiteral("添加单位"));
    QVERIFY(Forms::find(QStringLiteral("CydwE")));   // stays open for further units
    QCOMPARE(list("select 计量单位 from danwei order by ID"), (QStringList{"箱", "箱", "O'k"}));
    QCOMPARE(grid->model()->rowCount(), 3);
    // A unit that is too long is reported by the general failure text, not by a message about its
    // length as for warehouses and categories.
    QCOMPARE(add(c(), QString(200, 'u')).text, QStringLiteral("添加失败！"));

    // a unit just added can be deleted at once: the list was read again
    click(dialog, QStringLiteral("Command6"));
    // Row 2 is the third unit, O'k. No answer is queued for the question, so the test relies on
    // the driver confirming it by itself.
    testing::setCurrentCell(grid, 2, 0);
    driver->clear();
    click(form, QStringLiteral("Command3"));
    QCOMPARE(driver->texts(), QStringList{"您真的要删除[O'k]吗？"});
    QCOMPARE(list("select 计量单位 from danwei order by ID"), (QStringList{"箱", "箱"}));
    // An ID that matches no row must be reported as a failure, not pass as a deletion.
    QCOMPARE(remove(c(), 9999).text, QStringLiteral("删除失败您可能没有选择记录！"));
  }
};

QTEST_MAIN(StockMasterTest)
#include "StockMasterTest.moc"
