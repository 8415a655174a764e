#pragma once
// What the other-wage dialog asks of its list: the employees of a department to choose from, and
// the writing of the row it holds.
#include <QStringList>
#include <optional>

#include "core/Protocols.h"

namespace payroll {
struct OtherWage;
}

class OtherWageEntry {
public:
  virtual ~OtherWageEntry() = default;
  // The employees in service of a department ("所有部门": of every one); nullopt after a told failure.
  virtual std::optional<QStringList> Gxinmin1(const QString& department) = 0;
  // Writes the row. False when it failed and the dialog keeps what it holds (the user has been
  // told); an amount refused before the first refresh is told too, but the dialog goes on.
  virtual bool QTgzAddR(const payroll::OtherWage& row, WageWrite mode) = 0;
};
