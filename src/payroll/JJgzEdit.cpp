#include "payroll/JJgzEdit.h"
#include "widgets/form/CommandButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"

LORVAN_FORM(JJgzEdit, Forms::Kind::Dialog)

namespace {
constexpr int JobTypePickerCaller = 22;
}

JJgzEdit::JJgzEdit() {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  auto button = [this](const char* name, const QString& caption, void (JJgzEdit::*handler)()) {
    return commandButton(this, name, caption, handler);
  };
  Command5 = button("Command5", QStringLiteral(".."), &JJgzEdit::Command5_Click);
  Command5->setFixedWidth(28);
  Command3 = button("Command3", QStringLiteral("确定"), &JJgzEdit::Command3_Click);
  Command1 = button("Command1", QStringLiteral("确定"), &JJgzEdit::Command1_Click);
  Command4 = button("Command4", QStringLiteral("查找"), &JJgzEdit::Command4_Click);
  Command2 = button("Command2", QStringLiteral("取消"), &JJgzEdit::Command2_Click);
  auto* label = new QLabel(QStringLiteral("工种名称"), this);
  label->setObjectName(QStringLiteral("Label1"));
  auto* name = new QHBoxLayout;
  name->addWidget(label);
  name->addWidget(Text2, 1);
  name->addWidget(Command5);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Command3, Command1, Command4, Command2}) buttons->addWidget(b);
  auto* page = new QVBoxLayout(this);
  page->addLayout(name);
  page->addLayout(buttons);
  confirmOnEnter(this, {Command3, Command1, Command4});
  openFor(nullptr, Mode::Add, QStringLiteral("工种"), {});
}

void JJgzEdit::openFor(PayrollListInterface* list, Mode mode, const QString& caption, const QString& name) {
  list_ = dynamic_cast<QWidget*>(list);
  mode_ = mode;
  setWindowTitle(caption);
  Command3->setVisible(mode == Mode::Add);
  Command1->setVisible(mode == Mode::Modify);
  Command4->setVisible(mode == Mode::Find);
  Text2->setText(name);
  Text2->setFocus();
}

PayrollListInterface* JJgzEdit::list() const { return dynamic_cast<PayrollListInterface*>(list_.data()); }

bool JJgzEdit::named() {
  if (!Text2->text().trimmed().isEmpty()) return true;
  ui::msgBox(QStringLiteral("请输入完整!"), QStringLiteral("提示"));
  return false;
}

void JJgzEdit::Command3_Click() {
  if (!named()) return;
  // Emptied for the next name after an add or a refused duplicate; a failed save keeps it.
  if (PayrollListInterface* l = list(); l && l->AddGz({Text2->text(), {}, {}})) Text2->clear();
  Text2->setFocus();
}

void JJgzEdit::Command1_Click() {
  if (!named()) return;
  if (PayrollListInterface* l = list(); l && !l->EdiTGz({Text2->text(), {}, {}})) return;
  Tuigzedit();
}

void JJgzEdit::Command4_Click() {
  if (PayrollListInterface* l = list()) l->SeaGz({Text2->text(), {}, {}}, !Text2->text().trimmed().isEmpty());
  Tuigzedit();
}

void JJgzEdit::Command5_Click() { openGoodsPicker(this, JobTypePickerCaller); }

void JJgzEdit::Command2_Click() { Tuigzedit(); }

void JJgzEdit::Tuigzedit() { Forms::unload<JJgzEdit>(); }

void JJgzEdit::Addg(const PickedGoods& goods) { Text2->setText(goods.code.trimmed()); }
