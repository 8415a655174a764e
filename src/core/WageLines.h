#pragma once
// Wage lines of piece work (GjjLL) and time work (GjsLL): one row per employee, date, job type
// and operation with its quantity, rate and amount. The payroll lists and the production
// documents write them through the one insert here.
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The two kinds of payroll work.
enum class PayKind { Piece, Time };

namespace wages {

struct WageLine {
  QString department, employee;   // 部门, 姓名
  QDate date;                      // 日期, stored "yyyy/mm/dd"
  QString jobType, operation;      // 计件工种 / 计时工种, 计件工序 / 计时工序
  double quantity = 0, rate = 0, amount = 0;
};

// The table of a kind and its three kind-named columns (the program's own names, never input).
struct WageTable {
  QString table, jobType, operation, quantity;
};
const WageTable& tableOf(PayKind kind);

// Appends one line inside the caller's transaction: texts as given ("" for none), quantity and
// rate rounded to 4 decimals, the amount to cents. Throws db::DbError.
void insertLine(db::Connection& c, PayKind kind, const WageLine& line);
// insertLine for every line, by one statement whatever their number, their IDs rising in the
// list's order. Throws db::DbError.
void insertLines(db::Connection& c, PayKind kind, const QList<WageLine>& lines);
// The ID the database gave the line this connection appended last.
qlonglong lastLineId(db::Connection& c);
// Overwrites the line `id`; returns the rows changed (0: it is gone). Throws db::DbError.
int updateLine(db::Connection& c, PayKind kind, qlonglong id, const WageLine& line);

}  // namespace wages
