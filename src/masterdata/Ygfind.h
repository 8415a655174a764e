#pragma once
// The find dialog of the employee list: department, category, code, name and up to two
// conditions on the date of joining.
#include "masterdata/Employees.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class Ygfind : public Form {
  Q_OBJECT
public:
  Ygfind();
  employees::Criteria criteria() const;
  void fillLists();   // departments and categories, read afresh

  void Check1_Click();
  void Option_Click();
  void Command1_Click();   // 执行
  void Command2_Click();   // 取消

private:
  QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
  QLineEdit *Text1, *Text2;
  QCheckBox* Check1;
  QLabel* dateLabel_;
  QDateEdit *DTPicker1, *DTPicker2;
  QRadioButton *Option1, *Option2;
};
