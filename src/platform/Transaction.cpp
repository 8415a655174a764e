/*
 * Reads the connection's transaction depth once, at construction, and lets it choose the
 * statements from then on: depth 0 drives a real transaction, depth 1 the savepoint lv_sp1. Ending
 * a guard restores that depth, so nested guards must end innermost first.
 */
#include "platform/Transaction.h"

#include "platform/Connection.h"

namespace db {

namespace {
QString savepoint(int level) { return QStringLiteral("lv_sp%1").arg(level); }
}

Transaction::Transaction(Connection& connection) : conn_(connection), level_(connection.transactionDepth()) {
  if (level_ == 0) {
    conn_.begin();
  } else {
    conn_.execute(QStringLiteral("savepoint ") + savepoint(level_));
  }
  // Raised only once the start has succeeded; a throw above leaves the depth untouched.
  conn_.setTransactionDepth(level_ + 1);
}

Transaction::~Transaction() {
  if (active_) rollback();
}

void Transaction::commit() {
  if (!active_) return;
  try {
    if (level_ == 0) {
      // A transaction that sent nothing has nothing to commit.
      if (conn_.endDeferred())
        conn_.beforeStatement(QStringLiteral("commit"));
      else
        conn_.execute(QStringLiteral("commit"));
    } else
      conn_.execute(QStringLiteral("release savepoint ") + savepoint(level_));
  } catch (DbError& e) {
    // COMMIT went out and no answer came: the server may have committed.
    if (level_ == 0 && e.connectionLost()) e.outcomeUnknown = true;
    rollback();
    throw;
  } catch (...) {
    rollback();
    throw;
  }
  active_ = false;
  conn_.setTransactionDepth(level_);
}

void Transaction::rollback() {
  if (!active_) return;
  // Cleared first, so the destructor does nothing after a failed commit has already rolled back.
  active_ = false;
  if (level_ == 0) {
    if (!conn_.endDeferred()) conn_.tryExecute(QStringLiteral("rollback"));
  } else {
    // Rolling back to a savepoint keeps it open, hence the release that follows.
    conn_.tryExecute(QStringLiteral("rollback to savepoint ") + savepoint(level_));
    conn_.tryExecute(QStringLiteral("release savepoint ") + savepoint(level_));
  }
  conn_.setTransactionDepth(level_);
}

}  // namespace db
