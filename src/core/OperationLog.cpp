#include "core/OperationLog.h"

#include <QSqlQuery>
#include <optional>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "platform/Transaction.h"

namespace {
constexpr int kMaxRows = 10000;
constexpr int kKeptBelowNewest = 9000;
}  // namespace

void WriteLog(db::Connection& c, const QString& operatorName, const QString& object, const QString& action,
              const QString& docNo) {
  if (c.isPostgres()) {
    // Across a network each statement is a round trip: the trim and the row go as one statement,
    // atomic by itself and part of the caller's transaction when there is one. The ID is the
    // server's own sequence, so workstations never collide. The log is counted only when the IDs'
    // span is wider than the limit (the server tests the span first and stops there).
    c.execute(QStringLiteral("with span as (select min(ID) as lo, max(ID) as hi from Rzhi), "
                             "trimmed as (delete from Rzhi where ID < (select hi - ? from span) "
                             "and (select hi - lo from span) >= ? and (select count(*) from Rzhi) > ?) "
                             "insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"),
              {kKeptBelowNewest, kMaxRows, kMaxRows, operatorName, object, action, docNo, Clock::stamp(Clock::now())});
    return;
  }
  // Within a caller's transaction the entry stands or falls with the caller's work, so it needs no
  // savepoint of its own; alone, its trim and its row are written together.
  std::optional<db::Transaction> tx;
  if (c.transactionDepth() == 0) tx.emplace(c);
  // The IDs' span is read from the key alone; only a span wider than the rule's limit can hide more
  // rows than it allows, so the log is counted only then (counting it at every entry reads it whole).
  QSqlQuery span = c.select(QStringLiteral("select min(ID), max(ID) from Rzhi"));
  if (span.next() && span.value(1).toLongLong() - span.value(0).toLongLong() >= kMaxRows &&
      c.scalar(QStringLiteral("select count(*) from Rzhi")).toLongLong() > kMaxRows) {
    const qint64 newest = span.value(1).toLongLong();
    c.execute(QStringLiteral("delete from Rzhi where ID < ?"), {newest - kKeptBelowNewest});
  }
  db::insertRow(c, QStringLiteral("Rzhi"),
                {{QStringLiteral("操作人"), operatorName},
                 {QStringLiteral("对象"), object},
                 {QStringLiteral("属性"), action},
                 {QStringLiteral("单据"), docNo},
                 {QStringLiteral("时间"), Clock::stamp(Clock::now())}});
  if (tx) tx->commit();
}
