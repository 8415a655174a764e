#pragma once
// The operation dialog of JJgx: operation name, job type and rate, in one of three modes. It
// offers the job types of the list's kind and the production processes.
#include <QPointer>

#include "core/Protocols.h"
#include "widgets/form/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class JJgxEdit : public Form {
  Q_OBJECT
public:
  enum class Mode { Add, Modify, Find };

  JJgxEdit();
  // Opens in `mode` for `list` of `kind`; modify mode shows `entry` with only the rate open.
  void openFor(PayrollListInterface* list, PayKind kind, Mode mode, const QString& caption,
               const PayrollEntry& entry = {});
  Mode mode() const { return mode_; }
  void Tuigzedit();

  void Command3_Click();   // 确定 (add)
  void Command1_Click();   // 确定 (modify)
  void Command4_Click();   // 查找
  void Command2_Click();   // 取消

private:
  bool complete();
  PayrollEntry entry() const;
  PayrollListInterface* list() const;
  Mode mode_ = Mode::Add;
  QPointer<QWidget> list_;
  QComboBox *Combo2, *Combo1;
  QLineEdit* Text2;
  QLabel* rateLabel_;
  QPushButton *Command3, *Command1, *Command4, *Command2;
};
