#include "payroll/JJgzEdit.h"
#include "widgets/form/CommandButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "payroll/PayrollNames.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Pickers.h"

LORVAN_FORM(JJgzEdit, Forms::Kind::Dialog)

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
  setWindowTitle(QStringLiteral("工种"));
  showMode(Mode::Add);
}

void JJgzEdit::openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) {
  list_.set(list);
  const QString suffix = mode == Mode::Add      ? QStringLiteral(" 添加")
                         : mode == Mode::Modify ? QStringLiteral(" 修改")
                                                : QStringLiteral(" 查找");
  setWindowTitle(payroll::jobKindText(entry.kind) + suffix);
  showMode(mode);
  Text2->setText(entry.name);
}

void JJgzEdit::showMode(Mode mode) {
  mode_ = mode;
  Command3->setVisible(mode == Mode::Add);
  Command1->setVisible(mode == Mode::Modify);
  Command4->setVisible(mode == Mode::Find);
  Text2->setFocus();
}

PayrollEntry JJgzEdit::entry() const { return {Text2->text(), {}, {}}; }

bool JJgzEdit::named() {
  if (!Text2->text().trimmed().isEmpty()) return true;
  ui::msgBox(QStringLiteral("请输入完整!"), QStringLiteral("提示"));
  return false;
}

void JJgzEdit::Command3_Click() {
  if (!named()) return;
  // Emptied for the next name after an add or a refused duplicate; a failed save keeps it.
  if (list_.store(Mode::Add, entry())) Text2->clear();
  Text2->setFocus();
}

void JJgzEdit::Command1_Click() {
  if (!named()) return;
  if (list_ && !list_.store(Mode::Modify, entry())) return;
  Tuigzedit();
}

void JJgzEdit::Command4_Click() {
  list_.store(Mode::Find, entry());
  Tuigzedit();
}

void JJgzEdit::Command5_Click() { openGoodsPicker(this, PickerGoods::FinishedGoods); }

void JJgzEdit::Command2_Click() { Tuigzedit(); }

void JJgzEdit::Tuigzedit() { Forms::unload<JJgzEdit>(); }

void JJgzEdit::Addg(const PickedGoods& goods) { Text2->setText(goods.code.trimmed()); }
