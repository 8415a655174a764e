#include "platform/PgWait.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

#include "platform/ConnectionPg.h"

namespace db::pg {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds initialLimit() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("LORVAN_SERVER_SILENCE_MS", &ok);
  return ok && ms > 0 ? milliseconds(ms) : milliseconds(60000);
}

std::atomic<qint64>& limitMs() {
  static std::atomic<qint64> value{initialLimit().count()};
  return value;
}
milliseconds limit() { return milliseconds(limitMs().load(std::memory_order_relaxed)); }

// What is kept of each connection, for every thread that may use it (a background read's reconnect
// runs on one of its own): whether it was given up, and why (empty: for silence); whether a
// reconnect failed, or it was given up, inside the present NoRetry scope.
QMutex connectionsLock;
QHash<const pg_conn*, QString>& givenUp() {
  static QHash<const pg_conn*, QString> all;
  return all;
}
QSet<const pg_conn*>& failedInScope() {
  static QSet<const pg_conn*> all;
  return all;
}
int scopes = 0;   // NoRetry scopes open

// Asks the server to stop the statement, on a thread of its own: the request opens a connection of
// its own and waits for the server to close it, which a silent server may never do.
void cancelAside(PGconn* conn) {
  PGcancel* cancel = PQgetCancel(conn);
  if (!cancel) return;
  std::thread([cancel] {
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
  }).detach();
}

// Gives a connection up for `reason` (empty: for silence).
void giveUpFor(PGconn* conn, const QString& reason) {
  {
    QMutexLocker guard(&connectionsLock);
    givenUp().insert(conn, reason);
    if (scopes > 0) failedInScope().insert(conn);
  }
  cancelAside(conn);
  const int fd = PQsocket(conn);
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  PQconsumeInput(conn);   // meets the end of the socket: the connection is bad from here on
}

// The system's own text for an error number.
QString systemText(int error) { return qt_error_string(error); }

// Waits for the socket (`events`) until the limit on silence; 1 ready, 0 silent, -1 broken. A wait
// the system refuses gives the connection up with the system's reason.
int waitSocket(PGconn* conn, short events, Clock::time_point lastHeard) {
  const int fd = PQsocket(conn);
  if (fd < 0) return -1;
  for (;;) {
    const Clock::time_point end = lastHeard + limit();
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    if (left <= 0) return 0;
    pollfd p{fd, events, 0};
    const int rc = ::poll(&p, 1, int(std::min<qint64>(left, 1000 * 60 * 60)));
    if (rc > 0) return 1;
    if (rc < 0 && errno != EINTR) {
      giveUpFor(conn, systemText(errno));
      return -1;
    }
  }
}

}  // namespace

void giveUp(PGconn* conn) { giveUpFor(conn, {}); }

milliseconds silenceLimit() { return limit(); }
void setSilenceLimit(milliseconds value) { limitMs() = (value.count() > 0 ? value : initialLimit()).count(); }

NoRetry::NoRetry() {
  QMutexLocker guard(&connectionsLock);
  ++scopes;
}
NoRetry::~NoRetry() {
  QMutexLocker guard(&connectionsLock);
  if (--scopes == 0) failedInScope().clear();
}

bool mayRetry(const pg_conn* conn) {
  QMutexLocker guard(&connectionsLock);
  return !failedInScope().contains(conn);
}
void noteFailedReconnect(const pg_conn* conn) {
  QMutexLocker guard(&connectionsLock);
  if (scopes > 0) failedInScope().insert(conn);
}

