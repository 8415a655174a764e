#pragma once
// The job-type name dialog of JJgz in one of three modes; ".." takes a goods code as the name.
#include "core/Protocols.h"
#include "payroll/PayrollEntryForm.h"

class QLineEdit;
class QPushButton;

class JJgzEdit : public PayrollEntryForm, public GoodsPickerProtocol {
  Q_OBJECT
public:
  JJgzEdit();
  // Opens in `mode` for `list` of the entry's kind, the name preset (modify mode).
  void openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) override;
  void Tuigzedit() override;
  void Addg(const PickedGoods& goods) override;

  void Command3_Click() override;   // 确定 (add)
  void Command5_Click();            // ..

private:
  bool complete() override;
  PayrollEntry entry() const override;
  QLineEdit* Text2;
  QPushButton* Command5;
};
