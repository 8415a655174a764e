/*
 * Asks for a process name, either to add processes one after another or to rename one. openFor
 * sets the caller, the mode and the starting text. Both confirm buttons check the entry first and
 * then pass it to the caller's store; adding keeps the dialog open for the next name, renaming
 * closes it.
 */
#include "masterdata/GonxuEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/Processes.h"
#include "platform/Dialogs.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(GonxuEdit, Forms::Kind::Dialog)

GonxuEdit::GonxuEdit() {
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  auto makeButton = [&](const char* name, const QString& caption, void (GonxuEdit::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  Command1 = makeButton("Command1", QStringLiteral("确定"), &GonxuEdit::Command1_Click);
  Command3 = makeButton("Command3", QStringLiteral("确定"), &GonxuEdit::Command3_Click);
  QPushButton* cancel = makeButton("Command2", QStringLiteral("取消"), &GonxuEdit::Command2_Click);
  // The mode is read when Enter is pressed, not when the dialog is built, so Enter matches the
  // button on show.
  connect(Text2, &QLineEdit::returnPressed, this, [this] { (rename_ ? Command3 : Command1)->click(); });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("工序名称:"), this));
  row->addWidget(Text2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command3);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  // Puts the dialog in add mode without a caller. It needs the text box and both confirm buttons,
  // so it comes last.
  openFor(nullptr, ProcessEditMode::Add, {});
}

void GonxuEdit::openFor(ProcessEditTarget* caller, ProcessEditMode mode, const NameEntry& entry) {
  caller_.set(caller, this);
  rename_ = mode == ProcessEditMode::Rename;
  setWindowTitle(rename_ ? QStringLiteral("修改工序名称") : QStringLiteral("添加工序"));
  Command1->setVisible(!rename_);
  Command3->setVisible(rename_);
  Text2->setText(entry.name);
  Text2->setFocus();
}

bool GonxuEdit::entryAccepted() {
  if (processes::isAcceptableEntry(Text2->text())) return true;
  ui::msgBox(QStringLiteral("请添写完整或工序名称不要为数字!"), QStringLiteral("添加失败"));
  Text2->setFocus();
  return false;
}

void GonxuEdit::Command1_Click() {
  if (!entryAccepted()) return;
  // Emptied also after a refused name: the dialog waits for the next one. A failed save keeps it.
  if (!caller_ || caller_.store(ProcessEditMode::Add, {Text2->text()})) Text2->clear();
  Text2->setFocus();
}

void GonxuEdit::Command3_Click() {
  if (!entryAccepted()) return;
  if (caller_ && !caller_.store(ProcessEditMode::Rename, {Text2->text()})) return;   // failed: stays open as typed
  Forms::unload<GonxuEdit>();
}

// Drops the typed text without calling store.
void GonxuEdit::Command2_Click() { Forms::unload<GonxuEdit>(); }
