/*
 * Stores payroll lines for piece and time work, which share one row layout but differ in table and
 * in three column names. Inserts and updates build their values through the same mapping, so a
 * line is rounded and formatted alike whichever way it is written.
 */
#include "core/WageLines.h"

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "db/RowWrite.h"

namespace wages {

namespace {
// A null text would bind as NULL; these columns hold "" when empty.
QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// The kind's column names come from its fixed table, never from input.
db::Row wageRow(const WageTable& t, const WageLine& l) {
  // Zero-padded year-first text sorts in date order: "2024/03/05" comes before "2024/11/01".
  return {{QStringLiteral("部门"), text(l.department)},
          {QStringLiteral("姓名"), text(l.employee)},
          {QStringLiteral("日期"), l.date.toString(QStringLiteral("yyyy/MM/dd"))},
          {t.jobType, text(l.jobType)},
          {t.operation, text(l.operation)},
          {t.quantity, fmt::roundQuantity(l.quantity)},
          {QStringLiteral("工价"), fmt::roundQuantity(l.rate)},
          {QStringLiteral("合计金额"), fmt::roundMoney(l.amount)}};
}
}  // namespace

// The tables are function-local statics, so the returned reference stays valid after the call.
const WageTable& tableOf(PayKind kind) {
  static const WageTable piece{QStringLiteral("GjjLL"), QStringLiteral("计件工种"), QStringLiteral("计件工序"),
                               QStringLiteral("计件数量")};
  static const WageTable time{QStringLiteral("GjsLL"), QStringLiteral("计时工种"), QStringLiteral("计时工序"),
                              QStringLiteral("计时数量")};
  return kind == PayKind::Piece ? piece : time;
}

void insertLine(db::Connection& c, PayKind kind, const WageLine& line) {
  const WageTable& t = tableOf(kind);
  db::insertRow(c, t.table, wageRow(t, line));
}

void insertLines(db::Connection& c, PayKind kind, const QList<WageLine>& lines) {
  const WageTable& t = tableOf(kind);
  db::RowSet rows;
  rows.reserve(lines.size());
  for (const WageLine& l : lines) rows.add(wageRow(t, l));
  db::insertRows(c, t.table, rows);
}

// Read it before this connection inserts anything else. A result that is not a number comes back
// as 0.
qlonglong lastLineId(db::Connection& c) { return c.scalar(db::dialect::lastInsertedKey(c)).toLongLong(); }

int updateLine(db::Connection& c, PayKind kind, qlonglong id, const WageLine& line) {
  const WageTable& t = tableOf(kind);
  // Every column is overwritten, so a field left at its default replaces the stored value with ""
  // or 0.
  return db::updateRow(c, t.table, id, wageRow(t, line));
}

}  // namespace wages
