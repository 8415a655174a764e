/*
 * Lets the logged-in operator change his own password and ends the login when wrong attempts go
 * on. Command1 tests the right to the module, passes the three typed texts to
 * users::changePassword and acts on the outcome. A change closes the form, while a failed save or
 * an early refusal leaves it open for another try. A refusal on the third counted press or later
 * closes the form and calls SetChao_Click on the main window.
 */
#include "admin/Editpw.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/ModuleGuard.h"
#include "admin/Users.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "shell/DuvaDe.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Editpw, Forms::Kind::Child)

namespace {
constexpr int kPasswordModule = 49;
const QString kPasswordTitle = QStringLiteral("密码更改");

QLineEdit* passwordBox(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // shows "*"
  return e;
}
}  // namespace

int& Editpw::pressCount() {
  // One count for the whole run of the program, not one per form, so closing and reopening the
  // form does not start it again. The code here only raises it; the returned reference lets a
  // caller set it.
  static int presses = 0;
  return presses;
}

Editpw::Editpw() {
  setWindowTitle(QStringLiteral("更改密码"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  txt = passwordBox(this, "txt");
  Text1 = passwordBox(this, "Text1");
  Text2 = passwordBox(this, "Text2");
  Command1 = new QPushButton(QStringLiteral("确　定"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2 = new QPushButton(QStringLiteral("取　消"), this);
  Command2->setObjectName(QStringLiteral("Command2"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("用户名称:"), Label1);
  form->addRow(QStringLiteral("旧密码:"), txt);
  form->addRow(QStringLiteral("新密码:"), Text1);
  form->addRow(QStringLiteral("确认新密码:"), Text2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  setMinimumWidth(px(4800));

  connect(Command1, &QPushButton::clicked, this, &Editpw::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Editpw::Command2_Click);
}

void Editpw::Form_Load() {
  // The operator whose password changes, by his name: the main window's caption would add its
  // brackets and the company.
  Label1->setText(app::operatorName());
}

void Editpw::Command1_Click() {
  if (!admin::mayUseModule(kPasswordModule, kPasswordTitle)) return;
  // Counts once the right is confirmed and before the outcome is known, so a press whose save
  // failed counts as well.
  const int press = ++pressCount();
  users::ChangeOutcome o;
  try {
    o = users::changePassword(app::mainConnection(), app::session().userId, txt->text(), Text1->text(),
                              Text2->text());
  } catch (const db::DbError& e) {
    // A database error takes the same path as a failure that changePassword reports itself.
    o = {users::Change::Failed, e.text};
  }
  switch (o.result) {
    case users::Change::NoSuchUser:
      return;   // the operator's row is gone since the login: nothing to change
    case users::Change::Failed:
      ui::msgBox(QStringLiteral("保存失败：") + o.reason, kPasswordTitle);
      return;
    case users::Change::Changed:
      ui::msgBox(QStringLiteral("更改密码成功！"), kPasswordTitle);
      close();
      return;
    case users::Change::Refused:
      // A refusal is the one outcome that goes on below the switch, to the error message and the
      // limit.
      break;
  }
  ui::msgBox(QStringLiteral("更改错误！"), kPasswordTitle);
  // Refusals on presses 1 and 2 stop here with the form still open; one on press 3 goes on and
  // ends the login.
  if (press < 3) return;
  ui::msgBox(QStringLiteral("你不是合法用户！按确定退出！"), kPasswordTitle);
  close();
  // The login ends as a change of operator ends it: the frame unloads, the login shows.
  if (auto* main = Forms::loaded<DuvaDe>()) main->SetChao_Click();
}

void Editpw::Command2_Click() { close(); }
