// LORVAN_DB_TEST
// Production processes: the name rules, slots taken smallest-free up to forty, rename keeping the
// slot, and the list window with its name dialog.
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "masterdata/Processes.h"
#include "widgets/form/Forms.h"
#include "core/Stock.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

using testing::click;
using testing::control;
using testing::type;

// Slots and stock belong together: a process in slot n has "A" followed by n in mincen, the name
// of the stock column that holds its quantities. The tests compare whole table contents through
// rows(), so they need gxset to be empty at the start of each data row.
class ProcessesTest : public testing::FormTest {
  Q_OBJECT
  db::Connection& c() { return dbs->business; }

  // Gives each process as "slot name column", for example "1 打磨 A1", in slot order, so one
  // comparison covers all three values.
  QStringList rows() {
    QStringList r;
    QSqlQuery q = c().select(QStringLiteral("select eef, 工序名称, mincen from gxset order by eef"));
    while (q.next()) r << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return r;
  }
  // Fills chosen slots directly. Going through processes::add would always take the smallest free
  // one and could not leave a gap such as 1, 2, 4.
  void addSlots(const QList<int>& used) {
    for (int s : used)
      c().execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (?, ?, ?)"),
                  {s, QStringLiteral("工序%1").arg(s), QStringLiteral("A%1").arg(s)});
  }

