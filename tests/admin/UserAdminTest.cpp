// LORVAN_DB_TEST
// The user administration, the rights window, the password window and the host list, driven as
// the administrator drives them, checked row by row in ksdl, ksjc and LoginM.
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "admin/Editpw.h"
#include "admin/HostList.h"
#include "admin/Users.h"
#include "core/Session.h"
#include "core/Password.h"
#include "platform/Connection.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/ModuleRights.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

using fixture::rowTexts;
using testing::click;
using testing::control;
using testing::type;

namespace {

// Long enough to show that a name is stored, shown and found again without being cut.
const QString longName = QString(200, QChar(0x540d));   // 200 × "名"

// Each row comes back as one text with its columns joined by a bar, such as "2|张三".
QStringList userRows(db::Connection& c) { return rowTexts(c, QStringLiteral("select ID, 用户名 from ksdl order by ID")); }
// Ordered by module number, so a user allowed module 0 and denied module 1 gives "0|1", "1|0".
QStringList rightsOf(db::Connection& c, const QString& name) {
  return rowTexts(c, QStringLiteral("select Bh, zhi from ksjc where yonhu = ? order by Bh"), {name});
}
// processEvents alone leaves objects waiting in deleteLater alive. Sending the DeferredDelete
// events destroys them now, so a later Forms::find does not meet a dialog that is already closed.
void settleUsers() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// A NULL and an empty text both compare equal to QString() after toString, so a check for a
// cleared password accepts either.
QString storedPassword(db::Connection& c, int id) {
  return c.scalar(QStringLiteral("select 密码 from ksdl where ID = ?"), {id}).toString();
}

// The modules on each tab, as the rights window must group them.
QList<int> tabModules(int tab) {
  // Both ends are included: range(0, 12) gives 13 modules.
  auto range = [](int from, int to) {
    QList<int> r;
    for (int m = from; m <= to; ++m) r << m;
    return r;
  };
  // Tabs count from 1, and the sixth falls to the default case. The groups hold 15, 23, 26, 12, 9
  // and 8 modules, which is 93 in all: 0 to 92, each on exactly one tab. A module moved to another
  // tab must leave its old group here.
  switch (tab) {
    case 1: return range(0, 12) << 88 << 89;
    case 2: return range(13, 23) << 51 << 52 << range(67, 74) << 84 << 85;
    case 3: return range(24, 45) << 53 << 54 << 90 << 91;
    case 4: return range(55, 66);
    case 5: return range(75, 83);
    default: return range(46, 50) << 86 << 87 << 92;
  }
}

}  // namespace

// Drives the real windows through their control names and then reads the tables directly, so a
// test sees both what the user was told and what was stored. The helpers below stand for one user
// action each; the slots combine them.
class UserAdminTest : public testing::FormTest {
  Q_OBJECT

  db::Connection& business() { return dbs->business; }

  // The administrator (no password) and 张三 (ID 2, password "old") with three rights rows; another
  // user's row stands first, so 张三's new rows must number after it.
  void seedUsers() {
    const QString insert = QStringLiteral("insert into ksdl (用户名, 密码, ID) values (?, ?, ?)");
    business().execute(insert, {QStringLiteral("高级管理员"), QString(""), 1});
    business().execute(insert, {QStringLiteral("张三"), password::hash(QStringLiteral("old"), 1000), 2});
    const QString right = QStringLiteral("insert into ksjc (ID, yonhu, Bh, zhi) values (?, ?, ?, ?)");
    business().execute(right, {40, QStringLiteral("别人"), 0, 1});
    // Module 1 is stored as denied, so the three rows hold both values and a reader that only
    // looks for the presence of a row would be caught.
    for (int m = 0; m < 3; ++m) business().execute(right, {m + 1, QStringLiteral("张三"), m, m == 1 ? 0 : 1});
    app::session().modules = {48, 49};
  }

