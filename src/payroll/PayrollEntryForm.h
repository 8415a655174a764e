#pragma once
// The name dialogs of the job-type and operation lists (JJgzEdit, JJgxEdit): three modes, each with
// its own button (Command3 确定 to add, Command1 确定 to modify, Command4 查找) beside Command2 取消.
// Modify and find hand the entry to the list and close; adding is each dialog's own.
#include <array>

#include "payroll/PayrollEdits.h"
#include "widgets/form/Form.h"

class QHBoxLayout;
class QPushButton;

class PayrollEntryForm : public Form, public PayrollEntryDialog {
public:
  using Mode = PayrollEntryMode;

  Mode mode() const { return mode_; }
  virtual void Tuigzedit() = 0;   // closes the dialog

  virtual void Command3_Click() = 0;   // 确定 (add)
  void Command1_Click();   // 确定 (modify): a failed store keeps the dialog open
  void Command4_Click();   // 查找
  void Command2_Click();   // 取消

protected:
  // The four buttons, made here (so in the dialog's own tab order) and laid out right-aligned.
  QHBoxLayout* makeButtons();
  void showButtonsOf(Mode mode);   // the mode's own button, and remembers the mode
  // Opens for `list` in `mode`, titled `kind` and the mode's suffix (add, modify, find).
  void openAs(PayrollEntryTarget* list, Mode mode, const QString& kind, const std::array<QString, 3>& suffixes);
  virtual bool complete() = 0;     // tells the user what is missing
  virtual PayrollEntry entry() const = 0;

  edits::Caller<PayrollEntry, PayrollEntryMode> list_;
  QPushButton *Command3 = nullptr, *Command1 = nullptr, *Command4 = nullptr, *Command2 = nullptr;

private:
  Mode mode_ = Mode::Add;
};
