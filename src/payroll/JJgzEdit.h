#pragma once
// The job-type name dialog of JJgz in one of three modes; ".." takes a goods code as the name.
#include "core/Protocols.h"
#include "payroll/PayrollEdits.h"
#include "widgets/form/Form.h"

class QLineEdit;
class QPushButton;

class JJgzEdit : public Form, public PayrollEntryDialog, public GoodsPickerProtocol {
  Q_OBJECT
public:
  using Mode = PayrollEntryMode;

  JJgzEdit();
  // Opens in `mode` for `list` of the entry's kind, the name preset (modify mode).
  void openFor(PayrollEntryTarget* list, Mode mode, const PayrollEntry& entry) override;
  Mode mode() const { return mode_; }
  void Tuigzedit();
  void Addg(const PickedGoods& goods) override;

  void Command3_Click();   // 确定 (add)
  void Command1_Click();   // 确定 (modify)
  void Command4_Click();   // 查找
  void Command5_Click();   // ..
  void Command2_Click();   // 取消

private:
  void showMode(Mode mode);
  bool named();
  PayrollEntry entry() const;
  Mode mode_ = Mode::Add;
  edits::Caller<PayrollEntry, PayrollEntryMode> list_;
  QLineEdit* Text2;
  QPushButton *Command3, *Command1, *Command4, *Command5, *Command2;
};
