/*
 * Runs selects on SQLite or PostgreSQL, and repeated inserts on SQLite, by calling the C libraries
 * directly. A DirectRead holds either a SQLite statement or a PostgreSQL result, and its methods
 * choose the engine by whether pg_ is set. next() must have returned true before a cell is read. A
 * DirectInsert binds one row, and step() then runs the statement and resets it for the next.
 */
#include "platform/DirectRows.h"

#include <charconv>
#include <algorithm>
#include <cstdlib>

#include "platform/CLibrary.h"
#include "platform/Connection.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"
#include "platform/TextCheck.h"

namespace db {

namespace {

[[noreturn]] void failSqlite(sqlite3* h) {
  throw DbError(QString::fromUtf8(sqlite3_errmsg(h)), QString::number(sqlite3_extended_errcode(h)));
}

// A statement of its own: a read or insert outlives the statements a build prepares meanwhile.
sqlite3_stmt* prepareSqlite(sqlite3* h, const QString& sql) {
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    // A failed prepare leaves st null and finalizing null does nothing, so the error is still
    // there to read.
    sqlite3_finalize(st);
    failSqlite(h);
  }
  return st;
}

}  // namespace

// PostgreSQL runs the whole select here, while SQLite only prepares it, so an error in running it
// there comes from next(). The destructor does not run when a constructor throws, hence the
// release before each throw.
DirectRead::DirectRead(Connection& c, const QString& sql, const QVariantList& binds) : binds_(binds) {
  c.beforeStatement(sql, binds);
  if (c.isSqlite()) {
    sqlite3* h = clib::sqliteOf(c);
    st_ = prepareSqlite(h, sql);
    for (int i = 0; i < binds_.size(); ++i)
      if (clib::bindSqlite(st_, i + 1, binds_.at(i)) != SQLITE_OK) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        failSqlite(h);
      }
    return;
  }
  c.sendDeferredBegin();
  PGconn* pg = clib::pgOf(c);
  const clib::PgValues values(binds);
  pg_ = pg::execParams(pg, clib::numbered(sql).constData(), values.count(), values.values());
  if (PQresultStatus(pg_) != PGRES_TUPLES_OK) {
    const pg::Failure f = pg::failureOf(pg, pg_);
    PQclear(pg_);
    pg_ = nullptr;
    throw DbError(f.text.isEmpty() ? QStringLiteral("读取失败") : f.text, f.code);
  }
  rows_ = PQntuples(pg_);
}

DirectRead::~DirectRead() {
  sqlite3_finalize(st_);
  PQclear(pg_);
}

bool DirectRead::next() {
  // row_ starts at -1: with two rows the calls move it to 0 and 1, and the third returns false.
  if (pg_) return ++row_ < rows_;
  if (!st_) return false;
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  // Callers stop at the first false, since another step would start the select over.
  if (rc == SQLITE_DONE) return false;
  failSqlite(sqlite3_db_handle(st_));
}

// Ask this before text(), which may convert the value in place and leave SQLite's column type
// undefined.
bool DirectRead::isNull(int column) const {
  return pg_ ? PQgetisnull(pg_, row_, column) != 0 : sqlite3_column_type(st_, column) == SQLITE_NULL;
}

QByteArrayView DirectRead::text(int column) const {
  if (pg_) return {PQgetvalue(pg_, row_, column), PQgetlength(pg_, row_, column)};
  // Fetched before the byte count, as the conversion to UTF-8 can change the length.
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
  return {t, sqlite3_column_bytes(st_, column)};
}

double DirectRead::number(int column) const {
  if (!pg_) return sqlite3_column_double(st_, column);
  return PQgetisnull(pg_, row_, column) ? 0.0 : std::strtod(PQgetvalue(pg_, row_, column), nullptr);
}

qint64 DirectRead::integer(int column) const {
  if (!pg_) return sqlite3_column_int64(st_, column);
  const QByteArrayView t = text(column);
  qint64 v = 0;
  // Parsing stops at the first character that is no digit, so "12.5" gives 12; a null's empty text
  // leaves v at 0.
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

DirectInsert::DirectInsert(Connection& into, const QString& sql, int batch)
    : into_(into), sql_(sql), st_(prepareSqlite(clib::sqliteOf(into), sql)), batch_(std::max(1, batch)) {}

DirectInsert::~DirectInsert() { sqlite3_finalize(st_); }

// Reset keeps the bindings, so a value left out would repeat the one from the row before.
void DirectInsert::insert(const Cell* cells, int count) {
  for (int i = 0; i < count; ++i) {
    const Cell& c = cells[i];
    int rc = SQLITE_OK;
    switch (c.kind) {
      case Cell::Null: rc = sqlite3_bind_null(st_, i + 1); break;
      case Cell::Integer: rc = sqlite3_bind_int64(st_, i + 1, c.integer); break;
      case Cell::Real: rc = sqlite3_bind_double(st_, i + 1, c.real); break;
      // A null pointer would bind SQL null, so an empty view without data is bound as "" and stays
      // text.
      case Cell::Text: rc = sqlite3_bind_text(st_, i + 1, c.text.data() ? c.text.data() : "", int(c.text.size()), SQLITE_STATIC); break;
    }
    if (rc != SQLITE_OK) failSqlite(sqlite3_db_handle(st_));
  }
  step();
}

void DirectInsert::insert(const QVariantList& row) {
  for (int i = 0; i < row.size(); ++i)
    if (clib::bindSqlite(st_, i + 1, row.at(i)) != SQLITE_OK) failSqlite(sqlite3_db_handle(st_));
  step();
}

// count_ rises only after a successful row. With a batch of 100, rows 0, 100 and 200 are
// announced, so 250 rows count as three statements.
void DirectInsert::step() {
  // The rows of a batch count as the one statement that a batch of bound values would be.
  if (count_ % batch_ == 0) into_.beforeStatement(sql_);
  if (sqlite3_step(st_) != SQLITE_DONE) {
    // Copied before the reset, since later calls on the connection can replace its error.
    const DbError error(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st_))),
                        QString::number(sqlite3_extended_errcode(sqlite3_db_handle(st_))));
    sqlite3_reset(st_);
    throw error;
  }
  sqlite3_reset(st_);
  ++count_;
}

}  // namespace db
