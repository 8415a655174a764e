#pragma once
// The one-field dialog of the category tree; the mode it is opened in decides which OK shows.
#include "masterdata/NameEdits.h"
#include "widgets/form/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class HPlbEd : public Form, public TreeEditDialog {
  Q_OBJECT
public:
  HPlbEd();
  void openFor(TreeEditTarget* caller, TreeEditMode mode, const TreeEntry& entry) override;

  void Command1_Click();   // 确 定: add a subcategory
  void Command3_Click();   // 确 定: add a top category
  void Command4_Click();   // 确 定: rename
  void Command2_Click();   // 取 消

private:
  bool takeText();
  void confirm(TreeEditMode mode);
  edits::Caller<TreeEntry, TreeEditMode> caller_;
  QString chosen_;
  QGroupBox* Frame1;
  QLineEdit* Text1;
  QPushButton* Command1;
  QPushButton* Command3;
  QPushButton* Command4;
};