bool connectWithin(PGconn* conn, QString* failure) {
  const auto failed = [&](const QString& why) {
    if (failure) *failure = why;
    return false;
  };
  if (!conn || PQstatus(conn) == CONNECTION_BAD) return failed(conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString());
  const Clock::time_point end = Clock::now() + std::min<milliseconds>(limit(), std::chrono::seconds(4));
  PostgresPollingStatusType state = PGRES_POLLING_WRITING;
  for (;;) {
    if (state == PGRES_POLLING_OK) return true;
    if (state == PGRES_POLLING_FAILED) return failed(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    // libpq may move to another socket between attempts: asked anew each time.
    const int fd = PQsocket(conn);
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    if (fd < 0 || left <= 0) break;
    pollfd p{fd, short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const int rc = ::poll(&p, 1, int(left));
    if (rc < 0 && errno != EINTR) return failed(systemText(errno));
    if (rc == 0) break;
    if (rc > 0) state = PQconnectPoll(conn);
  }
  // Out of time: the attempt is left as it is (a statement cannot go on it, and the next reconnect
  // starts afresh), and said as libpq says its own connect timeout.
  return failed(QStringLiteral("timeout expired"));
}

namespace {
// What is queued goes out; an answer arriving meanwhile is taken in so neither side stalls.
bool flushFrom(PGconn* conn, Clock::time_point& heard) {
  for (;;) {
    const int f = PQflush(conn);
    if (f == 0) return true;
    if (f < 0) return false;
    const int w = waitSocket(conn, POLLIN | POLLOUT, heard);
    if (w == 0) {
      giveUp(conn);
      return false;
    }
    if (w < 0 || !PQconsumeInput(conn)) return false;
    heard = Clock::now();
  }
}
}  // namespace

bool flush(PGconn* conn) {
  if (!conn || PQstatus(conn) != CONNECTION_OK) return false;
  Clock::time_point heard = Clock::now();
  return flushFrom(conn, heard);
}

bool awaitResult(PGconn* conn) {
  if (!conn || PQstatus(conn) != CONNECTION_OK) return false;
  Clock::time_point heard = Clock::now();
  if (!flushFrom(conn, heard)) return false;
  while (PQisBusy(conn)) {
    const int w = waitSocket(conn, POLLIN, heard);
    if (w == 0) {
      giveUp(conn);
      return false;
    }
    if (w < 0 || !PQconsumeInput(conn)) return false;
    heard = Clock::now();
  }
  return true;
}

pg_result* lastResult(PGconn* conn) {
  PGresult* last = nullptr;
  for (;;) {
    awaitResult(conn);
    PGresult* r = PQgetResult(conn);
    if (!r) break;
    PQclear(last);
    last = r;
  }
  return last;
}

pg_result* exec(PGconn* conn, const char* sql) {
  countRoundTrip();
  if (!PQsendQuery(conn, sql)) return nullptr;
  return lastResult(conn);
}

pg_result* execParams(PGconn* conn, const char* sql, int count, const char* const* values) {
  countRoundTrip();
  if (!PQsendQueryParams(conn, sql, count, nullptr, values, nullptr, nullptr, 0)) return nullptr;
  return lastResult(conn);
}

bool silenced(const pg_conn* conn) {
  QMutexLocker guard(&connectionsLock);
  const auto it = givenUp().constFind(conn);
  return it != givenUp().cend() && it->isEmpty();
}

void forget(const pg_conn* conn) {
  QMutexLocker guard(&connectionsLock);
  givenUp().remove(conn);
}

void release(const pg_conn* conn) {
  QMutexLocker guard(&connectionsLock);
  givenUp().remove(conn);
  failedInScope().remove(conn);
}

bool broken(PGconn* conn) {
  if (!conn) return true;
  {
    QMutexLocker guard(&connectionsLock);
    if (givenUp().contains(conn)) return true;
  }
  if (PQstatus(conn) != CONNECTION_OK) return true;
  const int fd = PQsocket(conn);
  if (fd < 0) return true;
  // The server spoke unasked: a notice, or the end of the connection (a restart says so first).
  // What came is read until the socket has nothing more, so an end behind a last message is met too.
  for (int i = 0; i < 8; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    if (!PQconsumeInput(conn)) return true;
  }
  return PQstatus(conn) != CONNECTION_OK;
}

QString lostMessage(const QString& host, const QString& systemText) {
  QString text = QStringLiteral("与服务器 %1 的连接已断开").arg(host);
  const QString system = systemText.trimmed();
  if (!system.isEmpty()) text += QStringLiteral("：") + system;
  return text;
}

QString silentMessage(const QString& host) {
  const qint64 seconds = std::max<qint64>(1, (limit().count() + 999) / 1000);
  return QStringLiteral("服务器 %1 没有响应（%2 秒无应答），操作已取消").arg(host).arg(seconds);
}

Failure failureOf(PGconn* conn, const PGresult* r) {
  const QString message =
      QString::fromUtf8(r && *PQresultErrorMessage(r) ? PQresultErrorMessage(r) : conn ? PQerrorMessage(conn) : "").trimmed();
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    const QString host = conn ? QString::fromUtf8(PQhost(conn)) : QString();
    std::optional<QString> givenUpFor;
    if (conn) {
      QMutexLocker guard(&connectionsLock);
      if (givenUp().contains(conn)) givenUpFor = givenUp().value(conn);
    }
    if (givenUpFor && givenUpFor->isEmpty()) return {silentMessage(host), lostCode(), true};
    return {lostMessage(host, givenUpFor ? *givenUpFor : message), lostCode(), true};
  }
  return {message, r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString(), false};
}

}  // namespace db::pg
