#pragma once
// How the payroll lists and their dialogs meet, on the one list/dialog pattern of
// widgets/form/EditDialog.h: the job-type and operation lists with their name dialogs, and the wage
// lists with their line dialogs. The lists' own procedures keep their names; `store` forwards.
#include <QStringList>
#include <optional>

#include "core/WageLines.h"
#include "widgets/form/EditDialog.h"

// A form of one pay kind: the one class bound to that kind, so that each kind registers as a form
// of its own.
template <class Base, PayKind K>
class PayKindForm : public Base {
public:
  PayKindForm() : Base(K) {}
};

enum class PayrollEntryMode { Add, Modify, Find };

// What the job-type and operation lists hand their dialogs and take back, as typed: the name (a
// job type, or an operation), the operation's job type and its rate, and the list's kind of work.
struct PayrollEntry {
  QString name, jobType, rate;
  PayKind kind = PayKind::Piece;
};

// The job-type and operation lists as their dialogs reach them. Add and Modify answer false when
// nothing could be stored for a database failure (the user has been told and the dialog keeps
// what was entered); a refused duplicate counts as handled. Find lists every row of the kind, or
// those equal to the entry's non-blank texts, and is always handled.
using PayrollEntryTarget = edits::Target<PayrollEntry, PayrollEntryMode>;
using PayrollEntryDialog = edits::Dialog<PayrollEntry, PayrollEntryMode>;

// How a wage line dialog hands its line to its list: as a new line, or over the list's current one.
enum class WageWrite { Append, Overwrite };

// What a wage list hands its line dialog (the departments to choose from, and the line shown when
// overwriting) and takes back (the line).
struct WageLineValues {
  QStringList departments;
  wages::WageLine line;
};

// A wage list as its line dialog reaches it: stores the line, and names the employees to choose.
class WageEntryInterface : public edits::Target<WageLineValues, WageWrite> {
public:
  // The employees in service of a department ("所有部门": of every department), in table order.
  // nullopt when they could not be read (the user has been told).
  virtual std::optional<QStringList> Sxinmin(const QString& department) = 0;
};
