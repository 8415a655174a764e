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
// Text compared with trailing blanks ignored.
inline QString rtrimEquals(const QString& column) { return QStringLiteral("rtrim(%1) = rtrim(?)").arg(column); }

}  // namespace db::dialect
