#pragma once
// Reads that must all see one moment of a database: a transaction that writes nothing (repeatable
// read on PostgreSQL, a read lock on SQLite), ended by a rollback. Inside a transaction already
// begun it adds nothing.
namespace db {
class Connection;

class ReadMoment {
public:
  explicit ReadMoment(Connection& connection);   // throws DbError when it cannot begin
  ~ReadMoment();
  ReadMoment(const ReadMoment&) = delete;
  ReadMoment& operator=(const ReadMoment&) = delete;
  void end();   // throws DbError when the rollback fails (it is tried again on destruction)

private:
  Connection& conn_;
  bool own_ = false;
};

}  // namespace db
