// LORVAN_DB_TEST
// The pay item definitions: the slots a new database carries, add into the lowest free slot,
// rename and delete with the fixed-item test, the name check, composing and confirming formulas,
// the formula box after a reload, hostile names and formulas, and two workstations adding at once.
#include <QtTest>

#include <QGroupBox>
#include <QTableWidget>
#include <QTextEdit>

#include "app/RegisterForms.h"
#include "core/PayFormula.h"
#include "harness/Harness.h"
#include "payroll/Gxmde.h"
#include "payroll/PayItems.h"
#include "payroll/PayrollFixture.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Works the definition form Gxmde, and at the end payroll::addItem directly, against the Gdinyi
// table. An item is a standing row whose name may be blank: adding fills in a blank name and
// deleting blanks it again, so the row count stays at 19 unless a test removes rows itself. Adding
// and deleting reload the form and select the first item, so a test picks its item again before it
// works on the formula. The helpers follow the clerk's steps: pick an item, then confirm stores
// the box's text into it.
class PayItemsTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;

  db::Connection& c() { return dbs->business; }
  QStringList stored(const QString& sql) { return fixture::rowTexts(c(), sql); }
  // IDs 16, 17 and 18 are 应发工资, 应扣工资 and 实发工资; the formula tests use 17.
  QString formulaOf(int id) { return c().scalar(QStringLiteral("select 公式 from Gdinyi where ID = ?"), {id}).toString(); }
  Gxmde* open() { return static_cast<Gxmde*>(Forms::show(QStringLiteral("Gxmde"))); }
  QTextEdit* formulaBox(Gxmde* f) { return control<QTextEdit>(f, QStringLiteral("Text1")); }
  QString frame2(Gxmde* f) { return control<QGroupBox>(f, QStringLiteral("Frame2"))->title(); }
  // Calls the form's click handler directly. The name must match exactly, blanks included, and the
  // first of several equal names wins.
  void pick(Gxmde* f, const QString& name) {
    for (int r = 0; r < f->items().size(); ++r)
      if (f->items()[r].name == name) return f->MSHFlexGrid1_Click(r);
    // Ends the whole run: a failed QVERIFY would only leave this helper, and the test would go on
    // with the wrong item selected.
    qFatal("no item %s", qPrintable(name));
  }
  // Command1 opens the entry frame and Command8 confirms it. A refused name leaves the frame open,
  // and a later add simply starts over.
  void add(Gxmde* f, const QString& name) {
    click(f, QStringLiteral("Command1"));
    type(f, QStringLiteral("Text2"), name);
    click(f, QStringLiteral("Command8"));
  }
  // Stores into whichever item is selected, so pick has to come first. The box cuts the text to
  // 198 characters before the button is clicked.
  void confirm(Gxmde* f, const QString& formula) {
    formulaBox(f)->setPlainText(formula);
    click(f, QStringLiteral("Command5"));
  }