  // The helpers call this again and again within one action. They rely on Forms::show handing back
  // the open window with its selection kept, so that a button pressed after chooseUser acts on the
  // chosen user.
  QWidget* userWindow() { return Forms::show(QStringLiteral("Asouquan")); }
  QTreeWidget* tree() { return control<QTreeWidget>(userWindow(), QStringLiteral("TreeView1")); }
  QStringList nodes() {
    QStringList out;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) out << tree()->topLevelItem(i)->text(0);
    return out;
  }
  void chooseUser(const QString& name) {
    const auto found = tree()->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    tree()->setCurrentItem(found.first());
    // Selecting from code does not emit itemClicked, so the click is signalled by hand.
    emit tree()->itemClicked(found.first(), 0);
  }
  // One dialog serves both adding and renaming. Adding uses Text4, Text3 and its Command1;
  // renaming uses Text1, Text2 and its Command3. The result is null once the dialog has closed.
  QWidget* dialog() { return Forms::find(QStringLiteral("Adsc1")); }
  void addUser(const QString& name, const QString& pw) {
    click(userWindow(), QStringLiteral("Command1"));
    type(dialog(), QStringLiteral("Text4"), name);
    type(dialog(), QStringLiteral("Text3"), pw);
    click(dialog(), QStringLiteral("Command1"));
    settleUsers();
  }
  void renameUser(const QString& from, const QString& to) {
    chooseUser(from);
    click(userWindow(), QStringLiteral("Command2"));
    // The old name must already stand in the dialog, which shows that it was opened for the user
    // chosen in the tree.
    QCOMPARE(control<QLineEdit>(dialog(), QStringLiteral("Text1"))->text(), from);
    type(dialog(), QStringLiteral("Text2"), to);
    click(dialog(), QStringLiteral("Command3"));
    settleUsers();
  }
  // Gives null when the window refuses to open, so callers check the result or expect the null.
  QWidget* rightsWindowFor(const QString& name) {
    chooseUser(name);
    click(userWindow(), QStringLiteral("Command4"));
    return Forms::find(QStringLiteral("AdminSC"));
  }
  QWidget* hostList() { return Forms::show(QStringLiteral("PCset")); }
  // The inserts leave the ID to the database, and ordering by it lists the hosts in the order they
  // were added.
  QStringList hostRows() { return rowTexts(dbs->work, QStringLiteral("select 主机名, 说明, 默认主机 from LoginM order by ID")); }
  // The button is the one on the list: Command1 adds and Command3 modifies. A row of -1 leaves the
  // grid's selection alone, as adding needs none.
  void saveHost(const QString& button, int row, const QString& host, const QString& note, bool isDefault) {
    auto* grid = control<QTableView>(hostList(), QStringLiteral("MSHFlexGrid1"));
    if (row >= 0) grid->setCurrentIndex(grid->model()->index(row, 1));
    click(hostList(), button);
    QWidget* d = Forms::find(QStringLiteral("PcEdit"));
    // Leaves the helper before a dialog that did not open is used.
    QVERIFY(d);
    type(d, QStringLiteral("Text1"), host);
    type(d, QStringLiteral("Text2"), note);
    control<QCheckBox>(d, QStringLiteral("Check2"))->setChecked(isDefault);
    click(d, QStringLiteral("Command1"));
    settleUsers();
  }

