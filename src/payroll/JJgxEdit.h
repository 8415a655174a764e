#pragma once
// The operation dialog of JJgx: operation name, job type and rate, in one of three modes. It
// offers the job types of the list's kind and the production processes.
#include "payroll/PayrollEntryForm.h"

class QComboBox;
class QLabel;
class QLineEdit;

class JJgxEdit : public PayrollEntryForm {
  Q_OBJECT
public:
  JJgxEdit();
  // Opens in `mode` for `list` of the entry's kind; modify mode shows the entry with only the
  // rate open.
  void openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) override;
  void Tuigzedit() override;

  void Command3_Click() override;   // 确定 (add)

private:
  bool complete() override;
  PayrollEntry entry() const override;
  QComboBox *Combo2, *Combo1;
  QLineEdit* Text2;
  QLabel* rateLabel_;
};
