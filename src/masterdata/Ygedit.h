#pragma once
// The employee dialog of the employee list, in add mode (stays open for the next employee) and
// modify mode.
#include <QHash>

#include "masterdata/Employees.h"
#include "widgets/form/Form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class Ygedit : public Form {
  Q_OBJECT
public:
  Ygedit();
  void Form_Load() override;

  void setAddMode();
  void setEditMode(qlonglong id, const employees::Values& stored);
  qlonglong editingId() const { return editingId_; }
  // The row as the dialog shows it; with `blanks` each empty optional text becomes one blank
  // (on the screen too), as an add stores it.
  employees::Values values(bool blanks);

  void Command1_Click();   // OK of the add mode
  void Command2_Click();   // cancel
  void Command3_Click();   // OK of the modify mode

private:
  bool wageIsNumber();
  QString text(const QString& box) const;
  void setText(const QString& box, const QString& value);
  qlonglong editingId_ = -1;
  QHash<QString, QLineEdit*> lines_;
  QComboBox *Combo1, *Combo2, *Combo3;
  QDateEdit *DTPicker1, *DTPicker2;
  QRadioButton *Option1, *Option2;
  QCheckBox *Check1, *Check2;
  QPlainTextEdit* Text15;
  QPushButton *Command1, *Command2, *Command3;
};
