// LORVAN_DB_TEST
// The conversion rules of the unit window: entry with a goods from the picker, the checks of the
// entry dialog, a change written into the rule it opened, delete and search.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "masterdata/xianzehp.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Drives the unit conversion window and its dialog through their buttons, then checks the DwHS
// table, the messages caught by the scripted driver and the grid. Each test starts from the units,
// goods and operations that init inserts, and most add their own rules with addRule before the
// window opens, so that the list already holds them. One dialog, CydwE, serves adding, changing
// and searching, told apart by its title and by the button pressed. The last test arms a database
// failure for one statement and repeats the actions against it.
class UnitRulesTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Later counts rest on these rows: three units fill Combo2, and the two operations whose 所属工种 is
  // G1 fill Combo3 once that goods is picked.
  void init() {
    startForms();
    auto& c = dbs->business;
    for (const char* u : {"个", "箱", "包"}) c.execute("insert into danwei (计量单位) values (?)", {QString::fromUtf8(u)});
    c.execute("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性) values ('G1', '螺丝', 1, '五金', '个', '原材料')");
    const QString op = "insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values (?, 'G1', 1, '计件工序')";
    c.execute(op, {"打磨"});
    c.execute(op, {"抛光"});
  }
  void aRuleTakesItsGoodsFromThePicker() {
    QWidget* w = Forms::show("CYdanwei");
    click(w, "Command5");
    QWidget* d = Forms::find("CydwE");
    QCOMPARE(d->windowTitle(), QString("添加单位换算定义"));
    QCOMPARE(control<QComboBox>(d, "Combo2")->count(), 3);
    type(d, "Text1", "12");
    click(d, "Command3");
    QWidget* p = Forms::find("xianzehp");
    QCOMPARE(qobject_cast<xianzehp*>(p)->goodsShown(), PickerGoods::AllButAuxiliary);
    auto* grid = control<QTableView>(p, "MSHFlexGrid1");
    // An item view receives its mouse events on the viewport, and visualRect is in viewport
    // coordinates, so the click must go there and not to the grid itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    type(p, "Text3", "1");
    click(p, "Command1");
    QCOMPARE(control<QLineEdit>(d, "Text2")->text(), QString("G1"));
    QCOMPARE(control<QLineEdit>(d, "Text3")->text(), QString("螺丝"));
    QCOMPARE(control<QComboBox>(d, "Combo1")->currentText(), QString("个"));
    // 打磨 and 抛光, the two operations stored under G1.
    QCOMPARE(control<QComboBox>(d, "Combo3")->count(), 2);
    control<QComboBox>(d, "Combo3")->setEditText("打磨");
    control<QComboBox>(d, "Combo2")->setEditText("箱");
    type(d, "Text4", "1");
    click(d, "Command1");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(dbs->business.scalar("select count(*) from DwHS where 默认数量 = 12 and 默认单位 = '个' and 货品编码 = 'G1' "
                                  "and 货品名称 = '螺丝' and 换算工序 = '打磨' and 换算数量 = 1 and 换算单位 = '箱'").toInt(), 1);
    QCOMPARE(rows(w), 1);
    // The dialog stays open; the same rule with another quantity is refused.
    type(d, "Text1", "10");
    // Only 默认数量 differs, 10 against the stored 12, so the quantity does not make a rule a new one.
    click(d, "Command1");
    QCOMPARE(driver->texts(), QStringList{"您所要设置的已有！"});
    QCOMPARE(driver->messages[0].title, QString("单位换算"));
    QCOMPARE(dbs->business.scalar("select count(*) from DwHS").toInt(), 1);
  }

  // Two empty units get the message about equal units and not the one about missing input, so
  // equality is tested ahead of completeness. 1.2.3 has only digits and points yet is no number,
  // and units of blanks count as missing.
  void entryChecks_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::newRow("both units empty") << "" << "" << "1" << "默认单位与换算单位不能一样！";
    QTest::newRow("same unit") << "个" << "个" << "1" << "默认单位与换算单位不能一样！";
    QTest::newRow("quantity blank") << "个" << "箱" << " " << "数量输入数字或添写完整！";
    QTest::newRow("quantity not a number") << "个" << "箱" << "1.2.3" << "数量输入数字或添写完整！";
    QTest::newRow("unit blank") << "个" << "  " << "1" << "数量输入数字或添写完整！";
  }
  void entryChecks() {
    QFETCH(QString, base);
    QFETCH(QString, unit);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QWidget* w = Forms::show("CYdanwei");
    click(w, "Command5");
    QWidget* d = Forms::find("CydwE");
    type(d, "Text1", "12");
    control<QComboBox>(d, "Combo1")->setEditText(base);
    control<QComboBox>(d, "Combo2")->setEditText(unit);
    // setText puts the value in without key input, so the blank and 1.2.3 reach the check on OK
    // exactly as the row gives them.
    control<QLineEdit>(d, "Text4")->setText(quantity);
    click(d, "Command1");
    QCOMPARE(driver->texts(), QStringList{message});
    QCOMPARE(driver->messages[0].title, QString("添加"));
    // Whichever check refuses the entry, nothing may have been inserted by then.
    QCOMPARE(dbs->business.scalar("select count(*) from DwHS").toInt(), 0);
  }

  void aChangeWritesTheRuleItOpened() {
    addRule(12, "箱");
    addRule(3, "包");
    QWidget* w = Forms::show("CYdanwei");
    // Row 0 is the 箱 rule, as the 12 read back from Text1 confirms.
    selectRow(w, 0);
    click(w, "Command6");
    QWidget* d = Forms::find("CydwE");
    QCOMPARE(d->windowTitle(), QString("修改单位换算定义"));
    QCOMPARE(control<QLineEdit>(d, "Text1")->text(), QString("12"));
    // The user moves to another rule while the dialog is open; the change still goes to the first.
    selectRow(w, 1);
    type(d, "Text1", "24");
    click(d, "Command1");
    QVERIFY(driver->messages.isEmpty());
    // Runs pending events so that any closing work posted by OK is done before the dialog is
    // looked up.
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("CydwE"));
    // Reading both rules tells a correct write from a misplaced one: 箱 goes from 12 to 24, while
    // 包, current in the grid at the time of OK, stays at 3.
    QCOMPARE(dbs->business.scalar("select 默认数量 from DwHS where 换算单位 = '箱'").toDouble(), 24.0);
    QCOMPARE(dbs->business.scalar("select 默认数量 from DwHS where 换算单位 = '包'").toDouble(), 3.0);
  }

  void deleteAsksFirst() {
    addRule(12, "箱");
    QWidget* w = Forms::show("CYdanwei");
    selectRow(w, 0);
    // One answer is queued for two clicks. The first click takes the No and the rule stays; the
    // second finds the queue empty, and the driver's default answer lets the delete through.
    driver->answers.enqueue(ui::Answer::No);
    click(w, "Command4");
    QCOMPARE(driver->texts(), QStringList{"您真的要删除吗？"});
    QCOMPARE(dbs->business.scalar("select count(*) from DwHS").toInt(), 1);
    click(w, "Command4");
    QCOMPARE(dbs->business.scalar("select count(*) from DwHS").toInt(), 0);
    // With the last rule gone the window shows MSHFlexGrid2 in place of the rule grid.
    QVERIFY(control(w, "MSHFlexGrid2")->isVisibleTo(w));
  }

  // Without a current row, change and delete do nothing rather than act on the first rule.
  void changeAndDeleteNeedACurrentRule() {
    addRule(12, "箱");
    QWidget* w = Forms::show("CYdanwei");
    // An invalid index clears the current cell, which leaves the grid with a rule but no choice.
    control<QTableView>(w, "MSHFlexGrid1")->setCurrentIndex({});
    click(w, "Command6");
    QVERIFY(!Forms::find("CydwE"));
    click(w, "Command4");
    // No message means that delete did not even ask, so it stopped before the confirmation.
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(dbs->business.scalar("select count(*) from DwHS").toInt(), 1);
  }

  // A rule another workstation deleted meanwhile is not reported as deleted.
  void deletingAGoneRuleSaysSo() {
    addRule(12, "箱");
    QWidget* w = Forms::show("CYdanwei");
    selectRow(w, 0);
    // Removes the rule behind the window's back: the grid still shows it, but the delete that
    // follows finds no row to remove.
    dbs->business.execute("delete from DwHS");
    driver->answers.enqueue(ui::Answer::Yes);
    click(w, "Command4");
    QCOMPARE(driver->texts(), (QStringList{"您真的要删除吗？", "删除失败您可能没有选择记录！"}));
    // The list is read again after the failed delete too, so the vanished rule leaves the grid.
    QVERIFY(control(w, "MSHFlexGrid2")->isVisibleTo(w));
  }

  void searchFiltersByTheFilledFields() {
    addRule(12, "箱");
    addRule(3, "包");
    QWidget* w = Forms::show("CYdanwei");
    click(w, "Command7");
    QWidget* d = Forms::find("CydwE");
    QCOMPARE(d->windowTitle(), QString("查找单位换算定义"));
    QVERIFY(control(d, "Command4")->isVisibleTo(d));
    // Just one field is filled. The other fields are left out of the condition, so the 包 rule
    // matches although its quantity and goods were not entered.
    control<QComboBox>(d, "Combo2")->setEditText("包");
    click(d, "Command4");
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find("CydwE"));
    QCOMPARE(rows(w), 1);
    click(w, "Command7");
    d = Forms::find("CydwE");
    // Quotes in the entry must be compared as plain text. Spliced into the statement, this text
    // would turn the condition into one that holds for both rules; as a value it equals no unit,
    // so no row is left.
    control<QComboBox>(d, "Combo2")->setEditText("x' or '1'='1");
    click(d, "Command4");
    QCOMPARE(rows(w), 0);
    click(w, "Command7");
    click(Forms::find("CydwE"), "Command4");   // every field empty: the full list again
    QCOMPARE(rows(w), 2);
  }

  // A database error in any rule action is shown with its reason; the windows stay (a failed
  // change keeps its dialog with what was typed) and no rule is half-written.
  void aForcedFailureIsShown_data() {
    // The statement column is a regular expression naming the SQL that is to fail, and message is
    // the text the user is expected to see for it. Reads share one message, while writes have
    // their own.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    QTest::newRow("open") << "open" << "from DwHS" << "读取失败：";
    QTest::newRow("dialog units") << "dialog" << "from danwei" << "读取失败：";
    QTest::newRow("goods processes") << "pick" << "from Gjjgx" << "读取失败：";
    QTest::newRow("add") << "add" << "insert into DwHS" << "单位设置失败！";
    QTest::newRow("change") << "change" << "update DwHS" << "单位设置失败！";
    QTest::newRow("delete") << "delete" << "delete from DwHS" << "删除失败您可能没有选择记录！";
    QTest::newRow("find") << "find" << "from DwHS" << "读取失败：";
  }
  void aForcedFailureIsShown() {
    QFETCH(QString, action);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    addRule(12, "箱");
    // For open the window must not exist yet, because the failure has to be armed before its first
    // read of the rules.
    QWidget* w = action == "open" ? nullptr : Forms::show("CYdanwei");
    if (w) selectRow(w, 0);
    // Taken before the failure is armed, since the select in dump itself matches the pattern from
    // DwHS.
    const QString before = dump();
    db::Connection::failMatching(QRegularExpression(statement));
    if (action == "open") {
      w = Forms::show("CYdanwei");
    } else if (action == "dialog") {
      click(w, "Command5");
    } else if (action == "pick") {
      // Follows the picker path to its end, because the operations offered in Combo3 depend on the
      // goods picked.
      click(w, "Command5");
      QWidget* d = Forms::find("CydwE");
      click(d, "Command3");
      QWidget* p = Forms::find("xianzehp");
      auto* grid = control<QTableView>(p, "MSHFlexGrid1");
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
      type(p, "Text3", "1");
      click(p, "Command1");
    } else if (action == "add" || action == "change") {
      click(w, action == "add" ? "Command5" : "Command6");
      QWidget* d = Forms::find("CydwE");
      // The entry is complete and its units differ, so it passes the dialog's own checks and gets
      // as far as the failing insert or update. For change, row 0 was made current above.
      type(d, "Text1", "6");
      control<QComboBox>(d, "Combo1")->setEditText("个");
      control<QComboBox>(d, "Combo2")->setEditText("包");
      type(d, "Text4", "1");
      click(d, "Command1");
    } else if (action == "delete") {
      // No answer is queued, so the driver's default confirms the question and the delete
      // statement is reached.
      click(w, "Command4");
    } else {
      click(w, "Command7");
      // Searching with nothing filled in still reads DwHS, which is enough to meet the failure.
      click(Forms::find("CydwE"), "Command4");
    }
    QVERIFY2(faultShown(message), qPrintable(driver->lastText()));
    QVERIFY(Forms::find("CYdanwei"));
    // 6 is what was typed, where the stored rule has 12, so the dialog neither closed nor reloaded
    // its fields.
    if (action == "change") QCOMPARE(control<QLineEdit>(Forms::find("CydwE"), "Text1")->text(), QString("6"));
    QCOMPARE(dump(), before);
  }

