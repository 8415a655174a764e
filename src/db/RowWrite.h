#pragma once
// Writing a row from column -> value pairs. The column names are the program's own (a dialog's
// field table), never text a user typed; the values are always bound.
#include <QStringList>
#include <QVariantList>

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

// One value of a row, beside the column it goes into.
struct Field {
  QString column;
  QVariant value;
};
using Row = QList<Field>;

// The rows of one insert, each naming its columns: the first row fixes the columns and their order
// (the statement's), every later row names the same columns, in any order, or the add throws. A value
// can only land in its own column, whatever columns are added or moved.
class RowSet {
 public:
  void add(const Row& row);
  void reserve(qsizetype n) { rows_.reserve(n); }
  bool isEmpty() const { return rows_.isEmpty(); }
  qsizetype size() const { return rows_.size(); }
  const QStringList& columns() const { return columns_; }
  const QList<QVariantList>& values() const { return rows_; }

 private:
  QStringList columns_;
  QList<QVariantList> rows_;
};

// Inserts one row: `insert into table (a, b) values (?, ?)` in the row's column order.
void insertRow(Connection& c, const QString& table, const Row& row);

// Sets one row's columns: `update table set a = ?, b = ? where ID = ?`; returns the rows changed.
int updateRow(Connection& c, const QString& table, qlonglong id, const Row& row);

// Inserts many rows in one statement, whatever their number: `rows` hold the values of `columns`
// in order (columns of one of our tables, typed as the table declares them), and the rows are
// written in the list's order, so their IDs rise with it.
void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
inline void insertRows(Connection& c, const QString& table, const RowSet& rows) {
  insertRows(c, table, rows.columns(), rows.values());
}

}  // namespace db
