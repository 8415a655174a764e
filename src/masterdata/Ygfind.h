#pragma once
// The find dialog of the employee list: department, category, code, name and up to two
// conditions on the date of joining.
#include "masterdata/Employees.h"
#include "masterdata/ListEdits.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class DateBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Ygfind : public Form {
  Q_OBJECT
public:
  Ygfind();
  // Opened by the list, which gets the fields of 执行; departments and categories are read afresh.
  void openFor(lists::FindTarget<employees::Criteria>* caller);

  void Check1_Click();
  void Option_Click();
  void Command1_Click();   // 执行
  void Command2_Click();   // 取消

private:
  employees::Criteria criteria() const;
  lists::FindCaller<employees::Criteria> list_;
  QComboBox *Combo1, *Combo2, *Combo3, *Combo4;
  QLineEdit *Text1, *Text2;
  QCheckBox* Check1;
  QLabel* dateLabel_;
  DateBox *DTPicker1, *DTPicker2;
  QRadioButton *Option1, *Option2;
};