private slots:
  void initTestCase() { registerAllForms(); }
  void init() { fixture::start(dbs, driver); }
  void cleanup() {
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void opensWithTheDeliveredSlots() {
    QCOMPARE(stored(QStringLiteral("select count(*) from Gdinyi")), QStringList{"19"});
    // Codes A1 to A13 lie on IDs 3 to 15, so An has the ID n + 2.
    QCOMPARE(stored(QStringLiteral("select 代码 from Gdinyi where ID in (0, 3, 15, 18) order by ID")),
             (QStringList{"基本工资", "A1", "A13", "实发工资"}));
    Gxmde* f = open();
    QCOMPARE(f->windowTitle(), QStringLiteral("工资项目定义"));
    auto* names = control<QTableWidget>(f, QStringLiteral("MSHFlexGrid1"));
    // Of the 19 slots only the named ones are listed: three basic wages and three totals.
    QCOMPARE(names->rowCount(), 6);
    QCOMPARE(names->columnCount(), 1);
    QCOMPARE(control<QTableWidget>(f, QStringLiteral("MSHFlexGrid2"))->item(5, 1)->text(), QStringLiteral("实发工资"));
    QVERIFY(control(f, QStringLiteral("Frame5"))->isHidden());
    QCOMPARE(frame2(f), QStringLiteral("基本公式定义:基本工资"));
    pick(f, QStringLiteral("应发工资"));
    QCOMPARE(formulaBox(f)->toPlainText(), QStringLiteral("coalesce(基本工资,0)+coalesce(计件工资,0)+coalesce(计时工资,0)"));
    QCOMPARE(frame2(f), QStringLiteral("基本公式定义:应发工资"));
  }

  void addRenameAndDelete() {
    // Occupies slot 4 beforehand, so the two adds below must go to 3 and then skip to 5. The
    // formula is there to be found again after the delete.
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = '交通补贴', 公式 = 'A2*2' where ID = 4"));
    Gxmde* f = open();
    add(f, QStringLiteral(" 餐补 "));
    QVERIFY(control(f, QStringLiteral("Frame5"))->isHidden());
    QCOMPARE(stored(QStringLiteral("select 工资项目 from Gdinyi where ID = 3")), QStringList{" 餐补 "});   // the lowest free slot, as typed
    add(f, QStringLiteral("餐补"));   // names may repeat
    // Trimmed in the query because the first name was stored with its blanks.
    QCOMPARE(stored(QStringLiteral("select ID from Gdinyi where rtrim(ltrim(工资项目)) = '餐补' order by ID")), (QStringList{"3", "5"}));
    // The selection after a reload is the first item, and the formula box shows it.
    QCOMPARE(f->selected(), 0);
    QCOMPARE(frame2(f), QStringLiteral("基本公式定义:基本工资"));

    pick(f, QStringLiteral("交通补贴"));
    // Renaming shares the entry frame with adding: the label changes, the old name is filled in,
    // and Command9 confirms in place of Command8.
    click(f, QStringLiteral("Command2"));
    QCOMPARE(control<QLabel>(f, QStringLiteral("Label2"))->text(), QStringLiteral("修改项目"));
    QVERIFY(control(f, QStringLiteral("Command8"))->isHidden());
    QCOMPARE(control<QLineEdit>(f, QStringLiteral("Text2"))->text(), QStringLiteral("交通补贴"));
    type(f, QStringLiteral("Text2"), QStringLiteral("车补2"));
    click(f, QStringLiteral("Command9"));
    QCOMPARE(stored(QStringLiteral("select 工资项目 from Gdinyi where ID = 4")), QStringList{"车补2"});
    // Unlike an add, a rename keeps its item selected, so the delete below acts on it without
    // another pick.
    QCOMPARE(frame2(f), QStringLiteral("基本公式定义:车补2"));

    // Delete asks nothing and blanks the name only; the next add takes the slot with its formula.
    const int before = int(driver->messages.size());
    click(f, QStringLiteral("Command3"));
    QCOMPARE(int(driver->messages.size()), before);
    QCOMPARE(stored(QStringLiteral("select 工资项目, 公式, 代码 from Gdinyi where ID = 4")), QStringList{"|A2*2|A2"});
    QCOMPARE(formulaBox(f)->toPlainText(), QString());   // the first item, not the deleted one
    add(f, QStringLiteral("住房"));
    // Slots 3 and 5 are taken, so the slot just blanked is the lowest free one.
    QCOMPARE(stored(QStringLiteral("select 工资项目 from Gdinyi where ID = 4")), QStringList{"住房"});
    pick(f, QStringLiteral("住房"));
    QCOMPARE(formulaBox(f)->toPlainText(), QStringLiteral("A2*2"));
  }

  void fixedItemsAndNameCheck_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("rename fixed") << "基本工资" << "Command2" << "固定项目，你不能修改!";
    QTest::newRow("delete fixed") << "基本工资" << "Command3" << "固定项目，你不能删除!";
    // The test for a changeable item is case-sensitive: with the code a1 in place of A1 the item
    // counts as fixed.
    QTest::newRow("lower-case a") << "a1" << "Command3" << "固定项目，你不能删除!";
  }
  void fixedItemsAndNameCheck() {
    QFETCH(QString, code);
    QFETCH(QString, button);
    QFETCH(QString, message);
    c().execute(QStringLiteral("update Gdinyi set 代码 = ?, 工资项目 = '福利' where ID = 3"), {code == QLatin1String("a1") ? code : QStringLiteral("A1")});
    // Leaves 基本工资, which is selected on opening, and the item in slot 3, so only the a1 case has
    // to pick.
    c().execute(QStringLiteral("delete from Gdinyi where ID <> 3 and ID <> 0"));
    Gxmde* f = open();
    if (code == QLatin1String("a1")) pick(f, QStringLiteral("福利"));
    const QStringList before = stored(QStringLiteral("select 工资项目 from Gdinyi order by ID"));
    click(f, button);
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QVERIFY(control(f, QStringLiteral("Frame5"))->isHidden());
    QCOMPARE(stored(QStringLiteral("select 工资项目 from Gdinyi order by ID")), before);
  }

  void nameCheck_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("number") << " 12.5 " << true;
    // A number with a thousands separator counts as a number too, while digits next to other text
    // do not.
    QTest::newRow("grouped number") << "1,000" << true;
    QTest::newRow("digits among text") << "补贴2" << false;
  }
  void nameCheck() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    Gxmde* f = open();
    add(f, name);
    if (refused) {
      QCOMPARE(driver->lastText(), QStringLiteral("不能为空白或数字!"));
      QCOMPARE(driver->messages.last().title, QStringLiteral("错误"));
      // The entry frame stays open after a refusal so that the name can be corrected.
      QVERIFY(!control(f, QStringLiteral("Frame5"))->isHidden());
      QCOMPARE(stored(QStringLiteral("select count(*) from Gdinyi where rtrim(工资项目) <> ''")), QStringList{"6"});
    } else {
      QCOMPARE(stored(QStringLiteral("select 工资项目 from Gdinyi where ID = 3")), QStringList{name});
    }
  }

  void fullSlotsAndNoSlots() {
    // Names every free slot after its code, so that none is left for the add.
    c().execute(QStringLiteral("update Gdinyi set 工资项目 = 代码 where rtrim(工资项目) = ''"));
    Gxmde* f = open();
    add(f, QStringLiteral("加班"));
    QCOMPARE(driver->lastText(), QStringLiteral("最多项目为20个!"));
    QCOMPARE(driver->messages.last().title, QStringLiteral("提示"));
    QVERIFY(control(f, QStringLiteral("Frame5"))->isHidden());
    QCOMPARE(stored(QStringLiteral("select count(*) from Gdinyi where 工资项目 = '加班'")), QStringList{"0"});
    c().execute(QStringLiteral("delete from Gdinyi"));
    driver->clear();
    add(f, QStringLiteral("加班"));
    // With no slots at all, as opposed to all of them taken, the add ends without a message.
    QCOMPARE(driver->messages.size(), 0);
  }

  void composing() {
    Gxmde* f = open();
    pick(f, QStringLiteral("应扣工资"));
    formulaBox(f)->setPlainText(QStringLiteral("("));
    formulaBox(f)->moveCursor(QTextCursor::Start);
    f->MSHFlexGrid2_DblClick(1);   // the code, at the end, wherever the caret is
    // Buttons 0, 2 and 5 append +, * and ), giving (计件工资+*). Composing checks nothing; only the
    // confirm judges the formula.
    for (int i : {0, 2, 5}) click(f, QStringLiteral("Command4(%1)").arg(i));
    QCOMPARE(formulaBox(f)->toPlainText(), QStringLiteral("(计件工资+*)"));
    // 197 characters leave room for one more, so only the first character of the four-character
    // code fits.
    formulaBox(f)->setPlainText(QString(197, QLatin1Char('1')));
    f->MSHFlexGrid2_DblClick(0);
    QCOMPARE(formulaBox(f)->toPlainText(), QString(197, QLatin1Char('1')) + QStringLiteral("基"));
    formulaBox(f)->setPlainText(QString(300, QLatin1Char('2')));
    QCOMPARE(formulaBox(f)->toPlainText().size(), 198);
  }

  void confirm_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");   // empty: none
    QTest::addColumn<QString>("storedAfter");
    const QString was = QStringLiteral("0");
    QTest::newRow("empty clears") << "" << "" << "";
    QTest::newRow("blank clears") << "  \n " << "" << "";
    QTest::newRow("valid, untrimmed") << " 应发工资 * 0.1 " << "定义成功!" << " 应发工资 * 0.1 ";
    QTest::newRow("functions") << "round(abs(A1), 2)" << "定义成功!" << "round(abs(A1), 2)";
    QTest::newRow("invalid") << "A1 + * 2" << "公式定义错误!" << was;
    // The codes end at A13, so A14 has the right form but names no item.
    QTest::newRow("unknown code") << "A14" << "公式定义错误!" << was;
    QTest::newRow("sub-select") << "(select count(*) from Gdinyi)" << "公式定义错误!" << was;
    QTest::newRow("second statement") << "0); delete from Gdinyi; select (0" << "公式定义错误!" << was;
    // Hostile text: refused, unless the box's first 198 characters happen to be a formula ("-0").
    for (const QString& bad : harness::corpus()) {
      // The expectation uses the same cut as the box: what counts is whether the first
      // kFormulaLength characters make a formula, not the whole text.
      const bool formula = payformula::toSql(bad.left(Gxmde::kFormulaLength)).has_value();
      QTest::newRow(qPrintable(QStringLiteral("corpus ") + bad.left(12))) << bad << (formula ? "定义成功!" : "公式定义错误!") << was;
    }
  }
  // Shares its name with the helper above. Qt Test runs this one because it is a private slot
  // without arguments; the call with a form and a text goes to the helper.
  void confirm() {
    QFETCH(QString, formula);
    QFETCH(QString, message);
    QFETCH(QString, storedAfter);
    Gxmde* f = open();
    pick(f, QStringLiteral("应扣工资"));
    confirm(f, formula);
    const QString box = formulaBox(f)->toPlainText();
    if (message.isEmpty()) {
      QCOMPARE(driver->messages.size(), 0);
    } else {
      QCOMPARE(driver->lastText(), message);
      QCOMPARE(driver->messages.last().title, message == QStringLiteral("定义成功!") ? QStringLiteral("提示!") : QStringLiteral("错误!"));
    }
    // The box may have cut a long text at 198 characters; the stored formula is what passed.
    QCOMPARE(formulaOf(17), message == QStringLiteral("定义成功!") ? box : storedAfter);
    // Shows that no text, the one carrying a delete included, ran as a statement of its own.
    QCOMPARE(stored(QStringLiteral("select count(*) from Gdinyi")), QStringList{"19"});
  }

  // A confirm after a reload stores into the item the box shows.
  void reloadShowsTheSelectedItem() {
    Gxmde* f = open();
    pick(f, QStringLiteral("应扣工资"));
    // The add moves the selection from 应扣工资 to the first item; box and title must move with it, or
    // a confirm would store one item's formula under another.
    add(f, QStringLiteral("奖金"));
    QCOMPARE(formulaBox(f)->toPlainText(), QString());
    QCOMPARE(frame2(f), QStringLiteral("基本公式定义:基本工资"));
  }

  void hostileNamesAreStoredAsTyped() {
    Gxmde* f = open();
    for (const QString& bad : harness::corpus()) {
      add(f, bad);
      // Blank and numeric texts never reach the table, so there is nothing to look up.
      if (payroll::isRefusedName(bad)) continue;
      // The text is bound as a parameter, so a single match means it was stored unchanged.
      QCOMPARE(c().scalar(QStringLiteral("select count(*) from Gdinyi where 工资项目 = ?"), {bad}).toInt(), 1);
      // Frees the slot again, since only 13 are open and the corpus might use them up.
      c().execute(QStringLiteral("update Gdinyi set 工资项目 = '' where 工资项目 = ?"), {bad});
    }
    QCOMPARE(stored(QStringLiteral("select count(*) from Gdinyi")), QStringList{"19"});
  }

  void twoWorkstationsAddingGetTwoSlots() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    payroll::Added theirs;
    // A failed check inside the callback is recorded but leaves only the callback; the checks
    // below still run.
    dbs->meanwhileOnAnother([&] { QCOMPARE(int(payroll::addItem(c(), QStringLiteral("甲")).outcome), 0); },
                            [&](db::Connection& other) { theirs = payroll::addItem(other, QStringLiteral("乙")); });
    QCOMPARE(int(theirs.outcome), int(payroll::AddOutcome::Added));
    // The second add must move on to slot 4 instead of overwriting the name just put into slot 3.
    QCOMPARE(stored(QStringLiteral("select 工资项目 from Gdinyi where ID in (3, 4) order by ID")), (QStringList{"甲", "乙"}));
  }
};

QTEST_MAIN(PayItemsTest)
#include "PayItemsTest.moc"
