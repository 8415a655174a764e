/*
 * Drives the main window from login to exit and reads the effects back from the business database,
 * the session, the program-end counter and the fixture's driver, which keeps messages and opened
 * addresses. LoggedIn fixes the clock first and then logs in, so the rows written to the log can
 * be compared as exact text. Menu items are triggered by object name through item(), and frame()
 * returning null is how a test sees that the window has gone. The online check is driven by
 * calling Timer1_Timer() directly, after logOffElsewhere() has deleted the login's row over a
 * second connection.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QtTest>

#include "LoginFixture.h"
#include "admin/Gsxxzx.h"
#include "platform/Report.h"
#include "platform/Clock.h"
#include "core/Session.h"
#include "shell/DuvaDe.h"
#include "shell/MenuTable.h"
#include "core/Password.h"

using testing::LoginFixture;


namespace {
const QString kAdminName = QStringLiteral("高级管理员");

// Looked up afresh on each call instead of being kept in a variable, because exit and change of
// operator remove the form; a null result is what those tests wait for.
DuvaDe* frame() { return Forms::loaded<DuvaDe>(); }
QAction* item(const QString& name) { return menuAction(frame(), name); }

// Logs the administrator in on a fresh workstation at a fixed moment.
struct LoggedIn : LoginFixture {
  // The clock is fixed before the login so that the login's log row already carries the moment
  // entry() expects. Hour, minute and second are single digits, which makes the zero padding in
  // 09:05:07 part of the check.
  LoggedIn() {
    Clock::setFixed(QDateTime(QDate(2003, 8, 1), QTime(9, 5, 7)));
    start();
    logIn(kAdminName, QString());
    // qFatal stops the whole run. A QVERIFY here would only return from the constructor, and the
    // test body would carry on without a frame.
    if (!frame()) qFatal("the login did not open the main window");
  }
  // Replaces the fixed moment with a null date, so 2003 does not carry over into the next test.
  // This runs before the LoginFixture destructor, as derived parts are destroyed first.
  ~LoggedIn() { Clock::setFixed(QDateTime()); }
  // Builds one expected log row with its second and fourth fields blank: for 登陆系统 by the
  // administrator it gives 高级管理员||登陆系统||2003/08/01 09:05:07.
  QString entry(const QString& who, const QString& action) const {
    return QStringList{who, "", action, "", "2003/08/01 09:05:07"}.join('|');
  }
};
}  // namespace

// Another workstation ends this login: its online row goes.
void logOffElsewhere(QWidget* centre) {
  // The cast is unchecked, so the caller must pass the Gsxxzx form. The id has to be read before
  // the row is deleted.
  const int id = static_cast<Gsxxzx*>(centre)->own().id;
  db::Connection other;
  QVERIFY(other.open(db::localBusinessTarget(), false));
  // Exactly one row must go. A failed check in this helper returns only from the helper; the
  // calling test still runs on, though it is marked as failed.
  QCOMPARE(other.execute(QStringLiteral("delete from Zxyh where ID = ?"), {id}), 1);
}

class MainWindowTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::registerLoginForms(); }

  void afterLoginTheFrameIsReady() {
    LoggedIn fx;
    // The first panel holds 29 spaces, not an empty text, so a comparison with "" would fail.
    QCOMPARE(testing::control<QLabel>(frame(), QStringLiteral("Stb1"))->text(), QString(29, ' '));
    // This is the starting state of the pair, which windowMenuItems() flips and then restores.
    QVERIFY(!item(QStringLiteral("XDaohan"))->isEnabled());
    QVERIFY(item(QStringLiteral("Cdaohan"))->isEnabled());
    QCOMPARE(LoginFixture::log(fx.business), QStringList{fx.entry(kAdminName, "登陆系统")});
    const auto& s = app::session();
    QVERIFY(s.hasBusiness() && s.business().isOpen());
    QVERIFY(s.hasWorking() && s.working().isOpen());
    QVERIFY(s.SalesmanRs.isOpen() && s.WarehouseRs.isOpen() && s.UnitRs.isOpen());
    QVERIFY(frame()->isMaximized());
    // The message centre sits in the frame, and the window list under "文件(&F)" names it.
    QVERIFY(Forms::find(QStringLiteral("Gsxxzx"))->isVisible());
    auto* file = frame()->menuBar()->findChild<QMenu*>(QStringLiteral("Wenjian"));
    // The menu is never popped up here, so the signal is emitted by hand before its actions are
    // read.
    emit file->aboutToShow();
    QStringList captions;
    for (QAction* a : file->actions()) captions << a->text();
    // Matches a caption such as "&1 信息中心": an ampersand, one digit, a space and the title. A size
    // of 1 rules out both a missing and a doubled entry.
    QVERIFY2(captions.filter(QRegularExpression(QStringLiteral("^&\\d 信息中心$"))).size() == 1,
             qPrintable(captions.join(',')));
  }

  void exitLogsOutAndEndsTheProgram() {
    LoggedIn fx;
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 1);
    // The counter belongs to the whole process and earlier tests may have raised it, so the tests
    // compare against a value read beforehand, not against 1.
    const int ended = programEndCount();
    item(QStringLiteral("Teichu"))->trigger();
    testing::settle();
    QVERIFY(!frame());
    QVERIFY(!Forms::find(QStringLiteral("Gsxxzx")));
    QCOMPARE(programEndCount(), ended + 1);
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
    QCOMPARE(LoginFixture::log(fx.business), (QStringList{fx.entry(kAdminName, "登陆系统"), fx.entry(kAdminName, "退出系统")}));
    QVERIFY(!app::session().hasBusiness() && !app::session().hasWorking());
    QVERIFY(!app::session().WarehouseRs.isOpen());
  }

  void changeOfOperator() {
    LoggedIn fx;
    // The row stores a hash of "pw", while the logins below type the plain text.
    LoginFixture::addUser(fx.business, QStringLiteral("李四"), password::hash(QStringLiteral("pw"), 1000), 2);
    const int ended = programEndCount();
    item(QStringLiteral("SetChao"))->trigger();
    testing::settle();
    ALogin* f = fx.login();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->focusWidget()->objectName(), QStringLiteral("txt"));
    QVERIFY(!frame());
    // The difference from exit: the online row and the session's frame go, but the program does
    // not end.
    QCOMPARE(programEndCount(), ended);
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
    QCOMPARE(LoginFixture::log(fx.business).last(), fx.entry(kAdminName, "退出系统"));

    // The new login counts its own failed presses from zero.
    fx.logIn(QStringLiteral("李四"), QStringLiteral("x"));
    fx.logIn(QStringLiteral("李四"), QStringLiteral("y"));
    QCOMPARE(fx.login(), f);
    QCOMPARE(f->loginTries(), 2);
    // Emptied after the two failed logins so that the check below speaks only of the correct one.
    fx.driver.clear();
    fx.logIn(QStringLiteral("李四"), QStringLiteral("pw"));
    QVERIFY(fx.driver.messages.isEmpty());
    QVERIFY(frame());
    QCOMPARE(LoginFixture::log(fx.business).last(), fx.entry(QStringLiteral("李四"), "登陆系统"));
    QCOMPARE(fx.business.scalar(QStringLiteral("select 用户名 from Zxyh")).toString(),
             QStringLiteral("李四　来自　") + db::computerName());
  }

  // The message centre's online check, driven directly rather than by its two-second timer.
  void remoteLogOffEndsTheProgram() {
    LoggedIn fx;
    auto* centre = static_cast<Gsxxzx*>(Forms::find(QStringLiteral("Gsxxzx")));
    testing::click(centre, QStringLiteral("Command1"));   // hidden, yet still watching
    QVERIFY(!centre->isVisible());
    const int ended = programEndCount();
    // The first check runs while the row still exists and must change nothing, which shows that
    // the end seen later comes from the deletion.
    centre->Timer1_Timer();
    QCOMPARE(programEndCount(), ended);   // still online
    logOffElsewhere(centre);
    centre->Timer1_Timer();
    testing::settle();
    QCOMPARE(programEndCount(), ended + 1);
    QVERIFY(!frame());
    // The exit is logged even though the online row had already been removed by the other
    // connection.
    QCOMPARE(LoginFixture::log(fx.business).last(), fx.entry(kAdminName, "退出系统"));
  }

  // A report lets events in while it renders; a log-off seen then waits until the report is done,
  // so the forms beneath it stay.
  void logOffWaitsForARunningReport() {
    LoggedIn fx;
    auto* centre = static_cast<Gsxxzx*>(Forms::find(QStringLiteral("Gsxxzx")));
    // Deleted before rendering starts, so a check made from the progress callback already finds
    // the login gone.
    logOffElsewhere(centre);
    const int ended = programEndCount();
    report::Layout layout;
    layout.columns = {report::column(QStringLiteral("名称"), QStringLiteral("名称"), 2000)};
    report::Data data(1);
    data[0].lines.fields = QStringList{QStringLiteral("名称")};
    for (int i = 0; i < 300; ++i) data[0].lines.rows << QVariantList{QStringLiteral("行%1").arg(i)};
    // Gathered in a flag because a QVERIFY inside the lambda would return only from the lambda.
    // Once false it stays false.
    bool stayedDuringReport = true;
    report::render(layout, data, [&](int, int) {
      centre->Timer1_Timer();
      QCoreApplication::processEvents();
      stayedDuringReport = stayedDuringReport && frame() && programEndCount() == ended;
    });
    QVERIFY(stayedDuringReport);
    testing::settle();
    QCOMPARE(programEndCount(), ended + 1);
    QVERIFY(!frame());
  }

  void frameThatCannotOpenItsListsSendsBackToTheLogin() {
    // A plain LoginFixture is used because LoggedIn would abort the run when no frame opens.
    LoginFixture fx;
    ALogin* f = fx.start();
    // The warehouse list cannot be read once the login has connected.
    fx.business.execute(QStringLiteral("alter table shop rename to shop_gone"));
    fx.logIn(kAdminName, QString());
    // This computer's database is no server: the message says which database, and why.
    QCOMPARE(fx.driver.texts().size(), 1);
    QVERIFY2(fx.driver.lastText().startsWith(QStringLiteral("无法打开本机的数据库：")) && fx.driver.lastText().contains("shop"),
             qPrintable(fx.driver.lastText()));
    QCOMPARE(fx.login(), f);
    QVERIFY(!frame());
    QVERIFY(!Forms::mainWindow());
    // The login had connected, so the failure must also take the session's connection back and
    // leave neither an online row nor a log row.
    QVERIFY(!app::session().hasBusiness());
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
    QCOMPARE(LoginFixture::count(fx.business, "Rzhi"), 0);
  }

  void windowMenuItems() {
    LoggedIn fx;
    QWidget* centre = Forms::find(QStringLiteral("Gsxxzx"));
    // Message centre: hidden by its own close link, shown again from the menu.
    testing::click(centre, QStringLiteral("Command1"));
    QVERIFY(!centre->isVisible());
    item(QStringLiteral("BaobiaoZX"))->trigger();
    QVERIFY(centre->isVisible());
    // A second trigger with the centre already visible must leave it visible: the item shows and
    // does not toggle.
    item(QStringLiteral("BaobiaoZX"))->trigger();
    QVERIFY(centre->isVisible());
    // Navigation items mirror each other.
    item(QStringLiteral("Cdaohan"))->trigger();
    QVERIFY(item(QStringLiteral("XDaohan"))->isEnabled());
    QVERIFY(!item(QStringLiteral("Cdaohan"))->isEnabled());
    item(QStringLiteral("XDaohan"))->trigger();
    QVERIFY(!item(QStringLiteral("XDaohan"))->isEnabled());
    QVERIFY(item(QStringLiteral("Cdaohan"))->isEnabled());
    // Backup and restore wait for their form.
    QCOMPARE(item(QStringLiteral("Beifen"))->isEnabled(), Forms::isRegistered(QStringLiteral("BeifenSg")));
    // Minimise takes the frame itself.
    item(QStringLiteral("Xiao"))->trigger();
    // Tested as a bit, since the frame was maximised at login and its state may hold both flags.
    QVERIFY(frame()->windowState() & Qt::WindowMinimized);
  }

  void onlyTheThirdStatusPanelOpensTheSite() {
    LoggedIn fx;
    for (const char* name : {"Stb1", "stb2", "Stb4", "stb3"}) {
      auto* p = testing::control<QLabel>(frame(), QString::fromLatin1(name));
      QTest::mouseClick(p, Qt::LeftButton);
    }
    // Four panels were clicked and one address was opened. FuWu and Lianxi then add one each,
    // making 3, so index 2 below belongs to Lianxi.
    QCOMPARE(fx.driver.opened.size(), 1);
    QCOMPARE(fx.driver.opened[0].scheme(), QStringLiteral("https"));
    item(QStringLiteral("FuWu"))->trigger();
    item(QStringLiteral("Lianxi"))->trigger();
    QCOMPARE(fx.driver.opened.size(), 3);
    QCOMPARE(fx.driver.opened[2].scheme(), QStringLiteral("mailto"));
  }
};

// Supplies a main() with a QApplication, which widgets need. The .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
