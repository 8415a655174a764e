#pragma once
// The one way a report build writes its work table in the working database: the table emptied and
// refilled in one transaction, its rows sent in batches through one prepared statement. A build
// that fails part-way leaves the work table as it was.
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {
class Connection;
class DirectInsert;
struct Cell;
}

namespace worktable {

// Inserts rows of one work table, each value stored as a binding would store it. On SQLite (the
// working database) each row is stepped at once through one prepared insert in the library, and a
// few thousand rows count as one statement; elsewhere rows go several to a statement. The caller
// holds the transaction; the table must be one of the working database's own.
class Writer {
public:
  Writer(db::Connection& work, const QString& table, const QStringList& columns);
  ~Writer();
  void add(const QVariantList& row);
  // A row of the writer's width as the C library takes it: texts in UTF-8, read before this returns.
  void add(const db::Cell* row);
  void flush();
  int count() const { return count_; }

private:
  db::Connection& conn_;
  QString head_, tuple_;
  int width_, batch_;
  std::unique_ptr<db::DirectInsert> direct_;   // on SQLite
  QList<QVariantList> pending_;
  int count_ = 0;
};

// Empties `table` and fills it by `fill` in one transaction of the working database; throws
// db::DbError (the table then holds what it held before).
void refill(db::Connection& work, const QString& table, const QStringList& columns,
            const std::function<void(Writer&)>& fill);

}  // namespace worktable
