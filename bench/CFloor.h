#pragma once
// The equal-work floors of the report benches, through the databases' C libraries: a statement run
// bare on the working SQLite database, and the rows of a select over the business tables copied
// into a work table, by one insert-select where the business file is attached to the working
// connection, else read through libpq and written by one prepared multi-row insert per batch.
#include <QSqlDriver>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <optional>
#include <utility>
#include <sqlite3.h>

#include "platform/Connection.h"
#include "platform/Dialect.h"

namespace cfloor {

inline sqlite3* sqliteOf(db::Connection& c) { return *static_cast<sqlite3* const*>(c.database().driver()->handle().constData()); }
// A transaction's BEGIN held back for its first statement goes now, before the floor's own.
inline PGconn* pgOf(db::Connection& c) {
  c.sendDeferredBegin();
  return *static_cast<PGconn* const*>(c.database().driver()->handle().constData());
}

[[noreturn]] inline void fail(const char* what, const char* why) {
  std::fprintf(stderr, "floor: %s: %s\n", what, why);
  std::exit(3);
}

// One prepared statement of the working database, run to its end with text values bound in order.
inline void workExec(db::Connection& work, const QString& sql, const QStringList& binds = {}) {
  sqlite3* h = sqliteOf(work);
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr) != SQLITE_OK) fail(text.constData(), sqlite3_errmsg(h));
  for (int i = 0; i < binds.size(); ++i) {
    const QByteArray v = binds[i].toUtf8();
    sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
  }
  if (sqlite3_finalize(st) != SQLITE_OK) fail(text.constData(), sqlite3_errmsg(h));
}

// A statement with '?' marks as libpq numbers its values.
inline QString numberedMarks(const QString& sql) {
  QString out;
  int n = 0;
  for (const QChar ch : sql) out += ch == QLatin1Char('?') ? QStringLiteral("$%1").arg(++n) : QString(ch);
  return out;
}

// One statement of the business database that returns no rows, with text values bound in order.
inline void businessExec(db::Connection& business, const QString& sql, const QStringList& binds = {}) {
  if (business.isSqlite()) {
    workExec(business, sql, binds);
    return;
  }
  QList<QByteArray> values;
  QList<const char*> params;
  for (const QString& b : binds) values << b.toUtf8();
  for (const QByteArray& v : values) params << v.constData();
  PGconn* pg = pgOf(business);
  PGresult* r = PQexecParams(pg, numberedMarks(sql).toUtf8().constData(), int(params.size()), nullptr, params.data(), nullptr,
                             nullptr, 0);
  if (PQresultStatus(r) != PGRES_COMMAND_OK) fail("statement", PQerrorMessage(pg));
  PQclear(r);
}

// The rows of `select` (business tables named bare, '?' for each text value) into `columns` of the
// working database's `table`, whose select names its columns so.
inline void copy(db::Connection& business, db::Connection& work, const QString& table, const QStringList& columns,
                 const QString& select, const QStringList& binds) {
  const QString names = columns.join(QLatin1Char(','));
  if (db::dialect::readsBusiness(work, business)) {
    workExec(work, QStringLiteral("insert into %1 (%2) select %2 from (%3) x").arg(table, names, select), binds);
    return;
  }
  const QString sql = numberedMarks(select);
  QList<QByteArray> values;
  QList<const char*> params;
  for (const QString& b : binds) values << b.toUtf8();
  for (const QByteArray& v : values) params << v.constData();
  PGconn* pg = pgOf(business);
  PGresult* r = PQexecParams(pg, sql.toUtf8().constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) fail("select", PQerrorMessage(pg));
  const int rows = PQntuples(r), width = int(columns.size()), batch = 100;
  sqlite3* h = sqliteOf(work);
  sqlite3_stmt* full = nullptr;
  const auto prepare = [&](int count) {
    QStringList tuples(count, QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'));
    const QByteArray text = QStringLiteral("insert into %1 (%2) values %3").arg(table, names, tuples.join(QLatin1Char(','))).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr) != SQLITE_OK) fail("insert", sqlite3_errmsg(h));
    return st;
  };
  for (int at = 0; at < rows; at += batch) {
    const int count = std::min(batch, rows - at);
    sqlite3_stmt* st = count == batch ? (full ? full : (full = prepare(batch))) : prepare(count);
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < width; ++c) {
        const int k = i * width + c + 1;
        if (PQgetisnull(r, at + i, c)) sqlite3_bind_null(st, k);
        else sqlite3_bind_text(st, k, PQgetvalue(r, at + i, c), PQgetlength(r, at + i, c), SQLITE_STATIC);
      }
    if (sqlite3_step(st) != SQLITE_DONE) fail("insert", sqlite3_errmsg(h));
    sqlite3_reset(st);
    if (st != full) sqlite3_finalize(st);
  }
  sqlite3_finalize(full);
  PQclear(r);
}