private:
  // Holds the two columns a change would alter here: a stored change would turn 12|箱 into 6|包.
  // Ordering by ID keeps the text the same from one read to the next.
  QString dump() {
    QStringList rows;
    QSqlQuery q = dbs->business.select("select 默认数量, 换算单位 from DwHS order by ID");
    while (q.next()) rows << q.value(0).toString() + '|' + q.value(1).toString();
    return rows.join(';');
  }
  // Writes to the table directly, past the dialog's checks. Rules made this way differ only in
  // 默认数量 and 换算单位, so a test can tell them apart by unit.
  void addRule(double base, const QString& unit) {
    dbs->business.execute("insert into DwHS (默认数量, 默认单位, 货品编码, 货品名称, 换算工序, 换算数量, 换算单位) "
                          "values (?, '个', 'G1', '螺丝', '', 1, ?)",
                          {base, unit});
  }
  // Sets the current cell without a mouse click; change and delete act on the row of that cell.
  void selectRow(QWidget* w, int row) {
    auto* g = control<QTableView>(w, "MSHFlexGrid1");
    g->setCurrentIndex(g->model()->index(row, 0));
  }
  // Counts what the user sees: a hidden rule grid counts as 0 whatever its model holds.
  // isVisibleTo asks about visibility within w, so the answer does not depend on w itself being on
  // screen.
  int rows(QWidget* w) {
    auto* g = control<QTableView>(w, "MSHFlexGrid1");
    return g->isVisibleTo(w) ? g->model()->rowCount() : 0;
  }

};

QTEST_MAIN(UnitRulesTest)
#include "UnitRulesTest.moc"
