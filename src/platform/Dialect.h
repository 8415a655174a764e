#pragma once
// The few SQL spellings that differ between SQLite and PostgreSQL.
#include <QList>
#include <QString>
#include <QVariantList>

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
// The same for the rows of one table of a join, named by its alias.
inline QString forUpdateOf(const Connection& c, const QString& alias) {
  return c.isSqlite() ? QString() : QStringLiteral(" for update of ") + alias;
}

// Many rows bound as one value: a JSON array of objects, read as a table in a from clause. A
// document's lines travel so, whatever their number, and the statement's text stays the same.
// Any (SQLite only) carries each value as a statement binding it would store it: text, a whole
// number, or a real that stays real; `jsonCarries` says which values it can carry so.
enum class JsonType { Integer, Number, Text, Any };
struct JsonColumn {
  QString name;   // the key in each object and the column of the table
  JsonType type;
};
// "(…) as alias" on SQLite (lorvan_rows, platform/SqliteRows.h), "jsonb_to_recordset(…) as alias(…)" on PostgreSQL; one
// placeholder for the array.
QString jsonRows(const Connection& c, const QList<JsonColumn>& columns, const QString& alias = QStringLiteral("d"));
// The value for jsonRows: a JSON array, one object per row, its values under the columns' names in
// order. A null QVariant is JSON null; text stays text, numbers stay numbers. Bound as UTF-8 bytes
// where our table function reads it, as text elsewhere. With `numbered` the first column takes
// each row's index (from 0) and each row holds the values of the other columns.
QVariant jsonArray(const Connection& c, const QList<JsonColumn>& columns, const QList<QVariantList>& rows, bool numbered = false);
bool jsonCarries(const QVariant& v);
// The same rows bound column by column: on PostgreSQL one typed array per column, read back by
// unnest (far cheaper for wide rows than taking each row apart from a JSON object); on SQLite
// jsonRows over one JSON array. arrayRows has one placeholder per value of arrayValues, in order.
QString arrayRows(const Connection& c, const QList<JsonColumn>& columns, const QString& alias = QStringLiteral("d"));
QVariantList arrayValues(const Connection& c, const QList<JsonColumn>& columns, const QList<QVariantList>& rows,
                         bool numbered = false);
// Work that must not interleave across workstations takes one of these locks, held until its
// transaction ends. SQLite runs one write transaction at a time already; PostgreSQL takes an
// advisory lock.
enum class Lock : int {
  StockRows = 1,   // adding or removing goods or warehouses: one FCkuchun row per goods and warehouse
  PayrollNames = 2,   // adding or renaming job types and operations: no name twice in a kind
  DocumentNumber = 3,   // saving or deleting a document: one at a time per number
};
inline void lockUntilCommit(Connection& c, Lock lock) {
  if (c.isPostgres()) c.scalar(QStringLiteral("select pg_advisory_xact_lock(cast(? as bigint))"), {int(lock)});
}
// The same for one key of a kind of work (a document number, say): work on other keys goes on.
inline void lockUntilCommit(Connection& c, Lock lock, const QString& key) {
  if (c.isPostgres()) c.scalar(QStringLiteral("select pg_advisory_xact_lock(cast(? as integer), hashtext(?))"), {int(lock), key});
}
// The key the database gave the row this connection inserted last (a serial column).
inline QString lastInsertedKey(const Connection& c) {
  return c.isSqlite() ? QStringLiteral("select last_insert_rowid()") : QStringLiteral("select lastval()");
}
// Holds off every other writer of a table (one of ours, never from input) until the transaction
// ends, so a check of its rows and the write that follows cannot interleave across workstations.
inline void lockTable(Connection& c, const QString& table) {
  if (c.isPostgres()) c.execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(table));
}
// Where both databases are SQLite files, the working connection reads the business file attached
// read-only under this schema, so a report build reads and writes in one statement. Attaching
// happens outside any transaction; false when the engines differ or SQLite refuses.
inline QString businessSchema() { return QStringLiteral("lv_biz"); }
inline bool attachBusiness(Connection& work, const Connection& business) {
  return work.isSqlite() && business.isSqlite() && work.attachReadOnly(business.target().location, businessSchema());
}
inline bool readsBusiness(const Connection& work, const Connection& business) {
  return work.isSqlite() && business.isSqlite() && !business.target().location.isEmpty() &&
         work.attachedFile(businessSchema()) == business.target().location;
}
// The column's text contains the bound text, letter case counting; a null column never does.
inline QString contains(const Connection& c, const QString& column) {
  return (c.isSqlite() ? QStringLiteral("instr(%1, ?) > 0") : QStringLiteral("strpos(%1, ?) > 0")).arg(column);
}
// Text compared with trailing blanks ignored.
inline QString rtrimEquals(const QString& column) { return QStringLiteral("rtrim(%1) = rtrim(?)").arg(column); }

}  // namespace db::dialect
