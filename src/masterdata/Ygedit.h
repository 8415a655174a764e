#pragma once
// The employee dialog of the employee list, in add mode (stays open for the next employee) and
// modify mode.
#include <QHash>

#include "masterdata/Employees.h"
#include "masterdata/ListEdits.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class DateBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class Ygedit : public Form, public lists::EditDialog<employees::Values> {
  Q_OBJECT
public:
  Ygedit();
  void Form_Load() override;

  // Add mode, or modify mode for the row `values.id`; the list hears of each employee stored.
  void openFor(lists::EditTarget<employees::Values>* caller, lists::EditMode mode,
               const lists::EditValues<employees::Values>& values) override;

  void Command1_Click();   // OK of the add mode
  void Command2_Click();   // cancel
  void Command3_Click();   // OK of the modify mode

private:
  void setAddMode();
  void setEditMode(qlonglong id, const employees::Values& stored);
  // The row as the dialog shows it; with `blanks` each empty optional text becomes one blank
  // (on the screen too), as an add stores it.
  employees::Values values(bool blanks);
  bool wageIsNumber();
  QString text(const QString& box) const;
  void setText(const QString& box, const QString& value);
  lists::EditCaller<employees::Values> list_;
  qlonglong editingId_ = -1;
  QHash<QString, QLineEdit*> lines_;
  QComboBox *Combo1, *Combo2, *Combo3;
  DateBox *DTPicker1, *DTPicker2;
  QRadioButton *Option1, *Option2;
  QCheckBox *Check1, *Check2;
  QPlainTextEdit* Text15;
  QPushButton *Command1, *Command2, *Command3;
};
