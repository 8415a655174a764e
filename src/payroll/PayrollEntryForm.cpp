/*
 * Builds the dialog's buttons, shows the one that fits the mode a list opened it in, and passes
 * the typed entry back to that list. openAs binds the list and sets the mode; modify and find then
 * store the entry under their own mode and close through Tuigzedit.
 */
#include "payroll/PayrollEntryForm.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/form/CommandButton.h"

QHBoxLayout* PayrollEntryForm::makeButtons() {
  // Through the virtual handler, so the dialog's own add runs.
  Command3 = commandButton<PayrollEntryForm>(this, "Command3", QStringLiteral("确定"), &PayrollEntryForm::Command3_Click);
  Command1 = commandButton<PayrollEntryForm>(this, "Command1", QStringLiteral("确定"), &PayrollEntryForm::Command1_Click);
  Command4 = commandButton<PayrollEntryForm>(this, "Command4", QStringLiteral("查找"), &PayrollEntryForm::Command4_Click);
  Command2 = commandButton<PayrollEntryForm>(this, "Command2", QStringLiteral("取消"), &PayrollEntryForm::Command2_Click);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Command3, Command1, Command4, Command2}) buttons->addWidget(b);
  return buttons;
}

// Needs makeButtons to have run, since the button pointers are null until then.
void PayrollEntryForm::showButtonsOf(Mode mode) {
  mode_ = mode;
  Command3->setVisible(mode == Mode::Add);
  Command1->setVisible(mode == Mode::Modify);
  Command4->setVisible(mode == Mode::Find);
}

void PayrollEntryForm::openAs(PayrollEntryTarget* list, Mode mode, const QString& kind,
                              const std::array<QString, 3>& suffixes) {
  list_.set(list, this);
  // The mode's numeric value is the index, so the suffixes must follow the enum's order: Modify
  // takes suffixes[1].
  setWindowTitle(kind + suffixes[std::size_t(mode)]);
  showButtonsOf(mode);
}

void PayrollEntryForm::Command1_Click() {
  if (!complete()) return;
  // With no list bound, the short circuit skips the store and the dialog simply closes.
  if (list_ && !list_.store(Mode::Modify, entry())) return;
  Tuigzedit();
}

void PayrollEntryForm::Command4_Click() {
  list_.store(Mode::Find, entry());
  Tuigzedit();
}

void PayrollEntryForm::Command2_Click() { Tuigzedit(); }
