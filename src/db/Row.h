#pragma once
// A row to write as column-value pairs, so that a value can only land in its own column
// (db/RowWrite.h writes them).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {

// One value of a row, beside the column it goes into.
struct Field {
  QString column;
  QVariant value;
};
using Row = QList<Field>;

// One key column of an update's where, beside the value it must hold: compared as stored, or with
// trailing blanks ignored on both sides (as codes and names typed into fixed-width fields are).
enum class Match { AsStored, IgnoringTrailingBlanks };
struct Key {
  QString column;
  QVariant value;
  Match match = Match::AsStored;
};
using Keys = QList<Key>;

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

}  // namespace db
