/*
 * Copies a query's whole result into memory, so moving and reading never go back to the database.
 * Edits change the copy first: setValue() alters the current row and notes the column in dirty_,
 * and update() turns those columns into one insert or update, as adding_ decides. Writing needs
 * bindTable() first, since an empty table_ is refused.
 */
#include "platform/Recordset.h"

#include "platform/Connection.h"

namespace db {

Recordset::Recordset(Connection& connection, const QString& sql, const QVariantList& binds) {
  open(connection, sql, binds);
}

void Recordset::open(Connection& connection, const QString& sql, const QVariantList& binds) {
  conn_ = &connection;
  sql_ = sql;
  binds_ = binds;
  requery();
}

// Rereads all rows under the stored query and binds; edits not yet written by update() are
// dropped.
void Recordset::requery() {
  if (!conn_) return;
  QSqlQuery q = conn_->select(sql_, binds_);
  const QSqlRecord rec = q.record();
  columns_.clear();
  for (int i = 0; i < rec.count(); ++i) columns_ << rec.fieldName(i);
  rows_.clear();
  while (q.next()) {
    QVariantList r;
    r.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) r << q.value(i);
    rows_ << r;
  }
  pos_ = 0;
  adding_ = false;
  dirty_.clear();
}

void Recordset::close() {
  conn_ = nullptr;
  rows_.clear();
  columns_.clear();
  pos_ = 0;
}

int Recordset::fieldIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant Recordset::value(const QString& name) const { return value(fieldIndex(name)); }

QVariant Recordset::value(int column) const {
  if (pos_ < 0 || pos_ >= rows_.size() || column < 0 || column >= columns_.size()) return {};
  return rows_.at(pos_).at(column);
}

void Recordset::setValue(const QString& name, const QVariant& v) {
  const int c = fieldIndex(name);
  if (c < 0 || pos_ < 0 || pos_ >= rows_.size()) throw DbError(QStringLiteral("字段不存在：") + name);
  rows_[pos_][c] = v;
  // Kept in the query's own spelling, so setting "name" and then "NAME" lists the column once.
  if (!dirty_.contains(columns_.at(c))) dirty_ << columns_.at(c);
}

void Recordset::addNew() {
  if (table_.isEmpty()) throw DbError(QStringLiteral("记录集不可写"));
  // The blank row has a cell per column, but only cells set later reach the insert; the database
  // fills in the others.
  rows_ << QVariantList(columns_.size());
  pos_ = rows_.size() - 1;
  adding_ = true;
  dirty_.clear();
}

void Recordset::update() {
  if (table_.isEmpty() || !conn_) throw DbError(QStringLiteral("记录集不可写"));
  if (dirty_.isEmpty()) {
    adding_ = false;
    return;
  }
  QVariantList values;
  for (const QString& c : dirty_) values << value(c);
  // Table and column names come from our own schema and query, never from input.
  if (adding_) {
    QStringList marks;
    for (int i = 0; i < dirty_.size(); ++i) marks << QStringLiteral("?");
    conn_->execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table_, dirty_.join(','), marks.join(',')),
                   values);
  } else {
    QStringList sets;
    for (const QString& c : dirty_) sets << c + QStringLiteral(" = ?");
    const QVariant keyValue = value(key_);
    // The key goes last, to match the final placeholder: columns a and b give "set a = ?,b = ?
    // where key = ?" with three values.
    values << keyValue;
    conn_->execute(QStringLiteral("update %1 set %2 where %3 = ?").arg(table_, sets.join(','), key_), values);
  }
  // Reached only when the statement did not throw, so a failed write keeps its pending columns for
  // another update().
  adding_ = false;
  dirty_.clear();
}

void Recordset::remove() {
  if (table_.isEmpty() || !conn_) throw DbError(QStringLiteral("记录集不可写"));
  if (pos_ < 0 || pos_ >= rows_.size()) return;
  conn_->execute(QStringLiteral("delete from %1 where %2 = ?").arg(table_, key_), {value(key_)});
  // pos_ stays, so the following row becomes current: removing row 1 of 0..2 leaves the old row 2
  // there, and removing the last row leaves eof().
  rows_.removeAt(pos_);
}

}  // namespace db
