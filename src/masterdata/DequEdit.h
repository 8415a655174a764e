#pragma once
// The region-name dialog of the region tree, in one of three modes (new top-level region, new
// sub-region, rename); the main window waits while it is open.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QLineEdit;
class QGroupBox;
class QPushButton;

class DequEdit : public Form, public TreeEditDialog {
  Q_OBJECT
public:
  DequEdit();
  void openFor(TreeEditTarget* caller, TreeEditMode mode, const TreeEntry& entry) override;

  void Command3_Click();   // OK: new top-level region
  void Command1_Click();   // OK: new sub-region
  void Command4_Click();   // OK: rename
  void Command2_Click();   // cancel

private:
  void confirm(TreeEditMode mode);
  edits::Caller<TreeEntry, TreeEditMode> caller_;
  QString chosen_;
  QLineEdit* Text1;
  QGroupBox* Frame1;
  QPushButton *Command1, *Command2, *Command3, *Command4;
};