// The current row of a read through the C library.
struct Cells {
  sqlite3_stmt* st = nullptr;
  const PGresult* pg = nullptr;
  int row = 0;
  bool null(int c) const { return st ? sqlite3_column_type(st, c) == SQLITE_NULL : PQgetisnull(pg, row, c) != 0; }
  // The cell's text (none: null), copied.
  std::optional<QByteArray> bytes(int c) const {
    if (null(c)) return std::nullopt;
    if (st) return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    return QByteArray(PQgetvalue(pg, row, c), PQgetlength(pg, row, c));
  }
  double number(int c) const { return st ? sqlite3_column_double(st, c) : null(c) ? 0.0 : std::strtod(PQgetvalue(pg, row, c), nullptr); }
};

// Calls `each` with every row of a select over the business tables ('?' for each text value).
template <typename Each>
void eachRow(db::Connection& business, const QString& sql, const QStringList& binds, Each&& each) {
  QList<QByteArray> values;
  for (const QString& b : binds) values << b.toUtf8();
  Cells cells;
  if (business.isSqlite()) {
    sqlite3* h = sqliteOf(business);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), -1, &cells.st, nullptr) != SQLITE_OK) fail(text.constData(), sqlite3_errmsg(h));
    for (int i = 0; i < values.size(); ++i)
      sqlite3_bind_text(cells.st, i + 1, values[i].constData(), int(values[i].size()), SQLITE_STATIC);
    while (sqlite3_step(cells.st) == SQLITE_ROW) each(std::as_const(cells));
    sqlite3_finalize(cells.st);
    return;
  }
  QList<const char*> params;
  for (const QByteArray& v : values) params << v.constData();
  PGconn* pg = pgOf(business);
  PGresult* r = PQexecParams(pg, numberedMarks(sql).toUtf8().constData(), int(params.size()), nullptr, params.data(), nullptr,
                             nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) fail("select", PQerrorMessage(pg));
  cells.pg = r;
  for (int rows = PQntuples(r); cells.row < rows; ++cells.row) each(std::as_const(cells));
  PQclear(r);
}

// The first column of the first row of a select over the business tables ('?' for each text
// value), trimmed; "" for none.
inline QString firstText(db::Connection& business, const QString& sql, const QStringList& binds) {
  std::optional<QString> out;
  eachRow(business, sql, binds, [&](const Cells& c) {
    if (!out) out = QString::fromUtf8(c.bytes(0).value_or(QByteArray())).trimmed();
  });
  return out.value_or(QString());
}

// A quantity's text in the floors: four places, the zeros after the point and a bare point dropped.
inline QString quantityText(const db::Connection& business, const db::Connection& work, const QString& value) {
  if (db::dialect::readsBusiness(work, business) || business.isSqlite())
    return QStringLiteral("rtrim(rtrim(printf('%.4f', ") + value + QStringLiteral("), '0'), '.')");
  return QStringLiteral("rtrim(rtrim(cast(round(cast(%1 as numeric), 4) as text), '0'), '.')").arg(value);
}

}  // namespace cfloor
