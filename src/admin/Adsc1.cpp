/*
 * Collects the name and password of a new user, or a new name for an existing one, and hands them
 * to whoever opened it. The constructor builds both sets of boxes hidden, and openFor shows the
 * one that fits the mode. The OK buttons pass the typed values to the stored caller, and the
 * dialog closes only if that caller accepts them. It touches no database itself.
 */
#include "admin/Adsc1.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Adsc1, Forms::Kind::Dialog)

namespace {
// A maxLength of 0 leaves the default limit of QLineEdit in place.
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}
}  // namespace

Adsc1::Adsc1() {
  setWindowTitle(QStringLiteral("新增操作员"));
  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Text4 = box(Frame2, "Text4", 0);
  Text3 = box(Frame2, "Text3", 30);
  Text3->setEchoMode(QLineEdit::Password);
  Text3->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // shows "*"
  auto* add = new QFormLayout(Frame2);
  add->addRow(QStringLiteral("操作员："), Text4);
  add->addRow(QStringLiteral("密码："), Text3);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Text1 = box(Frame1, "Text1", 0);   // shows the stored name whole
  Text1->setReadOnly(true);
  Text2 = box(Frame1, "Text2", 30);
  auto* rename = new QFormLayout(Frame1);
  rename->addRow(QStringLiteral("原用户名："), Text1);
  rename->addRow(QStringLiteral("新用户名："), Text2);

  // Two OK buttons with the same caption, one per mode; openFor shows one and hides the other, so
  // neither handler has to ask for the mode.
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command3 = new QPushButton(QStringLiteral("确定"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command3);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame2);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  Frame1->hide();
  Frame2->hide();
  Command3->hide();

  connect(Command1, &QPushButton::clicked, this, &Adsc1::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Adsc1::Command3_Click);
  connect(Command2, &QPushButton::clicked, this, &Adsc1::Command2_Click);
  resize(px(4500), px(2200));
}

// Has to run before either OK button is used, since it sets the caller and the user. It rewrites
// all four boxes, so a name or password from an earlier opening does not stay behind.
void Adsc1::openFor(UserEditTarget* caller, UserEditMode mode, const UserEditValues& values) {
  caller_.set(caller, this);
  // Kept for Command3_Click, which returns the user with his ID; the old name in Text1 is for
  // display only.
  user_ = values.user;
  const bool adding = mode == UserEditMode::Add;
  setWindowTitle(adding ? QStringLiteral("新增操作员") : QStringLiteral("更改用户名"));
  Frame2->setVisible(adding);
  Frame1->setVisible(!adding);
  Command1->setVisible(adding);
  Command3->setVisible(!adding);
  Text4->setText(adding ? values.name : QString());
  Text3->setText(adding ? values.password : QString());
  Text1->setText(values.user.name);
  Text2->setText(adding ? QString() : values.name);
  (adding ? Text4 : Text2)->setFocus();
}

void Adsc1::Command1_Click() {
  // A refused or failed add keeps the dialog open with what was typed.
  if (caller_.store(UserEditMode::Add, {{}, Text4->text(), Text3->text()})) close();
}

void Adsc1::Command3_Click() {
  // The ID in user_ tells the caller whom to rename. The password is left empty, and a refusal
  // keeps the dialog open.
  if (caller_.store(UserEditMode::Rename, {user_, Text2->text(), {}})) close();
}

void Adsc1::Command2_Click() { close(); }
