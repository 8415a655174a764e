// LORVAN_DB_TEST
// The region tree: codes, unique names, delete and rename through the tree window and its dialog.
#include <QtTest>

#include "masterdata/DiQuzl.h"
#include "masterdata/Regions.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using namespace testing;
using regions::Outcome;

// A region's code is its parent's code plus four digits, starting at 1001 on each level, so the
// code alone gives depth and ancestry. The exact codes expected here assume that dequ is empty
// when a test or data row begins.
class RegionsTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Siblings count up and a child starts again at 1001 behind its parent's code: the second region
  // is 1002, its children 10021001 and 10021002, and a child of the latter 100210021001.
  void codesFollowTheTree() {
    auto& c = dbs->business;
    QCOMPARE(regions::addTop(c, "华东").code, QString("1001"));
    QCOMPARE(regions::addTop(c, "华南").code, QString("1002"));
    QCOMPARE(regions::addChild(c, "1002", "广东").code, QString("10021001"));
    QCOMPARE(regions::addChild(c, "1002", "广西").code, QString("10021002"));
    QCOMPARE(regions::addChild(c, "10021002", "南宁").code, QString("100210021001"));
    // Grandchildren do not count as children of the first region.
    for (const char* n : {"上海", "江苏", "浙江"}) regions::addChild(c, "1001", QString::fromUtf8(n));
    // 杭州 goes below 浙江, so it shares the prefix 1001 without being a direct child. The next child
    // of 1001 must still be 10011004 and not 10011005.
    regions::addChild(c, "10011003", "杭州");
    QCOMPARE(regions::addChild(c, "1001", "安徽").code, QString("10011004"));
    QCOMPARE(regions::indentedList(c).mid(0, 4),
             QStringList({"华东", "    上海", "    江苏", "    浙江"}));
    // Two levels down means eight blanks. The entry comes right after its parent 浙江 and ahead of
    // 安徽, so the list follows the tree and not the order of adding.
    QCOMPARE(regions::indentedList(c).at(4), QString("        杭州"));
  }

  // Each step is a verb followed by its arguments, separated by blanks: "top name", "child code
  // name", "rename code name" or "delete code". The outcome travels as an int, so the enum needs
  // no registration as a meta type.
  void refusals_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("outcome");
    QTest::newRow("duplicate top") << "top 华东" << int(Outcome::DuplicateName);
    QTest::newRow("duplicate child, blanks ignored") << "child 1001 上海 " << int(Outcome::DuplicateName);
    // 上海 may not take the name of its own parent: names are unique across the whole tree, not just
    // among siblings.
    QTest::newRow("rename onto another") << "rename 10011001 华东" << int(Outcome::DuplicateName);
    QTest::newRow("rename to itself") << "rename 10011001 上海" << int(Outcome::Done);
    QTest::newRow("twelfth level") << "child DEEP 深" << int(Outcome::TooDeep);
    // The 9999 branch already has the child 99999999. The next number would be 10000, which does
    // not fit in four digits, so the level is full.
    QTest::newRow("level full") << "child 9999 满" << int(Outcome::LevelFull);
    QTest::newRow("delete with children") << "delete 1001" << int(Outcome::HasChildren);
    QTest::newRow("delete the 9999 parent") << "delete 9999" << int(Outcome::HasChildren);
    QTest::newRow("delete a leaf") << "delete 10011001" << int(Outcome::Done);
    QTest::newRow("parent gone") << "child 1003 新" << int(Outcome::Missing);
  }
  // Sets up five regions, runs one step on them and checks both the outcome and the number of rows
  // left.
  void refusals() {
    QFETCH(QString, step);
    QFETCH(int, outcome);
    auto& c = dbs->business;
    regions::addTop(c, "华东");
    regions::addChild(c, "1001", "上海");
    // These codes are written directly because addTop() and addChild() count up from 1001. The
    // deep region stands without its ancestors in the table, which the depth check does not need.
    c.execute("insert into dequ (地区名称, tree) values (?, ?), (?, ?), (?, ?)",
              {"边疆", "9999", "天山", "99999999", "深处", deep()});
    QStringList w = step.split(' ');
    w.replaceInStrings("DEEP", deep());
    regions::Result r;
    if (w[0] == "top") r = regions::addTop(c, w[1]);
    // Splitting "child 1001 上海 " leaves an empty last piece; joining the rest again restores the
    // trailing blank, so that addChild() really receives it.
    if (w[0] == "child") r = regions::addChild(c, w[1], w.mid(2).join(' '));
    if (w[0] == "rename") r = regions::rename(c, w[1], w[2]);
    if (w[0] == "delete") r = regions::remove(c, w[1]);
    QCOMPARE(int(r.outcome), outcome);
    const int rows = c.scalar("select count(*) from dequ").toInt();
    // Five rows were set up, and a successful delete is the only step here that changes the
    // number, to 4. A refused add must leave no row behind.
    QCOMPARE(rows, 5 - (w[0] == "delete" && outcome == int(Outcome::Done) ? 1 : 0));
  }

  // Partners hold their region by name and not by code, so a rename has to be carried into both
  // gonyin and kehu, or their partners would point at a name that no longer exists.
  void partnersFollowARenamedRegion() {
    auto& c = dbs->business;
    regions::addTop(c, "华东");
    regions::addChild(c, "1001", "上海");
    regions::addTop(c, "华南");
    // The trailing blanks after 上海 must not keep this supplier from being matched. 乙 belongs to 华南
    // and has to stay as it is.
    c.execute("insert into gonyin (供应商, 代号, 所属地区) values (?, ?, ?), (?, ?, ?)",
              {"甲", "10001", "上海  ", "乙", "10002", "华南"});
    c.execute("insert into kehu (客户, 代号, 所属地区) values (?, ?, ?)", {"丙", "10001", "上海"});
    QCOMPARE(int(regions::rename(c, "10011001", "沪").outcome), int(Outcome::Done));
    QCOMPARE(c.scalar("select 所属地区 from gonyin where 供应商 = ?", {"甲"}).toString(), QString("沪"));
    QCOMPARE(c.scalar("select 所属地区 from gonyin where 供应商 = ?", {"乙"}).toString(), QString("华南"));
    QCOMPARE(c.scalar("select 所属地区 from kehu where 客户 = ?", {"丙"}).toString(), QString("沪"));
  }

  void treeWindowAddsRenamesAndDeletes() {
    auto* tree = static_cast<DiQuzl*>(Forms::show("DiQuzl"));
    auto* view = control<QTreeWidget>(tree, "TreeView1");
    // Nothing selected: a sub-region adds nothing.
    click(tree, "Command2");
    // The dialog opens even without a selection; it is the saving that finds no parent and writes
    // nothing.
    type(Forms::find("DequEdit"), "Text1", "无处");
    click(Forms::find("DequEdit"), "Command1");
    QCOMPARE(dbs->business.scalar("select count(*) from dequ").toInt(), 0);

    // The name box takes blanks around the name; the delete question further down shows 华北 without
    // them.
    addThroughDialog(tree, "Command1", "Command3", "  华北 ");
    // Enter in the name box confirms as the dialog's visible OK button does.
    click(tree, "Command1");
    type(Forms::find("DequEdit"), "Text1", "华中");
    pressEnter(Forms::find("DequEdit"), "Text1");
    QCOMPARE(view->topLevelItemCount(), 2);
    // The selected node becomes the parent, so 北京 gets 1001 plus 1001 as its code.
    view->setCurrentItem(view->topLevelItem(0));
    addThroughDialog(tree, "Command2", "Command1", "北京");
    QCOMPARE(view->topLevelItem(0)->child(0)->text(0), QString("北京"));
    QCOMPARE(codeOf("北京"), QString("10011001"));

    // An empty name keeps the dialog open and writes nothing.
    click(tree, "Command1");
    type(Forms::find("DequEdit"), "Text1", "   ");
    click(Forms::find("DequEdit"), "Command3");
    // Still open after the refusal, so it is dismissed with Command2 before the next step opens it
    // again.
    QVERIFY(Forms::find("DequEdit"));
    click(Forms::find("DequEdit"), "Command2");

    // A duplicate name is refused, and the dialog closes.
    addThroughDialog(tree, "Command1", "Command3", "华中");
    QCOMPARE(driver->lastText(), QString("地区名称不能重复！"));
    QVERIFY(!Forms::find("DequEdit"));

    // Renamed twice without clicking again: table and tree stay in step.
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    click(tree, "Command4");
    // A rename starts from the current name of the selected node.
    QCOMPARE(control<QLineEdit>(Forms::find("DequEdit"), "Text1")->text(), QString("北京"));
    addThroughDialog(tree, "Command4", "Command4", "京城");
    addThroughDialog(tree, "Command4", "Command4", "首都");
    QCOMPARE(view->topLevelItem(0)->child(0)->text(0), QString("首都"));
    // Two renames later the code is unchanged: renaming touches the name, not the place in the
    // tree.
    QCOMPARE(codeOf("首都"), QString("10011001"));
    // Three rows are left by now: 华北, 华中 and 首都. The empty and the duplicate name added none.
    QCOMPARE(dbs->business.scalar("select count(*) from dequ").toInt(), 3);

    // Delete: refused with children, asked first, a leaf goes.
    view->setCurrentItem(view->topLevelItem(0));
    click(tree, "Command3");
    // The question comes before the check for children, so it is the message before last and the
    // refusal the last.
    QCOMPARE(driver->messages.at(driver->messages.size() - 2).text, QString("您真的要删除[华北]吗？"));
    QCOMPARE(driver->lastText(), QString("该目录已有子分类，不能删除！"));
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    // No is queued for one question and leaves the table alone. The next click has no queued
    // answer, and the leaf is deleted.
    driver->answers.enqueue(ui::Answer::No);
    click(tree, "Command3");
    QCOMPARE(dbs->business.scalar("select count(*) from dequ").toInt(), 3);
    click(tree, "Command3");
    QCOMPARE(dbs->business.scalar("select count(*) from dequ").toInt(), 2);
    QCOMPARE(view->topLevelItem(0)->childCount(), 0);

    // Opening again shows the same tree from the table.
    Forms::unload("DiQuzl");
    // Unloading ends the old window, so both the window and its tree view have to be fetched again
    // before use.
    tree = static_cast<DiQuzl*>(Forms::show("DiQuzl"));
    view = control<QTreeWidget>(tree, "TreeView1");
    QCOMPARE(view->topLevelItemCount(), 2);
    QCOMPARE(view->topLevelItem(1)->text(0), QString("华中"));
  }

  // A database error in any action of the tree window is shown with its reason; the window stays
  // with the tree it showed, and the table is as it was.
  void aForcedFailureIsShown_data() {
    // The second column is a pattern matched against the SQL text, so it has to follow the wording
    // of the statements. Opening the window appears twice because it both reads the regions and,
    // where needed, writes node positions, and each can fail with its own message.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    QTest::newRow("open") << "open" << "from dequ" << "读取地区资料失败：";
    QTest::newRow("node positions") << "open" << "update dequ set node" << "保存失败：";
    QTest::newRow("add") << "add" << "insert into dequ" << "保存失败：";
    QTest::newRow("add below") << "child" << "insert into dequ" << "保存失败：";
    QTest::newRow("rename") << "rename" << "update dequ set 地区名称" << "保存失败：";
    QTest::newRow("delete") << "delete" << "delete from dequ" << "删除失败：";
  }
  void aForcedFailureIsShown() {
    QFETCH(QString, action);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    auto& c = dbs->business;
    regions::addTop(c, "华东");
    regions::addChild(c, "1001", "上海");
    // Node positions out of step, so opening the window writes them.
    c.execute("update dequ set node = 0");
    // For the "open" rows the window is not shown yet, as its opening is the very step that must
    // fail.
    QWidget* tree = action == "open" ? nullptr : Forms::show("DiQuzl");
    // Adding below, renaming and deleting work on the current node. 上海 is a leaf, so the delete
    // gets as far as its statement instead of being refused for having children.
    if (tree) control<QTreeWidget>(tree, "TreeView1")->setCurrentItem(control<QTreeWidget>(tree, "TreeView1")->topLevelItem(0)->child(0));
    // Taken before the failure is switched on, since rows() itself selects from dequ and would
    // match the first pattern.
    const QString before = rows();
    db::Connection::failMatching(QRegularExpression(statement));
    if (action == "open") tree = Forms::show("DiQuzl");
    if (action == "add") addThroughDialog(tree, "Command1", "Command3", "华南");
    if (action == "child") addThroughDialog(tree, "Command2", "Command1", "浦东");
    if (action == "rename") addThroughDialog(tree, "Command4", "Command4", "沪");
    if (action == "delete") click(tree, "Command3");
    // On a mismatch the last message shown is printed, which tells which text appeared instead.
    QVERIFY2(faultShown(message), qPrintable(driver->lastText()));
    QVERIFY(Forms::find("DiQuzl"));
    // After a failed opening there may be no tree to compare, so these checks cover the other
    // actions: same rows in the table, and still one top region with its single child under the
    // old name.
    if (action != "open") {
      QCOMPARE(rows(), before);
      auto* view = control<QTreeWidget>(tree, "TreeView1");
      QCOMPARE(view->topLevelItemCount(), 1);
      QCOMPARE(view->topLevelItem(0)->child(0)->text(0), QString("上海"));
      QCOMPARE(view->topLevelItem(0)->childCount(), 1);
    }
  }

