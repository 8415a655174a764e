#pragma once
// The wage lines of one kind as the wage lists read and write them: the lines of a period by
// department and employee, the departments and employees in service to choose from, and the
// append, overwrite and delete of one line, each in one transaction.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/WageLines.h"
#include "payroll/PayrollNames.h"

namespace db {
class Connection;
}

namespace payroll {

// The department entry that stands for every department.
QString allDepartments();
// A department choice that names no one department: allDepartments(), or an empty or unset box
// (a new company types departments into the employee form and defines none to choose from).
bool everyDepartment(const QString& department);

// Narrows `list` (a statement already holding its where) to `department` unless everyDepartment()
// holds for it, and to the person named `employee` in `nameColumn` unless it is blank; both compared
// with trailing blanks ignored.
void narrowToPeople(ListSql& list, const QString& department, const QString& employee,
                    const QString& nameColumn = QStringLiteral("姓名"));
// `select` over the lines dated from `from` to `to` (both included), narrowed to `department` and
// `employee` as narrowToPeople() does; no order.
ListSql periodLines(const QString& select, const QDate& from, const QDate& to, const QString& department,
                    const QString& employee);

// The lines dated from `from` to `to` (both included), of `department` unless it is
// everyDepartment() holds for it, of `employee` unless it is blank; piece work newest first, time work oldest
// first, then by department, employee and ID. The columns are the table's own, in its order.
ListSql wageList(PayKind kind, const QDate& from, const QDate& to, const QString& department, const QString& employee);
// No line, with the table's columns.
ListSql emptyWageList(PayKind kind);

QStringList departmentNames(db::Connection& c);   // throws db::DbError
// The employees in service of `department` (everyDepartment(): of all), in table order.
QStringList employeesInService(db::Connection& c, const QString& department);   // throws db::DbError

// The line as the list shows it once stored: the table's columns in order, ID last.
QVariantList storedRow(const wages::WageLine& line, qlonglong id);

struct Written {
  Outcome outcome = Outcome::Done;
  QString error;
  qlonglong id = 0;   // the line appended
};
Written appendLine(db::Connection& c, PayKind kind, const wages::WageLine& line);
Written overwriteLine(db::Connection& c, PayKind kind, qlonglong id, const wages::WageLine& line);
QString removeLine(db::Connection& c, PayKind kind, qlonglong id);   // empty, or the reason

}  // namespace payroll
