#pragma once
// The operation dialog of JJgx: operation name, job type and rate, in one of three modes. It
// offers the job types of the list's kind and the production processes.
#include "payroll/PayrollEdits.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class JJgxEdit : public Form, public PayrollEntryDialog {
  Q_OBJECT
public:
  using Mode = PayrollEntryMode;

  JJgxEdit();
  // Opens in `mode` for `list` of the entry's kind; modify mode shows the entry with only the
  // rate open.
  void openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) override;
  Mode mode() const { return mode_; }
  void Tuigzedit();

  void Command3_Click();   // 确定 (add)
  void Command1_Click();   // 确定 (modify)
  void Command4_Click();   // 查找
  void Command2_Click();   // 取消

private:
  bool complete();
  PayrollEntry entry() const;
  Mode mode_ = Mode::Add;
  edits::Caller<PayrollEntry, PayrollEntryMode> list_;
  QComboBox *Combo2, *Combo1;
  QLineEdit* Text2;
  QLabel* rateLabel_;
  QPushButton *Command3, *Command1, *Command4, *Command2;
};
