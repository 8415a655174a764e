#pragma once
// The wage line dialog of a wage list (JJLLedit for piece work, JsLLedit for time work): one
// line's department, employee, date, job type, operation, rate and quantity, the amount kept at
// rate × quantity. It refuses an incomplete line in its notice panel and hands the line to its
// list, which writes it. Window-modal to the main window and kept on top.
#include <QPointer>
#include <optional>

#include "payroll/DialogParts.h"
#include "payroll/PayrollEdits.h"
#include "widgets/form/Form.h"

class QComboBox;
class DateBox;
class QLineEdit;
class QPushButton;
class NoticePanel;

class WageLineEdit : public Form {
  Q_OBJECT
public:
  explicit WageLineEdit(PayKind kind);
  void Form_Load() override;

  // Opens for `list` to add lines (Append) or to overwrite its current line (Overwrite, with the
  // values' line shown), with the values' departments to choose from.
  void openFor(WageEntryInterface* list, WageWrite mode, const WageLineValues& values);
  PayKind kind() const { return kind_; }
  NoticePanel* notice() const { return Frame1; }

  void Combo1_Click();   // a department chosen
  void Combo3_Click();   // a job type chosen
  void Combo4_Click();   // an operation chosen
  void Command1_Click();   // 增  加
  void Command2_Click();   // 确  定 (add)
  void Command4_Click();   // 确  定 (modify)
  void Command5_Click();   // 取  消

private:
  void numberChanged(QLineEdit* box);
  bool save(WageWrite mode);
  WageEntryInterface* list() const;
  PayKind kind_;
  QPointer<QObject> list_;
  std::optional<QString> employeesOf_;   // the department whose employees Combo2 lists
  QComboBox *Combo1, *Combo2, *Combo3, *Combo4, *Combo5;
  DateBox* DTPicker1;
  QLineEdit *Text1, *Text2, *Text3;
  payroll::LineButtons buttons_;   // Command1, 2, 4 and 5
  NoticePanel* Frame1;
};

// The two registered dialogs.
using JJLLedit = PayKindForm<WageLineEdit, PayKind::Piece>;
using JsLLedit = PayKindForm<WageLineEdit, PayKind::Time>;
