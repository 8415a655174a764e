#pragma once
// What the other-wage dialog and its list hand each other (the list/dialog pattern of
// widgets/form/EditDialog.h): the list stores the row, and names the employees of a department.
#include <QStringList>
#include <optional>

#include "payroll/OtherWages.h"
#include "payroll/PayrollEdits.h"

// What the list hands the dialog (the departments to choose from, the items whose boxes show, and
// the row shown when changing) and takes back (the row).
struct OtherWageValues {
  QStringList departments;
  QList<payroll::PayItem> items;
  payroll::OtherWage row;
};

class OtherWageEntry : public edits::Target<OtherWageValues, WageWrite> {
public:
  // The employees in service of a department ("所有部门": of every one); nullopt after a told failure.
  virtual std::optional<QStringList> Gxinmin1(const QString& department) = 0;
};
