#pragma once
// The user dialog of the user administration: a new user's name and password, or a user's new
// name. The opener passes itself, the mode and the chosen user; OK hands the values back.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class Adsc1 : public Form, public UserEditDialog {
  Q_OBJECT
public:
  Adsc1();
  void openFor(UserEditTarget* caller, UserEditMode mode, const UserEditValues& values) override;

  void Command1_Click();   // 确定: add
  void Command3_Click();   // 确定: rename
  void Command2_Click();   // 取消

private:
  edits::Caller<UserEditValues, UserEditMode> caller_;
  ChosenUser user_;
  QGroupBox *Frame1, *Frame2;
  QLineEdit *Text1, *Text2, *Text3, *Text4;
  QPushButton *Command1, *Command2, *Command3;
};
