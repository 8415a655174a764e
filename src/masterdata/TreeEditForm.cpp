/*
 * Turns the four command buttons of a name-tree window into dialog openings or a deletion, and
 * passes the dialog's answer on to the procedure for its mode. Derived forms supply the tree, the
 * dialog and the procedures that store.
 */
#include "masterdata/TreeEditForm.h"

#include <QBoxLayout>
#include <QPushButton>

#include "platform/Question.h"

TreeEditForm::TreeEditForm(bool needsChoice) : needsChoice_(needsChoice) {}

bool TreeEditForm::store(TreeEditMode mode, const TreeEntry& entry) {
  switch (mode) {
    case TreeEditMode::Top:
      return add1(entry);
    case TreeEditMode::Child:
      return add2(entry);
    case TreeEditMode::Rename:
      return Edit1(entry);
  }
  // Reached only by a value outside the three modes; it counts as not stored.
  return false;
}

QPushButton* TreeEditForm::addCommand(QBoxLayout* into, const char* name, const QString& caption,
                                      void (TreeEditForm::*handler)()) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QString::fromLatin1(name));
  connect(button, &QPushButton::clicked, this, handler);
  into->addWidget(button);
  return button;
}

bool TreeEditForm::confirmDelete() const {
  return ui::msgBox(QStringLiteral("您真的要删除[") + chosenName() + QStringLiteral("]吗？"), QStringLiteral("删除"),
                    ui::Buttons::YesNo, ui::Answer::No) == ui::Answer::Yes;
}

void TreeEditForm::openDialog(TreeEditMode mode) {
  // Read before the dialog is shown. The entry carries the name to edit, which is filled only for
  // a rename, and then the chosen node.
  const QString chosen = chosenName();
  if (TreeEditDialog* dialog = showDialog())
    dialog->openFor(this, mode, {mode == TreeEditMode::Rename ? chosen : QString(), chosen});
}

void TreeEditForm::Command1_Click() { openDialog(TreeEditMode::Top); }

void TreeEditForm::Command2_Click() {
  if (needsChoice_ && chosenName().isEmpty()) return;
  openDialog(TreeEditMode::Child);
}

// No question is asked here; a del() that wants one has to call confirmDelete itself.
void TreeEditForm::Command3_Click() {
  if (needsChoice_ && chosenName().isEmpty()) return;
  del();
}

void TreeEditForm::Command4_Click() {
  if (needsChoice_ && chosenName().isEmpty()) return;
  openDialog(TreeEditMode::Rename);
}
