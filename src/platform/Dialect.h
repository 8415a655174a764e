#pragma once
// The few SQL spellings that differ between SQLite and PostgreSQL.
#include <QString>

#include "platform/Connection.h"

namespace db::dialect {

// Column type of a database-assigned, rising integer key.
inline QString serialKey(const Connection& c) {
  return c.isSqlite() ? QStringLiteral("integer primary key autoincrement") : QStringLiteral("serial primary key");
}
inline QString numberType(const Connection& c) {
  return c.isSqlite() ? QStringLiteral("real") : QStringLiteral("double precision");
}
inline QString integerType(const Connection&) { return QStringLiteral("integer"); }
inline QString textType(const Connection&) { return QStringLiteral("text"); }
// Locks the rows a select reads until the transaction ends (SQLite already holds the write lock).
inline QString forUpdate(const Connection& c) { return c.isSqlite() ? QString() : QStringLiteral(" for update"); }
// Work that must not interleave across workstations takes one of these locks, held until its
// transaction ends. SQLite runs one write transaction at a time already; PostgreSQL takes an
// advisory lock.
enum class Lock : int {
  StockRows = 1,   // adding or removing goods or warehouses: one FCkuchun row per goods and warehouse
};
inline void lockUntilCommit(Connection& c, Lock lock) {
  if (c.isPostgres()) c.scalar(QStringLiteral("select pg_advisory_xact_lock(cast(? as bigint))"), {int(lock)});
}
// Holds off every other writer of a table (one of ours, never from input) until the transaction
// ends, so a check of its rows and the write that follows cannot interleave across workstations.
inline void lockTable(Connection& c, const QString& table) {
  if (c.isPostgres()) c.execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(table));
}
// Text compared with trailing blanks ignored.
inline QString rtrimEquals(const QString& column) { return QStringLiteral("rtrim(%1) = rtrim(?)").arg(column); }

}  // namespace db::dialect
