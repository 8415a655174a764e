#pragma once
// The log search: operator, object, action, number and a date range, handed to the log list.
#include "admin/AdminProtocols.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class DateBox;
class QGroupBox;
class QLineEdit;

class RziSea : public Form, public LogSearchDialog {
  Q_OBJECT
public:
  RziSea();
  void Form_Load() override;
  void openFor(LogSearchTarget* caller, const QStringList& users) override;

  void Check3_Click();
  void Combo3_Click();
  void Command1_Click();   // "查找"
  void Command2_Click();   // "关闭"

private:
  LogSearchTarget* caller_ = nullptr;
  QComboBox* Combo1;
  QComboBox* Combo2;
  QComboBox* Combo3;
  QLineEdit* Text3;
  QCheckBox* Check3;
  QGroupBox* Frame1;
  DateBox* DTPicker1;
  DateBox* DTPicker2;
};
