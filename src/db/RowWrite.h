#pragma once
// Writing a row from column -> value pairs. The column names are the program's own (a dialog's
// field table), never text a user typed; the values are always bound.
#include <QStringList>
#include <QVariantList>

#include "db/Row.h"
#include "platform/Connection.h"

namespace db {

template <class Map>
void insertRow(Connection& c, const QString& table, const Map& values) {
  QStringList cols, marks;
  QVariantList binds;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    cols << it.key();
    marks << QStringLiteral("?");
    binds << QVariant(it.value());
  }
  c.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), marks.join(',')), binds);
}

// Returns the rows changed: 0 when the row is gone.
template <class Map>
int updateRow(Connection& c, const QString& table, qlonglong id, const Map& values) {
  QStringList sets;
  QVariantList binds;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    sets << it.key() + QStringLiteral(" = ?");
    binds << QVariant(it.value());
  }
  binds << id;
  return c.execute(QStringLiteral("update %1 set %2 where ID = ?").arg(table, sets.join(',')), binds);
}

// Inserts one row: `insert into table (a, b) values (?, ?)` in the row's column order.
void insertRow(Connection& c, const QString& table, const Row& row);

// Inserts one row unless a unique key of the table already holds its values; returns 1 when it was
// inserted, 0 when it was not.
int insertRowUnlessTaken(Connection& c, const QString& table, const Row& row);

// Sets one row's columns: `update table set a = ?, b = ? where ID = ?`; returns the rows changed.
int updateRow(Connection& c, const QString& table, qlonglong id, const Row& row);

// Sets the columns of the rows whose keys hold the given values:
// `update table set a = ?, b = ? where k = ? and rtrim(m) = rtrim(?)`, every value bound; returns the
// rows changed. An update without a key would change every row, so it throws.
int updateRow(Connection& c, const QString& table, const Keys& keys, const Row& row);

// Inserts many rows in one statement, whatever their number: `rows` hold the values of `columns`
// in order (columns of one of our tables, typed as the table declares them), and the rows are
// written in the list's order, so their IDs rise with it.
void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
inline void insertRows(Connection& c, const QString& table, const RowSet& rows) {
  insertRows(c, table, rows.columns(), rows.values());
}

}  // namespace db
