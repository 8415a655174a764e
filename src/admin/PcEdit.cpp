/*
 * Collects a host's name, note and default mark and hands them to whoever opened it, without
 * touching the database itself. openFor() must come before OK is pressed, because it sets the
 * caller and the mode that Command1_Click sends back. Enter in the note box and the OK button end
 * in the same handler.
 */
#include "admin/PcEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/HostList.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "widgets/form/Keys.h"

LORVAN_FORM(PcEdit, Forms::Kind::Dialog)

PcEdit::PcEdit() {
  setWindowTitle(QStringLiteral("　主机设置－添加"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(hosts::maxHostLength);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setMaxLength(hosts::maxNoteLength);
  auto* frame = new QGroupBox(QStringLiteral("默认主机"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  Check2 = new QCheckBox(QStringLiteral("是否为默认登陆主机"), frame);
  Check2->setObjectName(QStringLiteral("Check2"));
  (new QVBoxLayout(frame))->addWidget(Check2);
  Command1 = new QPushButton(QStringLiteral("确定"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2 = new QPushButton(QStringLiteral("取消"), this);
  Command2->setObjectName(QStringLiteral("Command2"));

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("主机名:"), Text1);
  fields->addRow(QStringLiteral("说明:"), Text2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  resize(px(5200), px(2600));

  connect(Command1, &QPushButton::clicked, this, &PcEdit::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &PcEdit::Command2_Click);
  // The two boxes take Enter themselves; anywhere else it confirms.
  Text1->installEventFilter(this);
  Text2->installEventFilter(this);
}

void PcEdit::openFor(HostEditTarget* caller, HostEditMode mode, const HostEditValues& values) {
  caller_.set(caller, this);
  // Handed back unchanged on OK, so that the caller can tell a new host from a changed one.
  mode_ = mode;
  // Title and fields are set on each call, so nothing from an earlier opening shows.
  setWindowTitle(mode == HostEditMode::Add ? QStringLiteral("　主机设置－添加") : QStringLiteral("　主机设置－修改"));
  Text1->setText(values.host);
  Text2->setText(values.note);
  Check2->setChecked(values.isDefault);
  Text1->setFocus();
}

// Enter in the name box moves on to the note. In the note box it goes back to the name while that
// is blank, and otherwise presses OK; a name of three spaces counts as blank because it is
// trimmed.
bool PcEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == Text1 || watched == Text2)) {
    if (keys::plainEnter(static_cast<QKeyEvent*>(event))) {
      if (watched == Text1)
        Text2->setFocus();
      else if (Text1->text().trimmed().isEmpty())
        Text1->setFocus();
      else
        Command1->click();   // as 确定 is pressed
      // Swallowed here, so that the same key press does not also reach the box or a default
      // button.
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

void PcEdit::Command1_Click() {
  // A save that failed keeps the dialog open with what was typed.
  if (caller_.store(mode_, {Text1->text(), Text2->text(), Check2->isChecked()})) close();
}

void PcEdit::Command2_Click() { close(); }
