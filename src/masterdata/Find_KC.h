#pragma once
// The goods find dialog: collects the criteria and hands them to the form named by its caption.
#include "widgets/Form.h"

class QComboBox;
class QLineEdit;
class QLabel;

class Find_KC : public Form {
  Q_OBJECT
public:
  Find_KC();
  void Form_Load() override;

  void Command1_Click();   // 执行
  void Command2_Click();   // 取消

private:
  void dispatch();
  QLabel* Label1;
  QComboBox *Combo1, *Combo2, *Combo3;
  QLineEdit *Text1, *Text2;
};
