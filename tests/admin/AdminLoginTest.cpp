// What the administration's tables do at the next login: users and passwords added in the user
// window open the program, stored rights switch exactly their modules, a failed password change
// from the third press on ends the login through the change of operator, and the login offers the
// hosts of the host list. No typed password is left in a table or in the program's output.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

#include "shell/LoginFixture.h"
#include "admin/Editpw.h"
#include "app/RegisterForms.h"
#include "admin/HostList.h"
#include "core/Session.h"
#include "core/Password.h"
#include "shell/DuvaDe.h"
#include "shell/MenuTable.h"
#include "shell/ModuleRights.h"
#include "shell/daohan.h"

using testing::LoginFixture;
using testing::click;
using testing::control;
using testing::type;

namespace {

const QString admin = QStringLiteral("高级管理员");
const QString secret = QStringLiteral("秘-pw-7731");   // a password typed in this test only

DuvaDe* frame() { return Forms::loaded<DuvaDe>(); }
QAction* item(const QString& name) { return menuAction(frame(), name); }

// Every message the program writes to its output.
QStringList& output() {
  static QStringList lines;
  return lines;
}
void keep(QtMsgType, const QMessageLogContext&, const QString& text) { output() << text; }

// Every cell of every table of both databases, as text.
QString everyCell(db::Connection& c) {
  QString all;
  for (const QString& table : c.database().tables()) {
    QSqlQuery q = c.select(QStringLiteral("select * from ") + table);
    while (q.next())
      for (int i = 0; i < q.record().count(); ++i) all += q.value(i).toString() + QLatin1Char('|');
  }
  return all;
}

}  // namespace

class AdminLoginTest : public QObject {
  Q_OBJECT

