/*
 * Turns column-value pairs into parameterised insert and update statements and runs them on the
 * given connection. Table and column names are placed straight into the SQL text, while values
 * travel separately in a bind list that must follow the order of the question marks. RowSet lines
 * up many rows under one column order, which the bulk insert then relies on, since it matches
 * values to columns by position alone.
 */
#include "db/RowWrite.h"

#include "db/Schema.h"
#include "platform/Dialect.h"

namespace db {

// The first row fixes the column order and later ones are rearranged to it: with columns (a, b), a
// row {b: 2, a: 1} is stored as (1, 2). Names are compared case-sensitively here.
void RowSet::add(const Row& row) {
  QVariantList values;
  values.reserve(row.size());
  if (rows_.isEmpty() && columns_.isEmpty()) {
    for (const Field& cell : row) {
      if (columns_.contains(cell.column)) throw DbError(QStringLiteral("重复的列：") + cell.column);
      columns_ << cell.column;
      values << cell.value;
    }
  } else {
    if (row.size() != columns_.size()) throw DbError(QStringLiteral("行的列与第一行不同"));
    values.resize(columns_.size());
    QList<bool> filled(columns_.size(), false);
    for (qsizetype i = 0; i < row.size(); ++i) {
      // Mostly the rows name their columns in the same order.
      const qsizetype at = columns_[i] == row[i].column ? i : columns_.indexOf(row[i].column);
      // Equal sizes plus no unknown or repeated column mean that every slot gets filled, so no
      // value is left unset by accident.
      if (at < 0 || filled[at]) throw DbError(QStringLiteral("行的列与第一行不同：") + row[i].column);
      filled[at] = true;
      values[at] = row[i].value;
    }
  }
  rows_ << values;
}

namespace {

// `a = ?, b = ?` for the row's columns, their values added to `binds`.
QString setList(const Row& row, QVariantList& binds) {
  QStringList sets;
  for (const Field& cell : row) {
    sets << cell.column + QStringLiteral(" = ?");
    binds << cell.value;
  }
  return sets.join(QStringLiteral(", "));
}

}  // namespace

int updateRow(Connection& c, const QString& table, qlonglong id, const Row& row) {
  QVariantList binds;
  const QString sets = setList(row, binds);
  // The ID is bound last because its question mark follows those of the set list.
  binds << id;
  return c.execute(QStringLiteral("update %1 set %2 where ID = ?").arg(table, sets), binds);
}

int updateRow(Connection& c, const QString& table, const Keys& keys, const Row& row) {
  if (keys.isEmpty()) throw DbError(QStringLiteral("更新没有条件：") + table);
  QVariantList binds;
  // Set values must enter the binds before the key values, as the set clause comes first in the
  // statement.
  const QString sets = setList(row, binds);
  QStringList where;
  for (const Key& key : keys) {
    where << (key.match == Match::IgnoringTrailingBlanks ? dialect::rtrimEquals(key.column) : key.column + QStringLiteral(" = ?"));
    binds << key.value;
  }
  return c.execute(QStringLiteral("update %1 set %2 where %3").arg(table, sets, where.join(QStringLiteral(" and "))), binds);
}

namespace {

// `insert into table (a, b) values (?, ?)` in the row's column order, its values added to `binds`.
QString insertStatement(const QString& table, const Row& row, QVariantList& binds) {
  QStringList cols, marks;
  for (const Field& cell : row) {
    cols << cell.column;
    marks << QStringLiteral("?");
    binds << cell.value;
  }
  return QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace

void insertRow(Connection& c, const QString& table, const Row& row) {
  QVariantList binds;
  const QString sql = insertStatement(table, row, binds);
  c.execute(sql, binds);
}

int insertRowUnlessTaken(Connection& c, const QString& table, const Row& row) {
  QVariantList binds;
  // A conflict counts as zero changed rows instead of an error, which is how the caller learns
  // that the row was taken.
  const QString sql = insertStatement(table, row, binds) + QStringLiteral(" on conflict do nothing");
  return c.execute(sql, binds);
}

void insertRows(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  if (rows.isEmpty()) return;
  const TableDef* def = findTable(table);
  if (!def) throw DbError(QStringLiteral("未知的表：") + table);
  // The keys are positional, so a column name never needs quoting inside the statement.
  QList<dialect::JsonColumn> json{{QStringLiteral("n"), dialect::JsonType::Integer}};
  QStringList picked;
  for (int i = 0; i < columns.size(); ++i) {
    // A column the table definition lacks stays Text; Serial falls to Integer with the integer
    // columns.
    dialect::JsonType type = dialect::JsonType::Text;
    for (const ColumnDef& col : def->columns)
      if (col.name.compare(columns[i], Qt::CaseInsensitive) == 0)
        type = col.type == Type::Text ? dialect::JsonType::Text
               : col.type == Type::Number ? dialect::JsonType::Number
                                          : dialect::JsonType::Integer;
    // Columns (a, b) become c0 and c1 in the JSON and are selected as d.c0, d.c1, so both lists
    // must keep the order of `columns`.
    json << dialect::JsonColumn{QStringLiteral("c%1").arg(i), type};
    picked << QStringLiteral("d.c%1").arg(i);
  }
  c.execute(QStringLiteral("insert into %1 (%2) select %3 from %4 order by d.n")
                .arg(def->name, columns.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")), dialect::arrayRows(c, json)),
            dialect::arrayValues(c, json, rows, true));
}

}  // namespace db
