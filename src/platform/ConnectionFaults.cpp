// The gate every statement of a Connection passes first: a read still on its way is taken in, a
// broken connection is opened again, and the test-only fault injection (one failing statement, aimed
// by position or by text) fires.
#include <QMutex>
#include <QStringList>

#include "platform/Connection.h"

namespace db {

namespace {
QAtomicInt armed;   // the only thing the normal path reads
QMutex lock;
int countdown = 0;  // fails when it reaches zero; 0: no positional fault
QRegularExpression pattern;
bool fired = false;
QList<Connection::TracedStatement> trace;
}  // namespace

void Connection::failStatement(int n) {
  QMutexLocker guard(&lock);
  countdown = n;
  pattern = {};
  fired = false;
  trace.clear();
  armed.storeRelease(1);
}

void Connection::failMatching(const QRegularExpression& p) {
  QMutexLocker guard(&lock);
  countdown = 0;
  pattern = p;
  fired = false;
  trace.clear();
  armed.storeRelease(1);
}

void Connection::countStatements() { failStatement(0); }

void Connection::disarmFaults() {
  QMutexLocker guard(&lock);
  armed.storeRelease(0);
  countdown = 0;
  pattern = {};
}

int Connection::statementCount() {
  QMutexLocker guard(&lock);
  return int(trace.size());
}

QStringList Connection::statementTexts() {
  QMutexLocker guard(&lock);
  QStringList texts;
  for (const TracedStatement& t : trace) texts << t.sql;
  return texts;
}

QList<Connection::TracedStatement> Connection::statementTrace() {
  QMutexLocker guard(&lock);
  return trace;
}

bool Connection::faultFired() {
  QMutexLocker guard(&lock);
  return fired;
}

void Connection::injectFault(const QString& sql) const {
  // Every statement passes here first: a read still on its way is taken in before it.
  if (pending_) settle();
  ensureLive();
  if (!armed.loadRelaxed()) return;
  QMutexLocker guard(&lock);
  trace.append({this, depth_, sql});
  if (fired) return;
  const bool due = countdown > 0 ? --countdown == 0
                                 : pattern.pattern().size() > 0 && pattern.match(sql).hasMatch();
  if (!due) return;
  fired = true;
  throw DbError(QStringLiteral("模拟故障（第%1条语句）").arg(trace.size()));
}

}  // namespace db
