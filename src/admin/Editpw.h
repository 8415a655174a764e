#pragma once
// The operator changes his own password. The presses of "确　定" are counted over the whole run of
// the program; from the third on, a failed press ends this login through the frame's change of
// operator. Every press needs module 49.
#include "widgets/form/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Editpw : public Form {
  Q_OBJECT
public:
  Editpw();
  void Form_Load() override;

  void Command1_Click();   // 确　定
  void Command2_Click();   // 取　消

  // Presses of "确　定" since the program started (a test starts a new run with 0).
  static int& pressCount();

private:
  QLabel* Label1;
  QLineEdit *txt, *Text1, *Text2;
  QPushButton *Command1, *Command2;
};
