/*
 * Takes a job type name, typed or picked from the finished goods, and passes it to the list window
 * that opened the dialog. The picker opened by Command5_Click answers through Addg, which just
 * fills the box; storing waits for a confirm button such as Command3_Click.
 */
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
  Command5 = commandButton(this, "Command5", QStringLiteral(".."), &JJgzEdit::Command5_Click);
  Command5->setFixedWidth(28);
  QHBoxLayout* buttons = makeButtons();
  auto* label = new QLabel(QStringLiteral("工种名称"), this);
  label->setObjectName(QStringLiteral("Label1"));
  auto* name = new QHBoxLayout;
  name->addWidget(label);
  name->addWidget(Text2, 1);
  name->addWidget(Command5);
  auto* page = new QVBoxLayout(this);
  page->addLayout(name);
  page->addLayout(buttons);
  setWindowTitle(QStringLiteral("工种"));
  // The add buttons are the starting state; openFor sets the mode actually wanted.
  showButtonsOf(Mode::Add);
  Text2->setFocus();
}

void JJgzEdit::openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) {
  openAs(list, mode, payroll::jobKindText(entry.kind), {QStringLiteral(" 添加"), QStringLiteral(" 修改"), QStringLiteral(" 查找")});
  Text2->setFocus();
  Text2->setText(entry.name);
}

PayrollEntry JJgzEdit::entry() const { return {Text2->text(), {}, {}}; }

// A name of spaces alone counts as missing.
bool JJgzEdit::complete() {
  if (!Text2->text().trimmed().isEmpty()) return true;
  ui::msgBox(QStringLiteral("请输入完整!"), QStringLiteral("提示"));
  return false;
}

void JJgzEdit::Command3_Click() {
  if (!complete()) return;
  // Emptied for the next name after an add or a refused duplicate; a failed save keeps it.
  if (list_.store(Mode::Add, entry())) Text2->clear();
  // The cursor returns to the name after a stored and after a failed add alike, ready for the next
  // name or a correction.
  Text2->setFocus();
}

void JJgzEdit::Command5_Click() { openGoodsPicker(this, PickerGoods::FinishedGoods); }

void JJgzEdit::Tuigzedit() { Forms::unload<JJgzEdit>(); }

// The goods code replaces whatever was typed, without its outer spaces; the name of the goods is
// not used.
void JJgzEdit::Addg(const PickedGoods& goods) { Text2->setText(goods.code.trimmed()); }
