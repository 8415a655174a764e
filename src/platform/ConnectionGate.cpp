// The gate every statement of a Connection passes first, a background read too: text that cannot be
// saved is refused, a read still on its way is taken in, a broken connection to the server is opened
// again and the session it left behind ended (the reconnect; a background read's runs aside), and
// the test-only fault injection (one failing statement, aimed by position or by text) fires.
#include <QMutex>
#include <QStringList>
#include <chrono>
#include <libpq-fe.h>

#include "platform/CLibrary.h"
#include "platform/Connection.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"
#include "platform/TextCheck.h"

namespace db {

bool Connection::pass(const QString& sql, const QVariantList& binds, ReadDone* later) const {
  textcheck::refuseUnsavable(binds);
  // A read still on its way is taken in first: the connection carries one statement at a time.
  if (pending_) settle();
  if (std::function<QString()> work = reconnectWork()) {
    if (later) {
      if (reconnectBackingOff()) throw DbError(pg::lostMessage(target_.location, {}), pg::lostCode());
      reconnectAside(std::move(work), sql, binds, std::move(*later));
      return false;
    }
    const QString reason = work();
    if (!reason.isEmpty()) throw DbError(reason, pg::lostCode());
  }
  injectFault(sql);
  return true;
}

namespace {
qint64 steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::function<QString()> Connection::reconnectWork() const {
  if (depth_ > 0 || !isPostgres() || !isOpen()) return {};
  PGconn* conn = clib::pgOf(const_cast<Connection&>(*this));
  if (pg::broken(conn)) {
    const bool silent = pg::silenced(conn);
    return [this, silent] { return reopenLost(silent); };
  }
  // Opened again earlier, but the session it had was not yet seen to end.
  if (abandonedLeft_) return [this] { return endAbandoned(); };
  return {};
}

QString Connection::reopenLost(bool silent) const {
  PGconn* conn = clib::pgOf(const_cast<Connection&>(*this));
  QString reason;
  if (!pg::reconnect(db_.driver(), &reason)) {
    reconnectFailedAt_ = steadyMs();
    if (reason.isEmpty()) reason = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return silent ? pg::silentMessage(target_.location) : pg::lostMessage(target_.location, reason);
  }
  reconnectFailedAt_ = 0;
  return endAbandoned();
}

QString Connection::endAbandoned() const {
  QString reason;
  abandonedLeft_ = !pg::endAbandoned(db_.driver(), &reason);
  if (!abandonedLeft_) return {};
  if (reason.isEmpty()) reason = QString::fromUtf8(PQerrorMessage(clib::pgOf(const_cast<Connection&>(*this)))).trimmed();
  // The reason names the server when the connection itself failed meanwhile.
  return reason.contains(target_.location) ? reason
                                           : QStringLiteral("无法结束服务器 %1 上中断的会话：%2").arg(target_.location, reason);
}

bool Connection::reconnectBackingOff() const { return reconnectFailedAt_ && steadyMs() - reconnectFailedAt_ < 15000; }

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