private slots:
  // Qt Test runs this before each test function and again before each of its data rows, so a row
  // never sees what the one before it stored.
  void init() {
    startForms();
    seedUsers();
  }

  void userRowByRow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("plain") << "李四" << "李四四";
    // The new name would turn a where clause true for every row if it were pasted into the SQL
    // text, so it passes only while names travel as bound values.
    QTest::newRow("quotes") << "O'Brien \"老王\"" << "x' or '1'='1";
    QTest::newRow("200 characters") << longName << "短名";
    // These characters lie outside the basic plane and take two UTF-16 units each, which a column
    // or conversion limited to the basic plane would spoil.
    QTest::newRow("emoji") << "😀用户" << "🚀新名";
  }
  void userRowByRow() {
    QFETCH(QString, name);
    QFETCH(QString, renamed);
    addUser(name, QStringLiteral("pw1"));
    QVERIFY(!dialog());
    // The new user gets 3, one more than the largest ID in ksdl.
    QCOMPARE(userRows(business()), (QStringList{"1|高级管理员", "2|张三", "3|" + name}));
    QCOMPARE(nodes().last(), name);
    const QString digest = storedPassword(business(), 3);
    QVERIFY(digest.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The digest is salted, so it cannot be compared with a fixed text. It is checked by matching
    // the right password and refusing a wrong one.
    QVERIFY(password::matches(QStringLiteral("pw1"), digest));
    QVERIFY(!password::matches(QStringLiteral("pw2"), digest));

    // Rights stored under the name follow the rename and go with the delete.
    QWidget* rightsWindow = rightsWindowFor(name);
    QVERIFY(rightsWindow);
    // A user without stored rights opens with every box ticked. Saving without a change therefore
    // writes one row for each of the 93 modules.
    click(rightsWindow, QStringLiteral("Command1"));
    QCOMPARE(rightsOf(business(), name).size(), 93);
    renameUser(name, renamed);
    QCOMPARE(userRows(business()).last(), "3|" + renamed);
    QCOMPARE(rightsOf(business(), name).size(), 0);
    QCOMPARE(rightsOf(business(), renamed).size(), 93);
    // A rename that lost its condition on the name would have taken these rows along.
    QCOMPARE(rightsOf(business(), QStringLiteral("张三")).size(), 3);

    chooseUser(renamed);
    click(userWindow(), QStringLiteral("Command5"));
    QCOMPARE(driver->lastText(), QStringLiteral("撤消口令成功！"));
    QCOMPARE(storedPassword(business(), 3), QString());
    // Clearing one password must leave the other user's digest in place.
    QCOMPARE(storedPassword(business(), 2).isEmpty(), false);

    chooseUser(renamed);
    click(userWindow(), QStringLiteral("Command3"));
    // No answer was queued, and the scripted driver then lets the deletion go ahead. The cancelled
    // case below queues its answer first.
    QCOMPARE(driver->messages.last().text, QStringLiteral("你真的要删除吗？"));
    QCOMPARE(userRows(business()), (QStringList{"1|高级管理员", "2|张三"}));
    QCOMPARE(rightsOf(business(), renamed).size(), 0);
    // The rights of a name that has no row in ksdl are left alone by the delete too.
    QCOMPARE(rightsOf(business(), QStringLiteral("别人")).size(), 1);
    QCOMPARE(tree()->currentItem()->text(0), QStringLiteral("高级管理员"));   // the first node
  }

  void refusedNames_data() {
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("add empty") << true << "" << "用户名不能为空！";
    QTest::newRow("add blanks") << true << "   " << "用户名不能为空！";
    QTest::newRow("add present") << true << "张三" << "该用户名已存在！";
    // Blanks at the end are dropped before the comparison, so "张三  " counts as 张三 and is refused.
    QTest::newRow("add present with blanks") << true << "张三  " << "该用户名已存在！";
    QTest::newRow("rename empty") << false << "" << "用户名不能为空！";
    QTest::newRow("rename to another's name") << false << "高级管理员 " << "该用户名已存在！";
  }
  void refusedNames() {
    QFETCH(bool, adding);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QStringList before = userRows(business());
    if (adding) {
      click(userWindow(), QStringLiteral("Command1"));
      type(dialog(), QStringLiteral("Text4"), name);
      click(dialog(), QStringLiteral("Command1"));
    } else {
      userWindow();
      chooseUser(QStringLiteral("张三"));
      click(userWindow(), QStringLiteral("Command2"));
      type(dialog(), QStringLiteral("Text2"), name);
      click(dialog(), QStringLiteral("Command3"));
    }
    QCOMPARE(driver->lastText(), message);
    // Both actions share their messages, so the title is what tells which of the two refused.
    QCOMPARE(driver->messages.last().title, adding ? QStringLiteral("新增操作员") : QStringLiteral("更改用户名"));
    QCOMPARE(userRows(business()), before);
    // The dialog stays with what was typed.
    QVERIFY(dialog() && dialog()->isVisible());
    // The text is compared with its blanks: they are dropped for the check, not in the box.
    QCOMPARE(control<QLineEdit>(dialog(), adding ? QStringLiteral("Text4") : QStringLiteral("Text2"))->text(), name);
  }

  void administratorRefusalsRightAfterOpening() {
    // The seeded administrator has no password, so he is given one here; otherwise clearing it
    // below would change nothing that could be seen.
    business().execute(QStringLiteral("update ksdl set 密码 = ? where ID = 1"), {password::hash(QStringLiteral("a"), 1000)});
    QWidget* w = userWindow();
    // Nothing was clicked in the tree. The refusals show that the administrator is already the
    // chosen user when the window opens.
    click(w, QStringLiteral("Command3"));
    click(w, QStringLiteral("Command4"));
    QCOMPARE(driver->texts(), (QStringList{"你不能删除管理员！", "管理员无需授权！"}));
    QCOMPARE(driver->messages[0].title, QStringLiteral("删除提示"));
    QCOMPARE(driver->messages[1].title, QStringLiteral("授权提示"));
    QVERIFY(!Forms::find(QStringLiteral("AdminSC")));
    // The administrator's password can be cleared like anyone's.
    click(w, QStringLiteral("Command5"));
    QCOMPARE(storedPassword(business(), 1), QString());
    QCOMPARE(userRows(business()).size(), 2);
  }

  void cancelledDeleteKeepsTheUser() {
    chooseUser(QStringLiteral("张三"));
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is being handled.
    driver->answers.enqueue(ui::Answer::Cancel);
    click(userWindow(), QStringLiteral("Command3"));
    QCOMPARE(userRows(business()).size(), 2);
    QCOMPARE(rightsOf(business(), QStringLiteral("张三")).size(), 3);
  }

  // IDs are one above the largest present: with 2 deleted, only 1 is left and the next user gets 2
  // again. Rights hang on the name, so the reused ID brings none of the old user's rights with it.
  void freedLargestIdIsReused() {
    chooseUser(QStringLiteral("张三"));
    click(userWindow(), QStringLiteral("Command3"));
    addUser(QStringLiteral("王五"), QString());
    QCOMPARE(userRows(business()), (QStringList{"1|高级管理员", "2|王五"}));
    // No password: stored as empty text, which opens with nothing typed.
    QVERIFY(password::matches(QString(), business().scalar(QStringLiteral("select 密码 from ksdl where ID = 2"))));
  }

  void everyActionFailsWhole_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("add") << "add" << "insert into ksdl" << "保存失败：";
    // A rename touches ksdl and ksjc. Failing the rights statement shows that the change to the
    // user's row is undone with it, and the delete below is tested the same way.
    QTest::newRow("rename, rights rows") << "rename" << "update ksjc" << "保存失败：";
    QTest::newRow("delete, rights rows") << "delete" << "delete from ksjc" << "删除失败：";
    QTest::newRow("clear password") << "clear" << "update ksdl" << "保存失败：";
  }
  void everyActionFailsWhole() {
    QFETCH(QString, action);
    QFETCH(QString, statement);
    QFETCH(QString, prefix);
    const QStringList before = fixture::dump(business(), {QStringLiteral("ksdl"), QStringLiteral("ksjc")});
    // The window is opened before the fault is armed, so that the failure hits the action and not
    // the loading of the list.
    userWindow();
    // The text is escaped, so it is matched as written and not as a pattern.
    db::Connection::failMatching(QRegularExpression(QRegularExpression::escape(statement)));
    if (action == "add") {
      addUser(QStringLiteral("李四"), QStringLiteral("x"));
    } else if (action == "rename") {
      renameUser(QStringLiteral("张三"), QStringLiteral("张三丰"));
    } else {
      chooseUser(QStringLiteral("张三"));
      click(userWindow(), action == "delete" ? QStringLiteral("Command3") : QStringLiteral("Command5"));
    }
    QVERIFY2(faultShown(prefix), qPrintable(driver->lastText()));
    QCOMPARE(fixture::dump(business(), {QStringLiteral("ksdl"), QStringLiteral("ksjc")}), before);
    // The tree must agree with the tables after the failure: no added, renamed or missing node.
    QCOMPARE(nodes(), (QStringList{"高级管理员", "张三"}));
  }

  void withoutItsModuleEveryButtonIsRefused() {
    // Module 48 is left out, and 49 alone does not open these functions.
    app::session().modules = {49};
    QWidget* w = userWindow();
    chooseUser(QStringLiteral("张三"));
    for (const char* b : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command9"}) {
      // Cleared before each press, so the comparison proves exactly one message per button.
      driver->clear();
      click(w, QLatin1String(b));
      QCOMPARE(driver->texts(), QStringList{QStringLiteral("你没有使用该功能的权限！")});
    }
    QVERIFY(!dialog());
    QVERIFY(!Forms::find(QStringLiteral("AdminSC")));
    QVERIFY(!Forms::find(QStringLiteral("PCset")));
    QCOMPARE(userRows(business()).size(), 2);
  }

  void laterWindowsWaitForTheirForms() {
    QWidget* w = userWindow();
    const QList<std::pair<const char*, const char*>> buttons{
        {"Command7", "CLearD"}, {"Command8", "IOdata"}, {"Command10", "CLearD"}, {"Command11", "RziG"}};
    // Each button is enabled exactly when its form is registered. The expectation is read from the
    // registry, so the test holds whether or not those forms are built in.
    for (const auto& [button, form] : buttons)
      QCOMPARE(control<QPushButton>(w, QLatin1String(button))->isEnabled(), Forms::isRegistered(QLatin1String(form)));
    QVERIFY(control<QPushButton>(w, QStringLiteral("Command9"))->isEnabled());
    click(w, QStringLiteral("Command9"));
    QVERIFY(Forms::find(QStringLiteral("PCset")));
  }

  void twoAdministratorsAddOneNameOnce() {
    users::Outcome mine, theirs;
    // The same name is added over two connections. The one on business() succeeds, and the other
    // must be told that the name exists instead of storing a second row.
    dbs->meanwhileOnAnother([&] { mine = users::add(business(), QStringLiteral("同名"), QString()); },
                            [&](db::Connection& other) { theirs = users::add(other, QStringLiteral("同名"), QString()); });
    QVERIFY(mine.ok());
    QCOMPARE(theirs.message, QStringLiteral("该用户名已存在！"));
    QCOMPARE(business().scalar(QStringLiteral("select count(*) from ksdl where 用户名 = ?"), {QStringLiteral("同名")}).toInt(), 1);
  }

  // ---- rights

  void rightsWindowShowsTheModuleTable() {
    QWidget* w = rightsWindowFor(QStringLiteral("张三"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("管理员授权给－张三"));
    auto* tabs = control<QTabWidget>(w, QStringLiteral("Stab"));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
    // The padding in the captions, ordinary and full-width spaces alike, is part of the
    // comparison.
    QCOMPARE(captions, (QStringList{" 基础资料　", " 进、销、存 ", "　报　表　", "　生产管理  ", "综合工资管理", "　系统维护  "}));
    QCOMPARE(w->findChildren<QCheckBox*>().size(), 93);
    // The boxes are named after their module numbers, so J(0) is module 0 whichever tab it stands
    // on.
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("J(0)"))->text(), QStringLiteral("客户资料"));
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("J(26)"))->text(), QStringLiteral("应会账簿"));
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("J(68)"))->text(), QStringLiteral(" 1            "));
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("J(92)"))->text(), QStringLiteral("短消息"));
    // Stored rows: 0 and 2 allowed, 1 denied; modules without a row are denied.
    for (int m = 0; m < 93; ++m)
      QCOMPARE(control<QCheckBox>(w, QStringLiteral("J(%1)").arg(m))->isChecked(), m == 0 || m == 2);
  }

  void selectAndClearActOnTheTabOnShow_data() {
    QTest::addColumn<int>("tab");
    for (int t = 1; t <= 6; ++t) QTest::newRow(qPrintable(QString::number(t))) << t;
  }
  void selectAndClearActOnTheTabOnShow() {
    QFETCH(int, tab);
    // Having no rows at all differs from having rows for some modules: without any, every module
    // counts as allowed, but once rows exist, a module missing from them is denied.
    business().execute(QStringLiteral("delete from ksjc where yonhu = ?"), {QStringLiteral("张三")});
    QWidget* w = rightsWindowFor(QStringLiteral("张三"));
    auto ticked = [&] {
      QList<int> on;
      for (int m = 0; m < 93; ++m)
        if (control<QCheckBox>(w, QStringLiteral("J(%1)").arg(m))->isChecked()) on << m;
      return on;
    };
    QCOMPARE(ticked().size(), 93);   // no rows: every module, as the login gives him
    // The tab widget counts from 0 and the test's tabs from 1.
    control<QTabWidget>(w, QStringLiteral("Stab"))->setCurrentIndex(tab - 1);
    click(w, QStringLiteral("Command4"));
    // Only the shown tab may be cleared. For tab 4, modules 55 to 66 go off and the other 81 stay
    // ticked.
    QList<int> expected;
    for (int m = 0; m < 93; ++m)
      if (!tabModules(tab).contains(m)) expected << m;
    QCOMPARE(ticked(), expected);
    click(w, QStringLiteral("Command3"));
    QCOMPARE(ticked().size(), 93);
  }

  void saveReplacesTheUsersRows() {
    QWidget* w = rightsWindowFor(QStringLiteral("张三"));
    click(w, QStringLiteral("Command3"));   // tab 1 all ticked
    // 15 boxes are ticked on the first tab; without module 5, 14 remain. Denied modules are stored
    // too, with 0, so the saved set is still 93 rows.
    control<QCheckBox>(w, QStringLiteral("J(5)"))->setChecked(false);
    click(w, QStringLiteral("Command1"));
    settleUsers();
    QVERIFY(!Forms::find(QStringLiteral("AdminSC")));
    const QStringList rows = rowTexts(business(), QStringLiteral("select ID, Bh, zhi from ksjc where yonhu = ? order by ID"),
                                     {QStringLiteral("张三")});
    QCOMPARE(rows.size(), 93);
    // The other user's row has ID 40, so the new rows run from 41 to 41 + 92 = 133, in module
    // order.
    QCOMPARE(rows.first(), QStringLiteral("41|0|1"));   // after the largest ID of the table
    QCOMPARE(rows.last(), QStringLiteral("133|92|0"));
    // Because of that order, row m belongs to module m. Its third field is the stored permission.
    for (int m = 0; m < 93; ++m)
      QCOMPARE(rows[m].section('|', 2).toInt(), (tabModules(1).contains(m) && m != 5) ? 1 : 0);
    QCOMPARE(rightsOf(business(), QStringLiteral("别人")), QStringList{"0|1"});

    // Reopened for another user, the window shows that user's rows.
    addUser(QStringLiteral("李四"), QString());
    w = rightsWindowFor(QStringLiteral("李四"));
    QCOMPARE(w->windowTitle(), QStringLiteral("管理员授权给－李四"));
    // 李四 has no rows and so has every module, including 5, which was just denied to 张三. A box left
    // over from the earlier window would be unticked.
    QVERIFY(control<QCheckBox>(w, QStringLiteral("J(5)"))->isChecked());
  }

  void failedSaveKeepsTheOldRows_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("delete") << "delete from ksjc";
    // Saving deletes the old rows and then inserts the new ones. A failure at the insert must
    // bring the deleted rows back, which only works if both run in one transaction.
    QTest::newRow("insert") << "insert into ksjc";
  }
  void failedSaveKeepsTheOldRows() {
    QFETCH(QString, statement);
    const QStringList before = rightsOf(business(), QStringLiteral("张三"));
    QWidget* w = rightsWindowFor(QStringLiteral("张三"));
    db::Connection::failMatching(QRegularExpression(statement));
    click(w, QStringLiteral("Command1"));
    QVERIFY(faultShown(QStringLiteral("保存失败：")));
    QCOMPARE(rightsOf(business(), QStringLiteral("张三")), before);
    // The window stays open, so the choice of boxes is not lost and can be saved again.
    QVERIFY(Forms::find(QStringLiteral("AdminSC")));
  }

  void failedRightsReadOffersNoSave() {
    QWidget* w = userWindow();
    chooseUser(QStringLiteral("张三"));
    // Armed after the user is chosen, so that the statement to fail is the one reading his rights.
    db::Connection::failMatching(QRegularExpression(QStringLiteral("from ksjc")));
    click(w, QStringLiteral("Command4"));
    QVERIFY(faultShown(QStringLiteral("读取用户权限失败：")));
    QWidget* rightsWindow = Forms::find(QStringLiteral("AdminSC"));
    // The boxes do not show the stored rights after a failed read. Saving them would replace the
    // user's real rows, so the button is disabled.
    QVERIFY(!control<QPushButton>(rightsWindow, QStringLiteral("Command1"))->isEnabled());
  }

  // ---- password change (the ending through the frame is in AdminLoginTest)

  void passwordChange_data() {
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opens");   // the password that opens the row afterwards
    QTest::newRow("changed") << "old" << "新密码" << "新密码" << "更改密码成功！" << "新密码";
    QTest::newRow("wrong old password") << "bad" << "n" << "n" << "更改错误！" << "old";
    QTest::newRow("repetition differs") << "old" << "n1" << "n2" << "更改错误！" << "old";
    // An empty new password is accepted as long as its repetition is empty too; the row then opens
    // with nothing typed.
    QTest::newRow("empty new password") << "old" << "" << "" << "更改密码成功！" << "";
  }
  void passwordChange() {
    QFETCH(QString, old);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(QString, message);
    QFETCH(QString, opens);
    // The count belongs to the class and not to one window, so presses from an earlier test would
    // otherwise carry over.
    Editpw::pressCount() = 0;
    app::session().userId = 2;
    QWidget* w = Forms::show(QStringLiteral("Editpw"));
    type(w, QStringLiteral("txt"), old);
    type(w, QStringLiteral("Text1"), new1);
    type(w, QStringLiteral("Text2"), new2);
    click(w, QStringLiteral("Command1"));
    settleUsers();
    QCOMPARE(driver->texts(), QStringList{message});
    QCOMPARE(driver->messages.last().title, QStringLiteral("密码更改"));
    // The window closes on success only; after a refusal it is still there for another try.
    QCOMPARE(Forms::find(QStringLiteral("Editpw")) != nullptr, message != QStringLiteral("更改密码成功！"));
    const QString stored = storedPassword(business(), 2);
    // After a refusal this is still the old password, which shows that the row was not touched.
    QVERIFY(password::matches(opens, stored));
  }

  void passwordChangeOfAVanishedOperatorDoesNothing() {
    Editpw::pressCount() = 0;
    // No row has ID 9. The press is counted all the same, but there is no message and nothing is
    // changed.
    app::session().userId = 9;
    QWidget* w = Forms::show(QStringLiteral("Editpw"));
    click(w, QStringLiteral("Command1"));
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(Editpw::pressCount(), 1);
  }

  // ---- hosts

  void hostsKeepOneDefault() {
    QWidget* w = hostList();
    QCOMPARE(w->windowTitle(), QStringLiteral("访问主机设置"));
    // Host and note are stored without their outer blanks: "  db1  " becomes "db1".
    saveHost(QStringLiteral("Command1"), -1, QStringLiteral("  db1  "), QStringLiteral(" 总部 "), true);
    saveHost(QStringLiteral("Command1"), -1, QStringLiteral("db2"), QString(), false);
    QCOMPARE(hostRows(), (QStringList{"db1|总部|√", "db2||"}));
    // Saving a host as the default takes the mark from db1, so at most one row carries it.
    saveHost(QStringLiteral("Command1"), -1, QStringLiteral("10.0.0.7"), QString(), true);
    QCOMPARE(hostRows(), (QStringList{"db1|总部|", "db2||", "10.0.0.7||√"}));
    // Row 1 is db2, the second line of the grid. Modifying moves the mark in the same way as
    // adding does.
    saveHost(QStringLiteral("Command3"), 1, QStringLiteral("db2"), QStringLiteral("分厂"), true);
    QCOMPARE(hostRows(), (QStringList{"db1|总部|", "db2|分厂|√", "10.0.0.7||"}));
    // Unticking the box on the default host passes the mark to no one, so having no default at all
    // is a permitted state.
    saveHost(QStringLiteral("Command3"), 1, QStringLiteral("db2"), QStringLiteral("分厂"), false);
    QCOMPARE(hostRows(), (QStringList{"db1|总部|", "db2|分厂|", "10.0.0.7||"}));
    const QString longest = QString(64, QLatin1Char('h'));
    // 67 characters are typed and the last three do not fit.
    saveHost(QStringLiteral("Command1"), -1, longest + QStringLiteral("xyz"), QString(), false);
    QCOMPARE(hostRows().last(), longest + QStringLiteral("||"));   // the box takes 64 characters
    QCOMPARE(driver->messages.size(), 0);
  }

  void modifyTakesTheRowsValues() {
    // The mark is stored with blanks around it and must still be read as ticked below.
    dbs->work.execute(QStringLiteral("insert into LoginM (主机名, 说明, 默认主机) values ('db1', 'a', ' √ ')"));
    QWidget* w = hostList();
    // An invalid index takes the current row away, which is the state both buttons must bear
    // without a message.
    control<QTableView>(w, QStringLiteral("MSHFlexGrid1"))->setCurrentIndex(QModelIndex());
    click(w, QStringLiteral("Command3"));
    click(w, QStringLiteral("Command2"));
    QVERIFY(!Forms::find(QStringLiteral("PcEdit")));   // no current row: nothing
    QVERIFY(driver->messages.isEmpty());
    auto* grid = control<QTableView>(w, QStringLiteral("MSHFlexGrid1"));
    grid->setCurrentIndex(grid->model()->index(0, 1));
    click(w, QStringLiteral("Command3"));
    QWidget* d = Forms::find(QStringLiteral("PcEdit"));
    QCOMPARE(d->windowTitle(), QStringLiteral("　主机设置－修改"));
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1"))->text(), QStringLiteral("db1"));
    QVERIFY(control<QCheckBox>(d, QStringLiteral("Check2"))->isChecked());
  }

  void enterKeysOfTheHostDialog() {
    click(hostList(), QStringLiteral("Command1"));
    QWidget* d = Forms::find(QStringLiteral("PcEdit"));
    auto* text1 = control<QLineEdit>(d, QStringLiteral("Text1"));
    auto* text2 = control<QLineEdit>(d, QStringLiteral("Text2"));
    text1->setFocus();
    QTest::keyClick(text1, Qt::Key_Return);
    // focusWidget gives the dialog's own focus child even when the dialog is not the active
    // window, so the test does not depend on the desktop's focus.
    QCOMPARE(d->focusWidget(), text2);
    QTest::keyClick(text2, Qt::Key_Return);   // no host name yet: back to it
    QCOMPARE(d->focusWidget(), text1);
    QCOMPARE(hostRows().size(), 0);
    type(d, QStringLiteral("Text1"), QStringLiteral("db9"));
    // With a host name present, Return in the second box saves and closes, just as the button
    // does.
    QTest::keyClick(text2, Qt::Key_Return);
    settleUsers();
    QCOMPARE(hostRows(), QStringList{"db9||"});
    QVERIFY(!Forms::find(QStringLiteral("PcEdit")));
  }

  void deleteTellsOnlyWhatHappened() {
    // The host is stored with blanks. The question shows it trimmed, but the delete must still
    // find the row as it is stored.
    dbs->work.execute(QStringLiteral("insert into LoginM (主机名, 说明, 默认主机) values ('  db1 ', '', '√')"));
    QWidget* w = hostList();
    auto* grid = control<QTableView>(w, QStringLiteral("MSHFlexGrid1"));
    grid->setCurrentIndex(grid->model()->index(0, 1));
    driver->answers.enqueue(ui::Answer::No);
    click(w, QStringLiteral("Command2"));
    // After No, the question is the only message: nothing is reported as deleted.
    QCOMPARE(driver->texts(), QStringList{"你真的要删除 [db1] 吗？"});
    QCOMPARE(hostRows().size(), 1);
    driver->clear();
    db::Connection::failMatching(QRegularExpression(QStringLiteral("delete from LoginM")));
    click(w, QStringLiteral("Command2"));
    QVERIFY(faultShown(QStringLiteral("删除失败：")));
    QCOMPARE(hostRows().size(), 1);
    driver->clear();
    // The failed attempt left the row in place and current, so the same press can be repeated
    // without choosing it again.
    click(w, QStringLiteral("Command2"));
    QCOMPARE(driver->texts(), (QStringList{"你真的要删除 [db1] 吗？", "删除成成功！"}));
    QCOMPARE(hostRows().size(), 0);   // the default host went with it
  }

  void failedHostSaveKeepsMarksAndDialog() {
    dbs->work.execute(QStringLiteral("insert into LoginM (主机名, 说明, 默认主机) values ('db1', '', '√')"));
    db::Connection::failMatching(QRegularExpression(QStringLiteral("insert into LoginM")));
    saveHost(QStringLiteral("Command1"), -1, QStringLiteral("db2"), QString(), true);
    // saveHost has already made the failing attempt. The fault is lifted here so that it cannot
    // touch anything that follows.
    db::Connection::disarmFaults();
    QCOMPARE(driver->lastText(), QStringLiteral("添加失败！"));
    QCOMPARE(hostRows(), QStringList{"db1||√"});   // the other marks were not cleared
    QWidget* d = Forms::find(QStringLiteral("PcEdit"));
    QVERIFY(d);
    // The dialog keeps the typed host, so the save can be tried again without entering it anew.
    QCOMPARE(control<QLineEdit>(d, QStringLiteral("Text1"))->text(), QStringLiteral("db2"));
  }
};

// Supplies a main with a QApplication, which widgets need, and runs the slots. The moc include
// below belongs to it: a Q_OBJECT class defined in a source file needs its generated code in the
// same unit.
QTEST_MAIN(UserAdminTest)
#include "UserAdminTest.moc"
