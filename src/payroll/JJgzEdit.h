#pragma once
// The job-type name dialog of JJgz in one of three modes; ".." takes a goods code as the name.
#include <QPointer>

#include "core/Protocols.h"
#include "widgets/form/Form.h"

class QLineEdit;
class QPushButton;

class JJgzEdit : public Form, public GoodsPickerProtocol {
  Q_OBJECT
public:
  enum class Mode { Add, Modify, Find };

  JJgzEdit();
  // Opens in `mode` for `list`, under `caption`, the name preset (modify mode).
  void openFor(PayrollListInterface* list, Mode mode, const QString& caption, const QString& name);
  Mode mode() const { return mode_; }
  void Tuigzedit();
  void Addg(const PickedGoods& goods) override;

  void Command3_Click();   // 确定 (add)
  void Command1_Click();   // 确定 (modify)
  void Command4_Click();   // 查找
  void Command5_Click();   // ..
  void Command2_Click();   // 取消

private:
  bool named();
  PayrollListInterface* list() const;
  Mode mode_ = Mode::Add;
  QPointer<QWidget> list_;
  QLineEdit* Text2;
  QPushButton *Command3, *Command1, *Command4, *Command5, *Command2;
};
