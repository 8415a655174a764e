#include "platform/ConnectionLater.h"

#include <QCoreApplication>
#include <libpq-fe.h>

#include "platform/CLibrary.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"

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
  read(sql, binds, std::move(done));
  return true;
}

void Connection::read(const QString& sql, const QVariantList& binds, ReadDone done) {
  try {
    if (!isOpen()) throw DbError(QStringLiteral("数据库未连接"));
    // The gate a statement passes, but for the reconnect, which must not hold this thread.
    if (!pass(sql, binds, &done)) return;
  } catch (const DbError& e) {
    deliver(std::move(done), {{}, e.text});
    return;
  }
  sendRead(sql, binds, std::move(done));
}

void Connection::reconnectAside(std::function<QString()> work, const QString& sql, const QVariantList& binds,
                                ReadDone done) const {
  pending_ = std::make_unique<PendingRead>();
  PendingRead* p = pending_.get();
  p->sql = sql;
  p->binds = binds;
  p->done = std::move(done);
  p->context = std::make_unique<QObject>();
  auto* self = const_cast<Connection*>(this);
  p->reconnect = std::thread([self, p, work = std::move(work)] {
    p->reconnectFailure = work();
    QMetaObject::invokeMethod(p->context.get(), [self] { self->reconnected(); }, Qt::QueuedConnection);
  });
}

void Connection::reconnected() {
  if (!pending_ || !pending_->reconnect.joinable()) return;
  std::unique_ptr<PendingRead> p = std::move(pending_);
  p->reconnect.join();
  if (!p->reconnectFailure.isEmpty()) deliver(std::move(p->done), {{}, p->reconnectFailure});
  else read(p->sql, p->binds, std::move(p->done));   // through the gate again, now that the connection is back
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
    // (within the limit), then the read passes the gate as a statement does and is answered first.
    p->reconnect.join();
    if (!p->reconnectFailure.isEmpty()) {
      deliver(std::move(p->done), {{}, p->reconnectFailure});
      return;
    }
    Answer a;
    try {
      a.rows = const_cast<Connection*>(this)->rows(p->sql, p->binds);
    } catch (const DbError& e) {
      a.failure = e.text;
    }
    deliver(std::move(p->done), std::move(a));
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
