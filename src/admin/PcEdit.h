#pragma once
// The host dialog of the host list: host name, description and the default mark. The list passes
// itself, the mode and the row's values; OK hands the values back.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class PcEdit : public Form, public HostEditDialog {
  Q_OBJECT
public:
  PcEdit();
  void openFor(HostEditTarget* caller, HostEditMode mode, const HostEditValues& values) override;

  void Command1_Click();   // 确定
  void Command2_Click();   // 取消

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  edits::Caller<HostEditValues, HostEditMode> caller_;
  HostEditMode mode_ = HostEditMode::Add;
  QLineEdit *Text1, *Text2;
  QCheckBox* Check2;
  QPushButton *Command1, *Command2;
};
