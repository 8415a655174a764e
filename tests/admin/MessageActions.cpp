// The message centre's and the log viewer's actions in the reliability harness: publishing and
// deleting a bulletin, sending a short message, logging another user off, and emptying the log.
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "admin/Gsxxdxx.h"
#include "admin/Gsxxzx.h"
#include "admin/Xxedit.h"
#include "core/Session.h"
#include "harness/Harness.h"
#include "widgets/form/Forms.h"

namespace message_actions {

using namespace harness;

namespace {

// Puts another online user straight into Zxyh, without a second program, so that there is someone
// to write to or log off.
void seedPeer(Session& s) {
  s.business().execute(QStringLiteral("insert into Zxyh (用户名) values (?)"), {QStringLiteral("张三　来自　PC2")});
}
// The highest ID is the peer's only while its row is the newest, so this is called after seedPeer
// and before another user is added.
int peerId(Session& s) { return s.business().scalar(QStringLiteral("select max(ID) from Zxyh")).toInt(); }

// Grants module 86 before the window opens, then stores the window in s.form, where the step under
// test looks for it.
Xxedit* bulletinWindow(Session& s) {
  app::session().modules.insert(86);
  auto* w = static_cast<Xxedit*>(Forms::show(QStringLiteral("Xxedit")));
  w->openFor(BulletinMode::Write, 0);
  s.form = w;
  return w;
}

}  // namespace

// In each entry the first function puts rows in place, the second opens and fills the form, and
// the third does the one thing under test. Preparation belongs in the first two, so that the third
// holds nothing but the action.
LORVAN_ACTIONS(messages) {
  r.add({QStringLiteral("Xxedit 发布"), QStringLiteral("Xxedit"), {},
         [](Session& s) {
           Xxedit* w = bulletinWindow(s);
           typeInto(w, QStringLiteral("Text4"), QStringLiteral("停电通知"));
           w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("周六停电"));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command1")); }});
  // No row is clicked before Command4, so the bulletin to go is the newest one, here the seeded
  // one.
  r.add({QStringLiteral("Xxedit 删除"), QStringLiteral("Xxedit"),
         [](Session& s) {
           s.business().execute(QStringLiteral("insert into gsxx (主题, 日期, 内容, 发布者) values (?, ?, ?, ?)"),
                                {QStringLiteral("☆  通知"), QStringLiteral("2024/05/07"), QStringLiteral("正文"),
                                 QStringLiteral("张三")});
         },
         [](Session& s) { clickIn(bulletinWindow(s), QStringLiteral("Command2")); },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }, false});
  r.add({QStringLiteral("Gsxxdxx 发送"), QStringLiteral("Gsxxdxx"), seedPeer,
         [](Session& s) {
           app::session().modules.insert(92);
           auto* w = static_cast<Gsxxdxx*>(Forms::show(QStringLiteral("Gsxxdxx")));
           w->openFor({0, QStringLiteral("高级管理员　来自　PC1")}, {peerId(s), QStringLiteral("张三　来自　PC2")});
           w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->setPlainText(QStringLiteral("请回电"));
           s.form = w;
         },
         [](Session& s) {
           clickIn(s.form, QStringLiteral("Command1"));
           // The click only starts the sending; the message is delivered by a timer tick, called
           // by hand to avoid waiting. The cast gives null if the form has already gone.
           if (auto* w = qobject_cast<Gsxxdxx*>(s.form.data())) w->Timer1_Timer();
         },
         false});
  r.add({QStringLiteral("Gsxxzx 终止用户"), QStringLiteral("Gsxxzx"), seedPeer,
         [](Session& s) {
           app::session().modules.insert(87);
           auto* c = static_cast<Gsxxzx*>(Forms::show(QStringLiteral("Gsxxzx")));
           // Stopping the timer keeps further polls out of the action. The one under way is waited
           // for, as a row can be chosen only once the list is filled.
           c->timer()->stop();
           (void)QTest::qWaitFor([c] { return !c->polling(); });   // the lists come from the event loop on PostgreSQL
           c->MSHFlexGrid2_Click(0);
           s.form = c;
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command2")); }, false});
  // One log row is seeded so that there is something to delete. Command4 asks first and no answer
  // is queued here, so the driver's own answer has to agree.
  r.add({QStringLiteral("RziG 清空日志"), QStringLiteral("RziG"),
         [](Session& s) {
           s.business().execute(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, '', ?, '', ?)"),
                                {QStringLiteral("张三"), QStringLiteral("登陆系统"), QStringLiteral("2024/05/07 08:00:00")});
         },
         [](Session& s) {
           app::session().modules.insert(48);
           s.form = Forms::show(QStringLiteral("RziG"));
         },
         [](Session& s) { clickIn(s.form, QStringLiteral("Command4")); }, false});
}

}  // namespace message_actions