private:
  // Gives the table as one line such as "华东|1001;上海|10011001". The node column is left out, so a
  // change in positions alone does not count as a difference.
  QString rows() {
    QStringList out;
    QSqlQuery q = dbs->business.select("select 地区名称, tree from dequ order by tree");
    while (q.next()) out << q.value(0).toString() + '|' + q.value(1).toString();
    return out.join(';');
  }
  // One group of 1002 and eleven of 1001 make twelve groups, 48 digits. A child would be on the
  // thirteenth level and must be refused.
  static QString deep() { return "1002" + QString("1001").repeated(11); }   // on the twelfth level
  // Serves for renaming as well as adding. The confirming button depends on how the dialog was
  // opened: Command3 for a top region, Command1 for a sub-region, Command4 for a rename. It does
  // not check that the dialog closed; callers do that where it matters.
  void addThroughDialog(QWidget* tree, const char* button, const char* ok, const QString& name) {
    click(tree, button);
    QWidget* dialog = Forms::find("DequEdit");
    type(dialog, "Text1", name);
    click(dialog, ok);
  }
  // Trimmed, so blanks stored around the code do not affect the comparison.
  QString codeOf(const QString& name) {
    return dbs->business.scalar("select tree from dequ where 地区名称 = ?", {name}).toString().trimmed();
  }
};

// Supplies main() with the application object that the tree window needs; the generated moc code
// is pulled in below it, as the class has no header.
QTEST_MAIN(RegionsTest)
#include "RegionsTest.moc"
