#pragma once
// The region-name dialog of the region tree, in one of three modes (new top-level region, new
// sub-region, rename); the main window waits while it is open.
#include "widgets/form/Form.h"

class QLineEdit;
class QGroupBox;
class QPushButton;

class DequEdit : public Form {
  Q_OBJECT
public:
  enum class Mode { Top, Child, Rename };
  DequEdit();
  void setMode(Mode mode, const QString& selectedName);

  void Command3_Click();   // OK: new top-level region
  void Command1_Click();   // OK: new sub-region
  void Command4_Click();   // OK: rename
  void Command2_Click();   // cancel

private:
  bool takeName();
  QLineEdit* Text1;
  QGroupBox* Frame1;
  QPushButton *Command1, *Command2, *Command3, *Command4;
};
