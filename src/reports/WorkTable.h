#pragma once
// The one way a report build writes its work table in the working database: the table emptied and
// refilled in one transaction, its rows sent in batches through one prepared statement. A build
// that fails part-way leaves the work table as it was.
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace db {
class Connection;
}

namespace worktable {

// Inserts rows of one work table several at a time: the statement for a full batch is prepared
// once, so a long build costs a fraction of the round trips of one insert per row. On SQLite the
// rows travel as one value (a JSON array read by our table function), each value stored as a
// binding would store it, so a batch costs no per-value binding. The caller holds the
// transaction; the table must be one of the working database's own.
class Writer {
public:
  Writer(db::Connection& work, const QString& table, const QStringList& columns);
  void add(const QVariantList& row);
  void flush();
  int count() const { return count_; }
  int batch() const { return batch_; }   // rows per statement when the values are bound one by one

private:
  db::Connection& conn_;
  QString head_, tuple_, fromJson_;
  int width_, batch_;
  int held() const;   // rows kept before a flush
  QList<QVariantList> pending_;
  int count_ = 0;
};

// Empties `table` and fills it by `fill` in one transaction of the working database; throws
// db::DbError (the table then holds what it held before).
void refill(db::Connection& work, const QString& table, const QStringList& columns,
            const std::function<void(Writer&)>& fill);

}  // namespace worktable
