#include "core/WageLines.h"

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "db/RowWrite.h"

namespace wages {

namespace {
// A null text would bind as NULL; these columns hold "" when empty.
QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

QVariantList values(const WageLine& l) {
  return {text(l.department), text(l.employee), l.date.toString(QStringLiteral("yyyy/MM/dd")), text(l.jobType),
          text(l.operation), fmt::roundQuantity(l.quantity), fmt::roundQuantity(l.rate), fmt::roundMoney(l.amount)};
}
}  // namespace

const WageTable& tableOf(PayKind kind) {
  static const WageTable piece{QStringLiteral("GjjLL"), QStringLiteral("计件工种"), QStringLiteral("计件工序"),
                               QStringLiteral("计件数量")};
  static const WageTable time{QStringLiteral("GjsLL"), QStringLiteral("计时工种"), QStringLiteral("计时工序"),
                              QStringLiteral("计时数量")};
  return kind == PayKind::Piece ? piece : time;
}

void insertLine(db::Connection& c, PayKind kind, const WageLine& line) {
  const WageTable& t = tableOf(kind);
  c.execute(QStringLiteral("insert into %1 (部门, 姓名, 日期, %2, %3, %4, 工价, 合计金额) values (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(t.table, t.jobType, t.operation, t.quantity),
            values(line));
}

void insertLines(db::Connection& c, PayKind kind, const QList<WageLine>& lines) {
  const WageTable& t = tableOf(kind);
  QList<QVariantList> rows;
  rows.reserve(lines.size());
  for (const WageLine& l : lines) rows << values(l);
  db::insertRows(c, t.table, {QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("日期"), t.jobType, t.operation, t.quantity,
                              QStringLiteral("工价"), QStringLiteral("合计金额")},
                 rows);
}

qlonglong lastLineId(db::Connection& c) { return c.scalar(db::dialect::lastInsertedKey(c)).toLongLong(); }

int updateLine(db::Connection& c, PayKind kind, qlonglong id, const WageLine& line) {
  const WageTable& t = tableOf(kind);
  QVariantList binds = values(line);
  binds << id;
  return c.execute(QStringLiteral("update %1 set 部门 = ?, 姓名 = ?, 日期 = ?, %2 = ?, %3 = ?, %4 = ?, 工价 = ?, 合计金额 = ? "
                                  "where ID = ?")
                       .arg(t.table, t.jobType, t.operation, t.quantity),
                   binds);
}

}  // namespace wages
