#pragma once
// The other-wage amounts (GqitaB): per employee and date one amount per other-wage slot, in the
// column its code names. Columns enter statements only by checked code; the item names caption
// them through the grid's format string.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include "payroll/PayItems.h"
#include "payroll/PayrollNames.h"
#include "payroll/WageBook.h"

namespace payroll {

// The rows dated from `from` to `to`, by department (unless everyDepartment()) and employee (unless
// blank), ordered by date, department, name and ID: ID, 部门, 姓名, 日期, then each item's column.
ListSql otherWageList(const QList<PayItem>& items, const QDate& from, const QDate& to, const QString& department,
                      const QString& employee);
// No row, with the items' columns, for the window's opening: a row added before the first
// refresh is shown with its amounts.
ListSql emptyOtherWageList(const QList<PayItem>& items);
// The list grid's format string for the items.
QString otherWageFormat(const QList<PayItem>& items);
// The items' amount columns (A1…A13), in the list's order.
QStringList otherWageColumns(const QList<PayItem>& items);

struct OtherWage {
  QString department, employee;
  QDate date;
  QMap<int, QString> amounts;   // box (1…13) → the amount as typed; a box not given is left as stored
};
// Each in one transaction; amounts are stored rounded to cents. `stored` gets the row as written,
// with the list's columns for `shown`, read inside the same transaction.
Written addOtherWage(db::Connection& c, const OtherWage& row, const QList<PayItem>& shown, QVariantList& stored);
Written changeOtherWage(db::Connection& c, qlonglong id, const OtherWage& row, const QList<PayItem>& shown,
                        QVariantList& stored);
QString removeOtherWage(db::Connection& c, qlonglong id);   // empty, or the reason

}  // namespace payroll
