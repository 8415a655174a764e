#pragma once
// Rows read and written through the engines' C libraries, without a value object per cell: for the
// builds that work a whole period's rows out in the client, one row at a time.
#include <QByteArrayView>
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;
struct pg_result;

namespace db {

class Connection;

// A select's rows, read forward: on SQLite through a statement of its own, on PostgreSQL as one
// result. Texts are UTF-8 and hold until the next row; a number or whole number is read
// from the column as the engine converts it (a null as 0). The statement counts for the connection's
// fault injection. Throws DbError.
class DirectRead {
public:
  DirectRead(Connection& c, const QString& sql, const QVariantList& binds);
  ~DirectRead();
  DirectRead(const DirectRead&) = delete;
  DirectRead& operator=(const DirectRead&) = delete;
  bool next();
  bool isNull(int column) const;
  QByteArrayView text(int column) const;
  double number(int column) const;
  qint64 integer(int column) const;

private:
  QVariantList binds_;   // bound in place on SQLite until the read ends
  sqlite3_stmt* st_ = nullptr;
  pg_result* pg_ = nullptr;
  int row_ = -1, rows_ = 0;
};

// A value bound for DirectInsert: null, a whole number, a number or UTF-8 text (which must hold
// until the row is stepped).
struct Cell {
  enum Kind : unsigned char { Null, Integer, Real, Text };
  Kind kind = Null;
  qint64 integer = 0;
  double real = 0;
  QByteArrayView text;
  static Cell ofInteger(qint64 v) { return {Integer, v, 0, {}}; }
  static Cell ofText(QByteArrayView v) { return {Text, 0, 0, v}; }
};

// Rows inserted one at a time by one prepared statement of its own on a SQLite connection. Each `batch` rows count as one statement for the fault injection, so a build's count
// of statements does not grow with its rows. The caller holds the transaction.
class DirectInsert {
public:
  DirectInsert(Connection& into, const QString& sql, int batch);
  ~DirectInsert();
  DirectInsert(const DirectInsert&) = delete;
  DirectInsert& operator=(const DirectInsert&) = delete;
  // One row; every value of the statement is bound for each. Throws DbError.
  void insert(const Cell* cells, int count);
  void insert(const QVariantList& row);   // each value as the Qt driver binds it
  int count() const { return count_; }

private:
  void step();
  Connection& into_;
  QString sql_;
  sqlite3_stmt* st_;
  int batch_, count_ = 0;
};

}  // namespace db