  QWidget* userWindow() {
    item(QStringLiteral("Souquan"))->trigger();
    testing::settle();
    return Forms::find(QStringLiteral("Asouquan"));
  }
  void chooseUser(const QString& name) {
    auto* tree = control<QTreeWidget>(Forms::find(QStringLiteral("Asouquan")), QStringLiteral("TreeView1"));
    const auto found = tree->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    tree->setCurrentItem(found.first());
  }
  void addUser(const QString& name, const QString& pw) {
    click(userWindow(), QStringLiteral("Command1"));
    QWidget* d = Forms::find(QStringLiteral("Adsc1"));
    type(d, QStringLiteral("Text4"), name);
    type(d, QStringLiteral("Text3"), pw);
    click(d, QStringLiteral("Command1"));
    testing::settle();
  }
  void changeOperator() {
    item(QStringLiteral("SetChao"))->trigger();
    testing::settle();
  }
  // Presses "确　定" of the password window once with a wrong old password.
  void failedPress(QWidget* w) {
    type(w, QStringLiteral("txt"), QStringLiteral("wrong"));
    type(w, QStringLiteral("Text1"), secret);
    type(w, QStringLiteral("Text2"), secret);
    click(w, QStringLiteral("Command1"));
    testing::settle();
  }

private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    registerAllForms();
    qInstallMessageHandler(keep);
  }
  void cleanupTestCase() { qInstallMessageHandler(nullptr); }

  void addedUserLogsInWithHisPassword() {
    LoginFixture fx;
    fx.start();
    fx.logIn(admin, QString());
    QVERIFY(frame());
    addUser(QStringLiteral("李四"), secret);
    changeOperator();
    QVERIFY(fx.login());
    fx.driver.clear();
    fx.logIn(QStringLiteral("李四"), secret + QStringLiteral("x"));
    QCOMPARE(fx.driver.texts(), QStringList{"登录错误！"});
    QVERIFY(!frame());
    fx.logIn(QStringLiteral("李四"), secret);
    QVERIFY(frame());
    QCOMPARE(app::session().userId, 2);
    QVERIFY(!everyCell(fx.business).contains(secret));
    QVERIFY(!everyCell(fx.work).contains(secret));
    QVERIFY(!output().join('\n').contains(secret));
  }

  void storedRightsHoldFromTheNextLogin() {
    LoginFixture fx;
    LoginFixture::addUser(fx.business, admin, QString(""), 1);
    LoginFixture::addUser(fx.business, QStringLiteral("李四"), QString(""), 2);
    fx.start();
    fx.logIn(admin, QString());
    QWidget* w = userWindow();
    chooseUser(QStringLiteral("李四"));
    click(w, QStringLiteral("Command4"));
    QWidget* rightsWindow = Forms::find(QStringLiteral("AdminSC"));
    QVERIFY(rightsWindow);
    // Everything but the purchase receipt (13) and the message centre's "发布" (86).
    control<QCheckBox>(rightsWindow, QStringLiteral("J(13)"))->setChecked(false);
    control<QCheckBox>(rightsWindow, QStringLiteral("J(86)"))->setChecked(false);
    click(rightsWindow, QStringLiteral("Command1"));
    changeOperator();
    fx.logIn(QStringLiteral("李四"), QString());
    QVERIFY(frame());
    for (int m = 0; m < rights::kModuleCount; ++m) QCOMPARE(rights::hasModule(m), m != 13 && m != 86);
    QVERIFY(!item(QStringLiteral("Chaigou"))->isEnabled());
    QVERIFY(item(QStringLiteral("XKaidan"))->isEnabled());
    auto* panel = Forms::find(QStringLiteral("daohan"));
    QVERIFY(!control(panel, QStringLiteral("Cg(0)"))->isEnabled());
    QVERIFY(control(panel, QStringLiteral("Cg(1)"))->isEnabled());
    QWidget* centre = Forms::find(QStringLiteral("Gsxxzx"));
    QVERIFY(!control(centre, QStringLiteral("Label3"))->isVisibleTo(centre));
    QVERIFY(control(centre, QStringLiteral("Label4"))->isVisibleTo(centre));

    // Another administrator's change reaches him only at his next login.
    fx.business.execute(QStringLiteral("update ksjc set zhi = 1"));
    QVERIFY(!rights::hasModule(13));
    QVERIFY(!item(QStringLiteral("Chaigou"))->isEnabled());
    changeOperator();
    fx.logIn(QStringLiteral("李四"), QString());
    QVERIFY(rights::hasModule(13));
    QVERIFY(item(QStringLiteral("Chaigou"))->isEnabled());
  }

  void failedPasswordChangesEndTheLoginFromTheThirdPress() {
    LoginFixture fx;
    LoginFixture::addUser(fx.business, QStringLiteral("张三"), password::hash(QStringLiteral("old"), 1000), 2);
    Editpw::pressCount() = 0;
    fx.start();
    fx.logIn(QStringLiteral("张三"), QStringLiteral("old"));
    QVERIFY(frame());
    fx.driver.clear();
    item(QStringLiteral("setP"))->trigger();
    QWidget* w = Forms::find(QStringLiteral("Editpw"));
    // The user name's place holds the name, nothing of the main window's caption.
    QCOMPARE(control<QLabel>(w, QStringLiteral("Label1"))->text(), QStringLiteral("张三"));
    failedPress(w);
    failedPress(w);
    click(w, QStringLiteral("Command2"));   // closed and opened again: the count goes on
    testing::settle();
    item(QStringLiteral("setP"))->trigger();
    w = Forms::find(QStringLiteral("Editpw"));
    QCOMPARE(fx.driver.texts(), (QStringList{"更改错误！", "更改错误！"}));
    const int ended = programEndCount();
    failedPress(w);
    QCOMPARE(fx.driver.texts().mid(2), (QStringList{"更改错误！", "你不是合法用户！按确定退出！"}));
    QVERIFY(!frame());
    QVERIFY(!Forms::find(QStringLiteral("Editpw")));
    QVERIFY(fx.login() && fx.login()->isVisible());
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
    QCOMPARE(LoginFixture::log(fx.business).last().section('|', 0, 2), QStringLiteral("张三||退出系统"));
    QCOMPARE(programEndCount(), ended);

    // A fresh frame: its own online row, no window left over, the password as it was.
    fx.logIn(QStringLiteral("张三"), QStringLiteral("old"));
    QVERIFY(frame());
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 1);
    QVERIFY(!Forms::find(QStringLiteral("Editpw")));
    QVERIFY(item(QStringLiteral("setP"))->isEnabled());

    // The fourth failed press of the run ends it too; cancelling the login then ends the program.
    item(QStringLiteral("setP"))->trigger();
    fx.driver.clear();
    failedPress(Forms::find(QStringLiteral("Editpw")));
    QCOMPARE(fx.driver.texts(), (QStringList{"更改错误！", "你不是合法用户！按确定退出！"}));
    QVERIFY(!frame());
    click(fx.login(), QStringLiteral("cmdCa"));
    testing::settle();
    QCOMPARE(programEndCount(), ended + 1);
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
    QVERIFY(password::matches(QStringLiteral("old"), fx.business.scalar(QStringLiteral("select 密码 from ksdl where ID = 2"))));
    QVERIFY(!everyCell(fx.business).contains(secret));
    QVERIFY(!output().join('\n').contains(secret));
  }

  void theLoginOffersTheHostList() {
    LoginFixture fx;
    const QString computer = db::computerName();
    fx.start();
    fx.logIn(admin, QString());
    click(userWindow(), QStringLiteral("Command9"));
    QWidget* list = Forms::find(QStringLiteral("PCset"));
    QVERIFY(list);
    for (const QString& host : {QStringLiteral("10.1.1.1"), computer}) {
      click(list, QStringLiteral("Command1"));
      QWidget* d = Forms::find(QStringLiteral("PcEdit"));
      type(d, QStringLiteral("Text1"), host);
      control<QCheckBox>(d, QStringLiteral("Check2"))->setChecked(true);
      click(d, QStringLiteral("Command1"));
      testing::settle();
    }
    changeOperator();
    auto* hostsBox = control<QComboBox>(fx.login(), QStringLiteral("Combo2"));
    QCOMPARE(hostsBox->count(), 2);
    QCOMPARE(hostsBox->itemText(0), QStringLiteral("10.1.1.1"));
    QCOMPARE(hostsBox->currentText(), computer);   // the one default, saved last
    QCOMPARE(fx.work.scalar(QStringLiteral("select count(*) from LoginM where 默认主机 = ?"), {hosts::defaultMark}).toInt(), 1);
  }
};

QTEST_MAIN(AdminLoginTest)
#include "AdminLoginTest.moc"
