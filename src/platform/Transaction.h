#pragma once
// Scope guard for one unit of work: rolls back unless committed. A nested guard on the same
// connection is a savepoint, so an inner failure can be undone without ending the outer work.
#include <QString>

namespace db {
class Connection;

class Transaction {
public:
  explicit Transaction(Connection& connection);   // throws DbError when it cannot begin
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();     // throws DbError when the commit fails (the work is then rolled back)
  void rollback();

private:
  Connection& conn_;
  int level_;
  bool active_ = true;
};

}  // namespace db
