#pragma once
// The pay sheet (Gmain, working database): one row per listed employee with the base wage and the
// period's piece-rate, time and other-wage sums, then the total row ("合   计"); read back with
// every pay item by its code or by its formula rebuilt through the grammar (an amount a row lacks
// reads 0; a formula's total is the sum of its cells, in cents). Item names never
// enter SQL: columns go in by checked code and the names caption them through the format string.
// The business database is only read, all sums at one moment; the sheet is written in one
// transaction, so a failed run leaves the previous sheet whole.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "payroll/PayrollNames.h"

namespace payroll {

struct StaffRow {
  QString name, department;   // 员工名称, 部门
  QVariant baseWage;          // 基本工资 as stored (may be empty)
};

// The employees in service of `department` (every one when everyDepartment()), narrowed to
// `employee` unless it is blank; by department then ID when `byDepartment`, else by ID.
// Throws db::DbError.
QList<StaffRow> staffInScope(db::Connection& business, const QString& department, const QString& employee,
                             bool byDepartment);

struct SheetRequest {
  QDate from, to;
  QString department, employee;   // the filters' texts at the moment of the run
  QList<StaffRow> staff;          // the sheet's rows, in order
};

struct SheetRun {
  QString error;          // empty when the sheet was written
  QString format;         // the sheet grid's format string
  QStringList refused;    // items whose stored formula the grammar refuses (their column stays empty)
                          // or divides by zero on a row of the sheet (that row's cell stays empty)
  ListSql sheet;          // reads the sheet from the working database, in row order
  QStringList amounts;    // the sheet's columns of pay items, every one an amount whatever its name
};

SheetRun runSheet(db::Connection& business, db::Connection& work, const SheetRequest& request);

// For tests: runs between the first and the second read of the sums.
void setBetweenSheetReads(std::function<void()> hook);

// The pay slips of a sheet into gmaintemp, in one transaction: per sheet row a caption row (the
// captions, then "签名") and a value row (the row's texts, then "　"). Empty, or the reason.
QString buildSlips(db::Connection& work, const QStringList& captions, const QList<QStringList>& rows,
                   const QString& heading);
// The cell columns of gmaintemp in order: A…T, then C21…C30.
const QStringList& slipCells();

}  // namespace payroll
