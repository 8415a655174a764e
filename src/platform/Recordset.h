#pragma once
// A static snapshot of a query's rows with the few moves the forms rely on: record count,
// first/next/previous/last, EOF/BOF, fields by name (case-insensitive) and by position, requery.
// Writes go through plain bound statements; addNew/update/remove are offered for a recordset
// opened on one table with a key column, and write through to the database at once.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;

class Recordset {
public:
  Recordset() = default;
  Recordset(Connection& connection, const QString& sql, const QVariantList& binds = {});

  // Opens (or reopens) with the given query; throws DbError on failure.
  void open(Connection& connection, const QString& sql, const QVariantList& binds = {});
  void requery();   // runs the same query again and moves to the first row
  void close();
  bool isOpen() const { return conn_ != nullptr; }

  int recordCount() const { return rows_.size(); }
  bool eof() const { return pos_ >= rows_.size() || rows_.isEmpty(); }
  bool bof() const { return pos_ < 0 || rows_.isEmpty(); }
  int position() const { return pos_; }
  void moveFirst() { pos_ = 0; }
  void moveLast() { pos_ = rows_.size() - 1; }
  void moveNext() { if (pos_ < rows_.size()) ++pos_; }
  void movePrevious() { if (pos_ >= 0) --pos_; }
  void moveTo(int row) { pos_ = row; }

  int fieldCount() const { return columns_.size(); }
  QStringList fieldNames() const { return columns_; }
  int fieldIndex(const QString& name) const;   // -1 when absent
  QVariant value(const QString& name) const;   // current row; invalid when absent or off the rows
  QVariant value(int column) const;
  QString text(const QString& name) const { return value(name).toString(); }
  double number(const QString& name) const { return value(name).toDouble(); }
  const QVariantList& row(int index) const { return rows_.at(index); }

  // Write-through editing of a recordset opened on one table (`table`) with key column `key`.
  void bindTable(const QString& table, const QString& key) { table_ = table; key_ = key; }
  void setValue(const QString& name, const QVariant& v);   // current row, written at update()
  void addNew();    // starts a new row at the end
  void update();    // writes the pending new or changed row; throws DbError
  void remove();    // deletes the current row by key; throws DbError

private:
  Connection* conn_ = nullptr;
  QString sql_;
  QVariantList binds_;
  QStringList columns_;
  QList<QVariantList> rows_;
  int pos_ = 0;
  QString table_, key_;
  bool adding_ = false;
  QStringList dirty_;
};

}  // namespace db
