// LORVAN_DB_TEST
// The message centre with a second program on the same database (a second connection): the
// lists, a message shown within a poll and emptied, two senders each shown once, an occupied
// mailbox failing after its tries, remote log-off, and the bulletins. The polls and the send
// window's tries are driven by calling their timer handlers, never by waiting.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <utility>

#include "admin/Bulletins.h"
#include "admin/Gsxxdxx.h"
#include "admin/Gsxxzx.h"
#include "admin/OnlineUsers.h"
#include "admin/Xxedit.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "shell/ALogin.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"
#include "widgets/form/QueryModel.h"

using testing::click;
using testing::control;

namespace {
const QString ownText = QStringLiteral("高级管理员　来自　PC1"), peerText = QStringLiteral("张三　来自　PC2");

// Runs a step of the other program while this one's message box is open.
struct WhileShown : testing::ScriptedDriver {
  std::function<void()> step;
  ui::Answer message(const QString& text, const QString& title, ui::Buttons buttons) override {
    if (step) std::exchange(step, nullptr)();
    return ScriptedDriver::message(text, title, buttons);
  }
};
}  // namespace

class MessageCentreTest : public testing::FormTest {
  Q_OBJECT
  db::Connection other;   // the second program
  int ownId = 0, peerId = 0;

  Gsxxzx* centre() { return static_cast<Gsxxzx*>(Forms::show(QStringLiteral("Gsxxzx"))); }
  // A poll, and its answer shown (on PostgreSQL it comes from the event loop).
  void tick() {
    centre()->Timer1_Timer();
    QTRY_VERIFY(!centre()->polling());
  }
  QStringList onlineList() {
    QStringList out;
    auto* l = control<QListWidget>(centre(), QStringLiteral("MSHFlexGrid2"));
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  QVariant mailboxOf(int id) { return dbs->business.scalar(QStringLiteral("select ML from Zxyh where ID = ?"), {id}); }
  Gsxxdxx* sendWindowTo(int row) {
    centre()->MSHFlexGrid2_Click(row);
    click(centre(), QStringLiteral("Label4"));
    return static_cast<Gsxxdxx*>(Forms::find(QStringLiteral("Gsxxdxx")));
  }
  Xxedit* writeWindow() {
    click(centre(), QStringLiteral("Label3"));
    return static_cast<Xxedit*>(Forms::find(QStringLiteral("Xxedit")));
  }

private slots:
  void init() {
    startForms();
    dbs->openAnother(other);
    app::session().user = QStringLiteral("高级管理员");
    ownId = login::addOnlineUser(dbs->business, ownText);
    peerId = login::addOnlineUser(other, peerText);
    centre()->setOnline(ownId, ownText);
    QTRY_VERIFY(!centre()->polling());
  }
  void cleanup() {
    endForms();
    other.close();
  }

  void listsShowTextsOnly() {
    QCOMPARE(onlineList(), (QStringList{ownText, peerText}));
    QVERIFY(centre()->timer()->isActive());
    QCOMPARE(centre()->timer()->interval(), 2000);
    QVERIFY(bulletins::publish(other, QStringLiteral("旧"), QDate(2024, 3, 1), QStringLiteral("正文一"), QStringLiteral("张三")).isEmpty());
    QVERIFY(bulletins::publish(other, QStringLiteral("新"), QDate(2024, 3, 2), QStringLiteral("正文二"), QStringLiteral("李四")).isEmpty());
    tick();
    auto* b = control<QTableWidget>(centre(), QStringLiteral("MSHFlexGrid1"));
    QCOMPARE(b->rowCount(), 2);
    QCOMPARE(b->columnCount(), 3);
    QCOMPARE((QStringList{b->item(0, 0)->text(), b->item(0, 1)->text(), b->item(0, 2)->text()}),
             (QStringList{QStringLiteral("☆  新"), QStringLiteral("2024/03/02"), QStringLiteral("李四")}));
    QCOMPARE(b->item(1, 0)->text(), QStringLiteral("☆  旧"));
    // The chosen user stays chosen across polls.
    centre()->MSHFlexGrid2_Click(1);
    tick();
    QCOMPARE(centre()->chosen().id, peerId);
    QCOMPARE(control<QLineEdit>(centre(), QStringLiteral("Text6"))->text(), peerText);
    QVERIFY(driver->messages.isEmpty());
  }

  void messageShownOnceWithinAPoll() {
    tick();   // an empty (missing) mailbox shows nothing
    other.execute(QStringLiteral("update Zxyh set ML = '' where ID = ?"), {ownId});
    tick();
    QVERIFY(driver->messages.isEmpty());
    QVERIFY(online::deliver(other, ownId, QStringLiteral("发消息人:张三\n下午开会")));
    tick();
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("发消息人:张三\n下午开会")});
    QCOMPARE(driver->messages.first().title, QStringLiteral("消息"));
    QCOMPARE(mailboxOf(ownId).toString(), QString());
    tick();
    QCOMPARE(driver->messages.size(), 1);
    QVERIFY(centre()->timer()->isActive());
  }

  // An answer that comes while a save is under way shows nothing and writes nothing inside it; the
  // next poll shows the message.
  void aMessageWaitsForTheSaveUnderway() {
    if (!testing::onPostgres()) QSKIP("a local database answers the poll as it is sent");
    tick();
    QVERIFY(online::deliver(other, ownId, QStringLiteral("发消息人:张三\n下午开会")));
    {
      centre()->Timer1_Timer();
      db::Transaction save(app::mainConnection());
      QTRY_VERIFY(!centre()->polling());
      QVERIFY(driver->messages.isEmpty());
    }
    QCOMPARE(mailboxOf(ownId).toString(), QStringLiteral("发消息人:张三\n下午开会"));
    tick();
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("发消息人:张三\n下午开会")});
    QCOMPARE(mailboxOf(ownId).toString(), QString());
  }

  // While the box is open the poll rests; a message that came meanwhile is not emptied unseen.
  void newerMessageSurvivesTheBox() {
    bool pollRested = false;
    QStringList shownTexts;
    {
      WhileShown shown;
      shown.step = [&] {
        pollRested = !centre()->timer()->isActive();
        other.execute(QStringLiteral("update Zxyh set ML = '' where ID = ?"), {ownId});
        online::deliver(other, ownId, QStringLiteral("第二条"));
      };
      online::deliver(other, ownId, QStringLiteral("第一条"));
      tick();
      tick();
      shownTexts = shown.texts();
    }
    ui::setDriver(driver);
    QVERIFY(pollRested);
    QCOMPARE(shownTexts, (QStringList{QStringLiteral("第一条"), QStringLiteral("第二条")}));
    QCOMPARE(mailboxOf(ownId).toString(), QString());
  }

  void twoSendersEachShownOnce() {
    db::Connection third;
    dbs->openAnother(third);
    QVERIFY(online::deliver(other, ownId, QStringLiteral("甲")));
    QVERIFY(!online::deliver(third, ownId, QStringLiteral("乙")));   // occupied: the second waits
    tick();
    QVERIFY(online::deliver(third, ownId, QStringLiteral("乙")));
    tick();
    tick();
    QCOMPARE(driver->texts(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
  }

  void sendDelivers() {
    Gsxxdxx::setTries(0);
    Gsxxdxx* w = sendWindowTo(1);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("发送消息给:") + peerText);
    QCOMPARE(control<QLabel>(w, QStringLiteral("Label1"))->text(), QStringLiteral("发消息人:") + ownText);
    control<QPlainTextEdit>(w, QStringLiteral("Text1"))->setPlainText(QString(400, QLatin1Char('x')));
    QCOMPARE(w->message().size(), Gsxxdxx::kMaxLength);
    control<QPlainTextEdit>(w, QStringLiteral("Text1"))->setPlainText(QStringLiteral("请回电"));
    other.execute(QStringLiteral("update Zxyh set ML = '   ' where ID = ?"), {peerId});   // blanks: empty
    click(w, QStringLiteral("Command1"));
    QVERIFY(w->timer()->isActive());
    QCOMPARE(w->timer()->interval(), 200);
    w->Timer1_Timer();
    QCOMPARE(mailboxOf(peerId).toString(), QStringLiteral("发消息人:") + ownText + QStringLiteral("\n请回电"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find(QStringLiteral("Gsxxdxx")));
    QCOMPARE(Gsxxdxx::tries(), 1);
    QVERIFY(driver->messages.isEmpty());
  }

  void occupiedMailboxFailsAfterItsTries() {
    Gsxxdxx::setTries(0);
    other.execute(QStringLiteral("update Zxyh set ML = '未读' where ID = ?"), {peerId});
    Gsxxdxx* w = sendWindowTo(1);
    click(w, QStringLiteral("Command1"));
    for (int tick = 1; tick <= 30; ++tick) w->Timer1_Timer();
    QVERIFY(driver->messages.isEmpty());
    w->Timer1_Timer();   // the 31st
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("发送短消息不成功!")});
    QVERIFY(!w->timer()->isActive());
    QCOMPARE(Forms::find(QStringLiteral("Gsxxdxx")), static_cast<QWidget*>(w));
    // The run's count goes on: the next send fails at its 30th tick.
    click(w, QStringLiteral("Command1"));
    for (int tick = 1; tick <= 29; ++tick) w->Timer1_Timer();
    QCOMPARE(driver->messages.size(), 1);
    w->Timer1_Timer();
    QCOMPARE(driver->messages.size(), 2);
    QCOMPARE(mailboxOf(peerId).toString(), QStringLiteral("未读"));
  }

  void sendNeedsAChosenUserAndTheRight() {
    click(centre(), QStringLiteral("Label4"));
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("请选择一个在线用户！")});
    QVERIFY(!Forms::find(QStringLiteral("Gsxxdxx")));
    app::session().modules.remove(92);
    centre()->MSHFlexGrid2_Click(1);
    click(centre(), QStringLiteral("Label4"));
    QVERIFY(!Forms::find(QStringLiteral("Gsxxdxx")));
  }

  void remoteLogOff() {
    click(centre(), QStringLiteral("Command2"));   // nobody chosen: nothing goes
    QCOMPARE(dbs->business.scalar("select count(*) from Zxyh").toInt(), 2);
    centre()->MSHFlexGrid2_Click(1);
    app::session().modules.remove(87);
    click(centre(), QStringLiteral("Command2"));
    QCOMPARE(dbs->business.scalar("select count(*) from Zxyh").toInt(), 2);
    app::session().modules.insert(87);
    click(centre(), QStringLiteral("Command2"));
    click(centre(), QStringLiteral("Command2"));
    QCOMPARE(onlineList(), QStringList{ownText});
    QVERIFY(!online::mailbox(other, peerId));   // the other program's next poll ends it
    // A later login never gets the ended ID, so the stale choice cannot end it.
    const int next = login::addOnlineUser(other, peerText);
    QVERIFY(next > peerId);
    click(centre(), QStringLiteral("Command2"));
    QVERIFY(online::mailbox(other, next));
  }

  // A message that reached the mailbox after the last poll is shown as the login ends, before its
  // row goes; a poll still on its way then answers for a session that has ended, and is dropped
  // without a word (no second showing, no "数据库未连接").
  void aMessageJustBeforeLogoutIsShownOnce() {
    tick();
    QVERIFY(online::deliver(other, ownId, QStringLiteral("发消息人:张三\n快下班了")));
    centre()->Timer1_Timer();   // on PostgreSQL its answer is still on the way
    Forms::unload(QStringLiteral("Gsxxzx"));
    app::session().detach(dbs->business, dbs->work);
    QTest::qWait(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    app::session().attach(dbs->business, dbs->work);
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("发消息人:张三\n快下班了")});
    QVERIFY(!online::mailbox(other, ownId));   // the row is gone
  }

  void failingPollKeepsTheListsSilently() {
    db::Connection::failMatching(QRegularExpression(QStringLiteral("from Zxyh")));
    tick();
    db::Connection::disarmFaults();
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(onlineList(), (QStringList{ownText, peerText}));
  }

  void publishAndDelete() {
    Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    Xxedit* w = writeWindow();
    QVERIFY(w && w->mode() == BulletinMode::Write);
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("Text3"))->text(), QStringLiteral("高级管理员"));
    QVERIFY(control<QLineEdit>(w, QStringLiteral("Text3"))->isReadOnly());
    testing::type(w, QStringLiteral("Text4"), QStringLiteral("   "));
    control<QPlainTextEdit>(w, QStringLiteral("Text1"))->setPlainText(QStringLiteral("正文"));
    click(w, QStringLiteral("Command1"));
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("请添写完整！")});
    QCOMPARE(dbs->business.scalar("select count(*) from gsxx").toInt(), 0);
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText(), QStringLiteral("正文"));
    for (const char* t : {" 停电 通知", "放假"}) {
      testing::type(w, QStringLiteral("Text4"), QString::fromUtf8(t));
      control<QPlainTextEdit>(w, QStringLiteral("Text1"))->setPlainText(QStringLiteral("正文"));
      click(w, QStringLiteral("Command1"));
    }
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("Text4"))->text(), QString());
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText(), QString());
    QCOMPARE(control<QDateEdit>(w, QStringLiteral("DTPicker1"))->date(), QDate(2024, 5, 6));
    QList<bulletins::Bulletin> all = bulletins::list(dbs->business);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(1).title, QStringLiteral("☆   停电 通知"));
    QCOMPARE(all.at(1).date, QStringLiteral("2024/05/06"));
    QCOMPARE(all.at(1).publisher, QStringLiteral("高级管理员"));

    click(w, QStringLiteral("Command2"));   // the list, newest first
    QVERIFY(control(w, QStringLiteral("Frame2"))->isVisibleTo(w));
    auto* grid = control<QTableView>(w, QStringLiteral("MSHFlexGrid1"));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("☆  放假"));
    click(w, QStringLiteral("Command4"));   // no row clicked: the newest goes
    QCOMPARE(bulletins::list(dbs->business).first().title, QStringLiteral("☆   停电 通知"));
    bulletins::publish(dbs->business, QStringLiteral("三"), QDate(2024, 5, 7), QStringLiteral("x"), QStringLiteral("甲"));
    bulletins::publish(dbs->business, QStringLiteral("四"), QDate(2024, 5, 7), QStringLiteral("x"), QStringLiteral("甲"));
    click(w, QStringLiteral("Command3"));
    click(w, QStringLiteral("Command2"));
    w->MSHFlexGrid1_Click(grid->model()->index(1, 0));
    click(w, QStringLiteral("Command4"));
    QStringList left;
    for (const auto& b : bulletins::list(dbs->business)) left << b.title;
    QCOMPARE(left, (QStringList{QStringLiteral("☆  四"), QStringLiteral("☆   停电 通知")}));
    Clock::setFixed(QDateTime());
  }

  void readModeShowsNoWritingControls() {
    QVERIFY(bulletins::publish(other, QStringLiteral("通知"), QDate(2024, 3, 2), QStringLiteral("明天放假"), QStringLiteral("张三")).isEmpty());
    Xxedit* w = writeWindow();   // a second request reloads the mode
    tick();
    centre()->MSHFlexGrid1_Click(0);
    QCOMPARE(static_cast<Xxedit*>(Forms::find(QStringLiteral("Xxedit"))), w);
    QCOMPARE(w->mode(), BulletinMode::Read);
    for (const char* name : {"Command1", "Command2", "Frame1", "Text4", "DTPicker1"})
      QVERIFY2(!control(w, QString::fromLatin1(name))->isVisibleTo(w), name);
    QCOMPARE(control<QLabel>(w, QStringLiteral("Label4"))->text(), QStringLiteral("☆  通知"));
    QCOMPARE(control<QLabel>(w, QStringLiteral("Label5"))->text(), QStringLiteral("2024/03/02"));
    QCOMPARE(control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText(), QStringLiteral("明天放假"));
    QVERIFY(control<QPlainTextEdit>(w, QStringLiteral("Text1"))->isReadOnly());
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("Text2"))->text(), QStringLiteral("－－　张三"));
    w->Command1_Click();   // past the hidden button: nothing is written
    QCOMPARE(dbs->business.scalar("select count(*) from gsxx").toInt(), 1);
    // Without the right the window does not open for writing.
    app::session().modules.remove(86);
    click(centre(), QStringLiteral("Label3"));
    QCOMPARE(w->mode(), BulletinMode::Read);
  }
};

QTEST_MAIN(MessageCentreTest)
#include "MessageCentreTest.moc"
