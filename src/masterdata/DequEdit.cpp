/*
 * Asks for one region name and hands it back to whoever opened the dialog. Three buttons with the
 * same caption stand for the three modes, and openFor shows the one that fits. A click on it
 * passes its own mode to confirm, which sends the name together with the region chosen at opening
 * and then closes. The dialog does no storing itself.
 */
#include "masterdata/DequEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(DequEdit, Forms::Kind::Dialog)

DequEdit::DequEdit() {
  setWindowTitle(QStringLiteral("增加顶地区"));
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  // The box stops at 40 characters, so a longer name cannot be typed or pasted.
  Text1->setMaxLength(40);
  auto* fl = new QVBoxLayout(Frame1);
  fl->addWidget(Text1);
  Command3 = controls::button(this, QStringLiteral("Command3"), QStringLiteral("确 定"));
  Command1 = controls::button(this, QStringLiteral("Command1"), QStringLiteral("确 定"));
  Command4 = controls::button(this, QStringLiteral("Command4"), QStringLiteral("确 定"));
  Command2 = controls::button(this, QStringLiteral("Command2"), QStringLiteral("取 消"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // A Qt layout gives hidden widgets no room, so all three OK buttons can sit in this row and the
  // visible one still stands next to the cancel button.
  buttons->addWidget(Command3);
  buttons->addWidget(Command1);
  buttons->addWidget(Command4);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame1);
  layout->addLayout(buttons);
  // Without a call to openFor no OK button is visible, and the dialog could only be cancelled.
  Command1->hide();
  Command3->hide();
  Command4->hide();
  connect(Command3, &QPushButton::clicked, this, &DequEdit::Command3_Click);
  connect(Command1, &QPushButton::clicked, this, &DequEdit::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &DequEdit::Command4_Click);
  connect(Command2, &QPushButton::clicked, this, &DequEdit::Command2_Click);
  resize(320, 130);
}

void DequEdit::openFor(TreeEditTarget* caller, TreeEditMode mode, const TreeEntry& entry) {
  caller_.set(caller, this);
  // Kept unchanged until confirm returns it with the name, so the caller learns which region the
  // entry was opened for.
  chosen_ = entry.chosen;
  // All three are set on every opening, so a button shown for an earlier mode cannot stay visible
  // beside the new one.
  Command3->setVisible(mode == TreeEditMode::Top);
  Command1->setVisible(mode == TreeEditMode::Child);
  Command4->setVisible(mode == TreeEditMode::Rename);
  setWindowTitle(mode == TreeEditMode::Top     ? QStringLiteral("增加顶地区")
                 : mode == TreeEditMode::Child ? QStringLiteral("增加分地区")
                                               : QStringLiteral("修改地区"));
  Frame1->setTitle(treeFrameTitle(mode, entry.chosen));
  Text1->setText(entry.name);
  Text1->setFocus();
}

// The mode is not stored by openFor; it follows from which button was clicked, so each handler
// must name the mode under which its button is shown.
void DequEdit::Command3_Click() { confirm(TreeEditMode::Top); }
void DequEdit::Command1_Click() { confirm(TreeEditMode::Child); }
void DequEdit::Command4_Click() { confirm(TreeEditMode::Rename); }

// An empty name keeps the dialog open; anything else closes it, stored or refused.
void DequEdit::confirm(TreeEditMode mode) {
  // The trimmed text is put back into the box, so a name of blanks leaves it visibly empty and the
  // stored name has no blanks at its ends.
  Text1->setText(Text1->text().trimmed());
  if (Text1->text().isEmpty()) return;
  caller_.store(mode, {Text1->text(), chosen_});
  close();
}

// Closes without calling store, so the caller is told nothing.
void DequEdit::Command2_Click() { close(); }
