#pragma once
// The name dialog of the process list: add mode (stays open for the next name) or rename mode.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QLineEdit;
class QPushButton;

class GonxuEdit : public Form, public ProcessEditDialog {
  Q_OBJECT
public:
  GonxuEdit();
  // Add mode: caption "添加工序", Command1 shown; rename mode: "修改工序名称", Command3, the name preset.
  void openFor(ProcessEditTarget* caller, ProcessEditMode mode, const NameEntry& entry) override;

  void Command1_Click();   // 确定 (add)
  void Command3_Click();   // 确定 (rename)
  void Command2_Click();   // 取消

private:
  bool entryAccepted();
  edits::Caller<NameEntry, ProcessEditMode> caller_;
  QLineEdit* Text2;
  QPushButton* Command1;
  QPushButton* Command3;
  bool rename_ = false;
};
