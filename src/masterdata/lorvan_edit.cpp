/*
 * Collects a warehouse's name, location and scrap mark and hands them to the list that opened it.
 * openFor sets the caller, the mode and each field, so nothing typed in an earlier use remains.
 * Command1_Click passes the values to the caller's store, whose answer decides whether the dialog
 * closes.
 */
#include "masterdata/lorvan_edit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/Warehouses.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(lorvan_edit, Forms::Kind::Dialog)

lorvan_edit::lorvan_edit() {
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(warehouses::MaxNameLength);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  auto* frame = new QGroupBox(QStringLiteral("仓库类型"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  Check2 = new QCheckBox(QStringLiteral("是否为废品仓"), frame);
  Check2->setObjectName(QStringLiteral("Check2"));
  (new QVBoxLayout(frame))->addWidget(Check2);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  connect(ok, &QPushButton::clicked, this, &lorvan_edit::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &lorvan_edit::Command2_Click);
  // Enter in the name moves on to the location and stores nothing yet.
  connect(Text1, &QLineEdit::returnPressed, Text2, [this] { Text2->setFocus(); });
  // Enter in the location works as OK once there is a name; with a blank name it goes back to the
  // name box.
  connect(Text2, &QLineEdit::returnPressed, this, [this] {
    if (Text1->text().trimmed().isEmpty())
      Text1->setFocus();
    else
      Command1_Click();
  });
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("仓库名:"), Text1);
  fields->addRow(QStringLiteral("位　置:"), Text2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(frame);
  layout->addLayout(buttons);
}

void lorvan_edit::openFor(warehouses::EditTarget* caller, warehouses::EditMode mode, const warehouses::EditValues& values) {
  list_.set(caller, this);
  mode_ = mode;
  setWindowTitle(mode == warehouses::EditMode::Add ? QStringLiteral("　仓库编辑－添加") : QStringLiteral("　仓库编辑－修改"));
  Text1->setText(values.name);
  Text2->setText(values.location);
  Check2->setChecked(values.scrap);
  Text1->setFocus();
}

// The texts go over as typed, with the blanks around them. With list_ unset the condition ends
// before store is called, and the dialog just closes.
void lorvan_edit::Command1_Click() {
  // Closes after a stored or a refused entry; a failed save keeps what was typed for another try.
  // Without its list there is nothing to store into.
  if (list_ && !list_.store(mode_, {Text1->text(), Text2->text(), Check2->isChecked()})) return;
  Forms::unload<lorvan_edit>();
}

void lorvan_edit::Command2_Click() { Forms::unload<lorvan_edit>(); }
