/*
 * Begins a transaction only at depth 0 and notes in own_ that it must roll it back, so an outer
 * transaction stays untouched.
 */
#include "platform/ReadMoment.h"

#include "platform/Connection.h"

namespace db {

ReadMoment::ReadMoment(Connection& c) : conn_(c) {
  if (c.transactionDepth() > 0) return;
  c.execute(c.isSqlite() ? QStringLiteral("begin") : QStringLiteral("begin isolation level repeatable read read only"));
  c.setTransactionDepth(1);
  own_ = true;
}

ReadMoment::~ReadMoment() {
  if (!own_) return;
  conn_.tryExecute(QStringLiteral("rollback"));
  conn_.setTransactionDepth(0);
}

void ReadMoment::end() {
  if (!own_) return;
  conn_.execute(QStringLiteral("rollback"));
  // Cleared after the rollback: a throw leaves own_ set for the destructor.
  own_ = false;
  conn_.setTransactionDepth(0);
}

}  // namespace db
