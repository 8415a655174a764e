#include "platform/ConnectionLater.h"

#include <QCoreApplication>
#include <QPointer>
#include <libpq-fe.h>

#include "platform/CLibrary.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"
#include "platform/TextCheck.h"

namespace db {

namespace {

// The rows of a read's answer, or the reason it failed.
struct Answer {
  QList<QVariantList> rows;
  QString failure;
};

Answer answerOf(PGresult* r, PGconn* conn) {
  Answer a;
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    a.failure = pg::failureOf(conn, r).text;
    if (a.failure.isEmpty()) a.failure = QStringLiteral("读取失败");
    return a;
  }
  const int columns = PQnfields(r);
  for (int i = 0; i < PQntuples(r); ++i) {
    QVariantList row(columns);
    for (int k = 0; k < columns; ++k) row[k] = pg::value(r, i, k);
    a.rows << std::move(row);
  }
  return a;
}

// Hands the answer over from the event loop, never inside the statement that took it in.
void deliver(Connection::ReadDone done, Answer a) {
  auto call = [done = std::move(done), a = std::move(a)] { done(a.rows, a.failure); };
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
  else
    call();
}

}  // namespace

PendingRead::~PendingRead() {
  if (reconnect.joinable()) reconnect.join();
  notifier.reset();
  silence.reset();
  if (conn) PQclear(pg::lastResult(conn));
}

bool Connection::readLater(const QString& sql, const QVariantList& binds, ReadDone done) {
  if (depth_ > 0 || pending_) return false;
  if (!isPostgres()) {
    try {
      const QList<QVariantList> all = rows(sql, binds);
      done(all, {});
    } catch (const DbError& e) {
      done({}, e.text);
    }
    return true;
  }
  // The gate's checks, but for the reconnect, which must not hold this thread.
  try {
    if (!isOpen()) throw DbError(QStringLiteral("数据库未连接"));
    if (reconnectBackingOff()) throw DbError(pg::lostMessage(target_.location, {}), pg::lostCode());
    textcheck::refuseUnsavable(binds);
    injectFault(sql);
  } catch (const DbError& e) {
    deliver(std::move(done), {{}, e.text});
    return true;
  }
  PGconn* conn = clib::pgOf(*this);
  const bool lost = pg::broken(conn);
  if (!lost && !abandonedLeft_) {
    sendRead(sql, binds, std::move(done));
    return true;
  }
  pending_ = std::make_unique<PendingRead>();
  pending_->sql = sql;
  pending_->binds = binds;
  pending_->done = std::move(done);
  pending_->context = std::make_unique<QObject>();
  PendingRead* p = pending_.get();
  const bool silent = pg::silenced(conn);
  p->reconnect = std::thread([this, p, lost, silent] {
    p->reconnectFailure = lost ? reopenLost(silent) : endAbandoned();
    QMetaObject::invokeMethod(p->context.get(), [this] { reconnected(); }, Qt::QueuedConnection);
  });
  return true;
}

void Connection::reconnected() {
  if (!pending_ || !pending_->reconnect.joinable()) return;
  std::unique_ptr<PendingRead> p = std::move(pending_);
  p->reconnect.join();
  if (!p->reconnectFailure.isEmpty()) deliver(std::move(p->done), {{}, p->reconnectFailure});
  else sendRead(p->sql, p->binds, std::move(p->done));
}

void Connection::sendRead(const QString& sql, const QVariantList& binds, ReadDone done) {
  PGconn* conn = clib::pgOf(*this);
  const clib::PgValues values(binds);
  pg::countRoundTrip();
  if (!PQsendQueryParams(conn, clib::numbered(sql).constData(), values.count(), nullptr, values.values(), nullptr, nullptr, 0) ||
      !pg::flush(conn)) {
    deliver(std::move(done), {{}, pg::failureOf(conn, nullptr).text});
    return;
  }
  pending_ = std::make_unique<PendingRead>();
  pending_->conn = conn;
  pending_->done = std::move(done);
  pending_->notifier = std::make_unique<QSocketNotifier>(PQsocket(conn), QSocketNotifier::Read);
  QObject::connect(pending_->notifier.get(), &QSocketNotifier::activated, pending_->notifier.get(),
                   [this] { pollPending(); });
  // Heard from within the limit, or the connection is given up and the read fails.
  pending_->silence = std::make_unique<QTimer>();
  pending_->silence->setSingleShot(true);
  QObject::connect(pending_->silence.get(), &QTimer::timeout, pending_->silence.get(), [this] {
    if (!pending_) return;
    pg::giveUp(pending_->conn);
    settle();
  });
  pending_->silence->start(int(pg::silenceLimit().count()));
}

void Connection::pollPending() {
  if (!pending_) return;
  PGconn* conn = pending_->conn;
  if (!PQconsumeInput(conn) || !PQisBusy(conn)) settle();
  else if (pending_ && pending_->silence) pending_->silence->start(int(pg::silenceLimit().count()));
}

void Connection::settle() const {
  if (!pending_) return;
  std::unique_ptr<PendingRead> p = std::move(pending_);
  if (p->reconnect.joinable()) {
    // A statement of this thread comes while the read's reconnect is under way: it waits for it
    // (within the limit), then the read goes and is answered before the statement.
    p->reconnect.join();
    if (!p->reconnectFailure.isEmpty()) {
      deliver(std::move(p->done), {{}, p->reconnectFailure});
      return;
    }
    PGconn* conn = clib::pgOf(const_cast<Connection&>(*this));
    const clib::PgValues values(p->binds);
    PGresult* r = pg::execParams(conn, clib::numbered(p->sql).constData(), values.count(), values.values());
    deliver(std::move(p->done), answerOf(r, conn));
    PQclear(r);
    return;
  }
  p->notifier.reset();
  p->silence.reset();
  PGresult* r = pg::lastResult(p->conn);
  deliver(std::move(p->done), answerOf(r, p->conn));
  PQclear(r);
  p->conn = nullptr;   // read out
}

}  // namespace db
