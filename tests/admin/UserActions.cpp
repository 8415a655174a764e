// The user administration, rights, password change and host list in the reliability harness.
#include <QCheckBox>
#include <QTableView>
#include <QTreeWidget>

#include "admin/Editpw.h"
#include "core/Session.h"
#include "core/Password.h"
#include "harness/Harness.h"
#include "widgets/form/Forms.h"

namespace user_actions {

using namespace harness;

namespace {

// The administrator and 张三 (ID 2, password "old", rights stored), logged in as the one given.
void seedUsers(Session& s, int operatorId) {
  // The administrator's row holds an empty password and 张三's a digest of "old", which is what the
  // password case types as the old password. The rows carry fixed IDs, so operatorId can be
  // matched to them below.
  db::Connection& c = s.business();
  const QString insert = QStringLiteral("insert into ksdl (用户名, 密码, ID) values (?, ?, ?)");
  c.execute(insert, {QStringLiteral("高级管理员"), QString(""), 1});
  // One digest for every session, so the clean run and the faulted ones start from the same rows.
  static const QString digest = password::hash(QStringLiteral("old"), 1000);
  c.execute(insert, {QStringLiteral("张三"), digest, 2});
  // Rights rows 1 to 3 allow 张三 the modules 0, 1 and 2. They are tied to him by name, not by ID,
  // so renaming or deleting him has rows to change in ksjc as well.
  for (int m = 0; m < 3; ++m)
    c.execute(QStringLiteral("insert into ksjc (ID, yonhu, Bh, zhi) values (?, ?, ?, ?)"), {m + 1, QStringLiteral("张三"), m, 1});
  // The session is filled in directly, without a login window. Any operatorId other than 1 is
  // taken as 张三, so callers pass 1 or 2.
  app::session().userId = operatorId;
  app::session().user = operatorId == 1 ? QStringLiteral("高级管理员") : QStringLiteral("张三");
}

void seedAdmin(Session& s) {
  seedUsers(s, 1);
  // Module 48 is the one the user window's buttons ask for; without it they only answer with a
  // refusal.
  app::session().modules = {48, 49};
}

// The user window with 张三 chosen; `button` opens the dialog that becomes the window under test.
void userWindow(Session& s, const QString& button = {}, const QString& dialog = {}) {
  app::session().modules = {48, 49};
  QWidget* list = Forms::show(QStringLiteral("Asouquan"));
  // If the window did not open, or has no such tree, the selection is skipped and no null pointer
  // is used.
  if (auto* tree = list ? list->findChild<QTreeWidget*>(QStringLiteral("TreeView1")) : nullptr) {
    const auto found = tree->findItems(QStringLiteral("张三"), Qt::MatchExactly);
    if (!found.isEmpty()) {
      tree->setCurrentItem(found.first());
      // Setting the current item from code does not emit itemClicked, so the signal is sent by
      // hand to run what a real click would.
      emit tree->itemClicked(found.first(), 0);
    }
  }
  // The list is the window under test unless a button is named. In that case the click opens a
  // dialog, which is looked up by name and takes its place in s.form.
  s.form = list;
  if (button.isEmpty()) return;
  clickIn(list, button);
  s.form = Forms::find(dialog);
}

void seedHosts(Session& s) {
  const QString insert = QStringLiteral("insert into LoginM (主机名, 说明, 默认主机) values (?, ?, ?)");
  // db1 carries the default mark and db2 does not, so a case that ticks the default box for
  // another host has a mark to move.
  s.work().execute(insert, {QStringLiteral("db1"), QStringLiteral("总部"), QStringLiteral("√")});
  s.work().execute(insert, {QStringLiteral("db2"), QStringLiteral("分厂"), QString("")});
}

// The host list with its second row current; `button` opens the dialog under test.
void hostWindow(Session& s, const QString& button = {}) {
  QWidget* list = Forms::show(QStringLiteral("PCset"));
  if (auto* grid = list ? list->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1")) : nullptr)
    if (grid->model()->rowCount() > 1) grid->setCurrentIndex(grid->model()->index(1, 1));
  s.form = list;
  if (button.isEmpty()) return;
  clickIn(list, button);
  s.form = Forms::find(QStringLiteral("PcEdit"));
}

// The button name is copied into the step, but s.form is read only when the step runs. That way
// the click lands on the window which the preparing step has put there.
Step click(const QString& button) {
  return [button](Session& s) { clickIn(s.form, button); };
}

}  // namespace

LORVAN_ACTIONS(users) {
  r.add({QStringLiteral("Adsc1 新增操作员"), QStringLiteral("Adsc1"), seedAdmin,
         [](Session& s) {
           // Two different buttons are called Command1 here: the one on the user window opens the
           // dialog, and the one on the dialog, pressed by the step under test, saves.
           userWindow(s, QStringLiteral("Command1"), QStringLiteral("Adsc1"));
           // No password: a digest's fresh salt would differ from the clean run's.
           typeInto(s.form, QStringLiteral("Text4"), QStringLiteral("李四"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("Adsc1 更改用户名"), QStringLiteral("Adsc1"), seedAdmin,
         [](Session& s) {
           userWindow(s, QStringLiteral("Command2"), QStringLiteral("Adsc1"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("张三丰"));
         },
         click(QStringLiteral("Command3"))});
  r.add({QStringLiteral("Asouquan 删除"), QStringLiteral("Asouquan"), seedAdmin, [](Session& s) { userWindow(s); },
         click(QStringLiteral("Command3")), false});
  r.add({QStringLiteral("Asouquan 撤消口令"), QStringLiteral("Asouquan"), seedAdmin, [](Session& s) { userWindow(s); },
         click(QStringLiteral("Command5")), false});
  r.add({QStringLiteral("AdminSC 确　定"), QStringLiteral("AdminSC"), seedAdmin,
         [](Session& s) {
           userWindow(s, QStringLiteral("Command4"), QStringLiteral("AdminSC"));
           // Saving then writes rights for a whole tab and not just for the three modules that
           // were seeded.
           clickIn(s.form, QStringLiteral("Command3"));   // 全　选 on the first tab
         },
         click(QStringLiteral("Command1")), false});
  r.add({QStringLiteral("Editpw 确　定"), QStringLiteral("Editpw"),
         [](Session& s) {
           // The password window works on the logged-in operator's own row, so the session must be
           // 张三's for "old" to be the right old password.
           seedUsers(s, 2);
           app::session().modules = {49};
           // The press count outlives the window, so it is set back to make each run begin from
           // the same number.
           Editpw::pressCount() = 0;
         },
         [](Session& s) {
           s.form = Forms::show(QStringLiteral("Editpw"));
           typeInto(s.form, QStringLiteral("txt"), QStringLiteral("old"));
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("new"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("new"));
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("PcEdit 添加"), QStringLiteral("PcEdit"), seedHosts,
         [](Session& s) {
           hostWindow(s, QStringLiteral("Command1"));
           typeInto(s.form, QStringLiteral("Text1"), QStringLiteral("db3"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("仓库"));
           if (auto* box = s.form ? s.form->findChild<QCheckBox*>(QStringLiteral("Check2")) : nullptr) box->setChecked(true);
         },
         click(QStringLiteral("Command1"))});
  r.add({QStringLiteral("PcEdit 修改"), QStringLiteral("PcEdit"), seedHosts,
         [](Session& s) {
           // Command3 opens the dialog on the current row, db2. Text1 is left as loaded, so the
           // host keeps its name while its note changes and the default mark moves over from db1.
           hostWindow(s, QStringLiteral("Command3"));
           typeInto(s.form, QStringLiteral("Text2"), QStringLiteral("新说明"));
           if (auto* box = s.form ? s.form->findChild<QCheckBox*>(QStringLiteral("Check2")) : nullptr) box->setChecked(true);
         },
         click(QStringLiteral("Command1"))});
  // The delete acts on the grid's current row, so hostWindow has to select db2 first.
  r.add({QStringLiteral("PCset 删除"), QStringLiteral("PCset"), seedHosts, [](Session& s) { hostWindow(s); },
         click(QStringLiteral("Command2")), false});
}

}  // namespace user_actions
