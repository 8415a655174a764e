#pragma once
// The other-wage dialog (其它工资编辑): department, employee, date and one amount box per item of
// the list's last refresh. A box that does not hold a number is emptied with a notice; an
// incomplete row is refused in the notice panel; the list writes the row.
#include <QPointer>
#include <optional>

#include "payroll/DialogParts.h"
#include "payroll/OtherWageEntry.h"
#include "widgets/form/Form.h"

class QComboBox;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class NoticePanel;

class JQtedit : public Form {
  Q_OBJECT
public:
  JQtedit();
  void Form_Load() override;

  // Opens for `list` to add rows (Append) or change its current row (Overwrite, the values' row
  // shown), with the values' departments to choose from and their items' boxes (ShowItemBoxes).
  void openFor(OtherWageEntry* list, WageWrite mode, const OtherWageValues& values);
  NoticePanel* notice() const { return Frame1; }

  void Combo1_Click();
  void A_Change(int index);
  void Command1_Click();   // 增  加
  void Command2_Click();   // 确  定 (add)
  void Command4_Click();   // 确  定 (change)
  void Command5_Click();   // 取  消

private:
  void ShowItemBoxes(const QList<payroll::PayItem>& items);
  void showRow(const payroll::OtherWage& row);   // the row being changed, in the boxes
  bool save(WageWrite mode);
  OtherWageEntry* list() const;
  QPointer<QWidget> list_;
  std::optional<QString> employeesOf_;   // the department whose employees Combo2 lists
  QComboBox *Combo1, *Combo2;
  DateBox* DTPicker1;
  QList<QLineEdit*> A;        // index = box number; 0 unused
  QList<QLabel*> Label1;
  payroll::LineButtons buttons_;   // Command1, 2, 4 and 5
  NoticePanel* Frame1;
};