private slots:
  // The two checks differ in strictness. The dialog's own check refuses empty names and anything
  // that reads as a number, including "1,234.5" and "1e5". The second also refuses names that
  // could not stand as a column alias: a leading digit, an inner blank, a quote, a hyphen, a
  // reserved word or 200 characters.
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("entry");    // passes the dialog's own check
    QTest::addColumn<bool>("usable");   // would stand as a column alias
    QTest::newRow("chinese") << "打磨" << true << true;
    QTest::newRow("letters, digits, underscore") << "Step_2" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("blanks only") << "   " << false << false;
    QTest::newRow("number") << "123" << false << false;
    QTest::newRow("formatted number") << "1,234.5" << false << false;
    QTest::newRow("exponent") << "1e5" << false << false;
    QTest::newRow("starts with a digit") << "2道" << true << false;
    QTest::newRow("inner blank") << "粗 磨" << true << false;
    QTest::newRow("quote") << "O'Brien" << true << false;
    QTest::newRow("reserved word") << "Select" << true << false;
    QTest::newRow("200 characters") << QString(200, QChar(0x78e8)) << true << false;
    QTest::newRow("punctuation") << "磨-光" << true << false;
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(bool, entry);
    QFETCH(bool, usable);
    QCOMPARE(processes::isAcceptableEntry(name), entry);
    // The usable check is given the trimmed name, as blanks around a name are no reason to refuse
    // it.
    QCOMPARE(processes::isUsableName(name.trimmed()), usable);
    if (!usable) {
      // add() refuses by itself, without relying on the dialog having checked first. Even an empty
      // name or "123" gets the message about an invalid name here, and nothing is written.
      const auto o = processes::add(c(), name);
      QCOMPARE(o.text, QStringLiteral("您定义的名称不成立！"));
      QCOMPARE(o.title, QStringLiteral("工序定义"));
      QVERIFY(rows().isEmpty());
    }
  }

  void smallestFreeSlot_data() {
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<QString>("added");
    QTest::newRow("empty list") << QList<int>{} << "1 新工序 A1";
    QTest::newRow("gap at 3") << QList<int>{1, 2, 4} << "3 新工序 A3";
    QTest::newRow("no gap") << QList<int>{1, 2, 3} << "4 新工序 A4";
    QTest::newRow("gap at 1") << QList<int>{2, 3} << "1 新工序 A1";
    // The lambda is called on the spot to build the list 1 to 39, which leaves the last slot as
    // the only free one.
    QTest::newRow("only 40 free") << [] { QList<int> l; for (int i = 1; i < 40; ++i) l << i; return l; }() << "40 新工序 A40";
  }
  // With 1, 2 and 4 in use, the new process must take slot 3 and with it column A3. The name is
  // passed with blanks around it and expected without them.
  void smallestFreeSlot() {
    QFETCH(QList<int>, used);
    QFETCH(QString, added);
    addSlots(used);
    QVERIFY(processes::add(c(), QStringLiteral("  新工序 ")).done);
    QVERIFY(rows().contains(added));
  }

  // Forty is the limit: with slots 1 to 40 filled there is no free one, so the name is refused and
  // the row count stays at 40.
  void fortyFirstIsRefused() {
    QList<int> all;
    for (int i = 1; i <= 40; ++i) all << i;
    addSlots(all);
    const auto o = processes::add(c(), QStringLiteral("再一个"));
    QCOMPARE(o.text, QStringLiteral("定义已到极限!"));
    QCOMPARE(o.title, QStringLiteral("工序定义"));
    QCOMPARE(rows().size(), 40);
  }

  // The window and its dialog: adding keeps the dialog open for the next name, refusals say why,
  // a rename keeps the slot (and so the stock column), a delete frees the slot.
  void listWindow() {
    // The steps build on one another: the names added first are renamed, checked against stock and
    // deleted further down, so their order matters.
    QWidget* list = Forms::show(QStringLiteral("Gonxudy"));
    click(list, QStringLiteral("Command1"));
    QWidget* dialog = Forms::find(QStringLiteral("GonxuEdit"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加工序"));
    // An empty message marks a name that must be accepted. The second entry clashes with the first
    // because " 打磨 " was stored trimmed; "粗 磨" passes the dialog's own check and is refused by the
    // stricter name rule.
    const struct {
      const char* typed;
      const char* message;
      const char* title;
    } entries[] = {
        {" 打磨 ", "", ""},
        {"打磨", "工序名称重复!", "添加工序"},
        {"123", "请添写完整或工序名称不要为数字!", "添加失败"},
        {"粗 磨", "您定义的名称不成立！", "工序定义"},
        {"抛光", "", ""},
    };
    for (const auto& e : entries) {
      // Clears the messages of the previous round; otherwise an accepted name would still see the
      // last refusal in lastText().
      driver->clear();
      type(dialog, QStringLiteral("Text2"), QString::fromUtf8(e.typed));
      click(dialog, QStringLiteral("Command1"));
      QCOMPARE(driver->lastText(), QString::fromUtf8(e.message));
      // The title is checked only where a message is expected, as last() must not be called on an
      // empty list.
      if (*e.message) QCOMPARE(driver->messages.last().title, QString::fromUtf8(e.title));
    }
    QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("Text2"))->text(), QString());   // emptied after a refusal too
    // Refused names use up no slot: the two accepted ones sit in 1 and 2 although three refusals
    // came between them.
    QCOMPARE(rows(), (QStringList{"1 打磨 A1", "2 抛光 A2"}));
    auto* grid = control<QTableView>(list, QStringLiteral("MSHFlexGrid1"));
    QCOMPARE(grid->model()->rowCount(), 2);
    click(dialog, QStringLiteral("Command2"));

    // rename the first process: same slot, the old name no longer reaches its stock column
    testing::setCurrentCell(grid, 0, 1);
    click(list, QStringLiteral("Command4"));
    // Fetched again by name, since the window used for adding was closed and its pointer may no
    // longer be valid.
    dialog = Forms::find(QStringLiteral("GonxuEdit"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("修改工序名称"));
    QCOMPARE(control<QLineEdit>(dialog, QStringLiteral("Text2"))->text(), QStringLiteral("打磨"));
    type(dialog, QStringLiteral("Text2"), QStringLiteral("精磨"));
    // Command3 confirms a rename, Command1 an add; the same dialog serves both.
    click(dialog, QStringLiteral("Command3"));
    QVERIFY(!Forms::find(QStringLiteral("GonxuEdit")));
    QCOMPARE(rows(), (QStringList{"1 精磨 A1", "2 抛光 A2"}));
    // Four pieces of G1 are put in column A1 of one warehouse. Asking for 4 under the new name
    // must succeed, as the renamed process still owns A1, while the old name no longer leads to
    // any column.
    c().execute(QStringLiteral("insert into kuchun (货品编码, 单位) values ('G1', '件')"));
    c().execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, A1) values ('甲仓', 'G1', 4)"));
    driver->clear();
    QCOMPARE(stock::checkStock(c(), QStringLiteral("G1"), 4, QStringLiteral("精磨"), QStringLiteral("甲仓")).status, 0);
    const stock::Verdict renamed = stock::checkStock(c(), QStringLiteral("G1"), 4, QStringLiteral("打磨"), QStringLiteral("甲仓"));
    QCOMPARE(renamed.status, 1);
    QCOMPARE(renamed.notices.value(0).text, QStringLiteral("工序[打磨]]没找到或多个!"));

    // renaming to its own name is a clash too
    testing::setCurrentCell(grid, 0, 1);
    click(list, QStringLiteral("Command4"));
    driver->clear();
    // The dialog opens with the current name filled in, so confirming it untouched submits 精磨
    // again and is refused as a duplicate.
    click(Forms::find(QStringLiteral("GonxuEdit")), QStringLiteral("Command3"));
    QCOMPARE(driver->lastText(), QStringLiteral("工序名称重复!"));

    // delete the first and add again: the freed slot is taken
    testing::setCurrentCell(grid, 0, 1);
    driver->clear();
    click(list, QStringLiteral("Command3"));
    // The question names the process and reminds the user to check stock first. No answer is
    // queued, and the deletion goes ahead.
    QCOMPARE(driver->lastText(), QStringLiteral("您确定要删除[精磨]吗？请核对库存再删除！"));
    // The remaining process keeps slot 2. Moving it up would tie it to another stock column.
    QCOMPARE(rows(), (QStringList{"2 抛光 A2"}));
    QVERIFY(processes::add(c(), QStringLiteral("喷漆")).done);
    QCOMPARE(rows(), (QStringList{"1 喷漆 A1", "2 抛光 A2"}));
  }
};

// Creates the application object the windows need and runs the slots; the moc file follows because
// the class lives in this source file.
QTEST_MAIN(ProcessesTest)
#include "ProcessesTest.moc"
