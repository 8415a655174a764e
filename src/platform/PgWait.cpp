#include "platform/PgWait.h"

#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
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

milliseconds& limit() {
  static milliseconds value = initialLimit();
  return value;
}

thread_local int failures = 0;     // silences and failed reconnects on this thread
thread_local int scopeBase = -1;   // the failures when the present NoRetry scope began; -1: none

QMutex silencedLock;
QSet<const pg_conn*>& silencedSet() {
  static QSet<const pg_conn*> set;
  return set;
}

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

}  // namespace

void giveUp(PGconn* conn) {
  ++failures;
  {
    QMutexLocker guard(&silencedLock);
    silencedSet().insert(conn);
  }
  cancelAside(conn);
  const int fd = PQsocket(conn);
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  PQconsumeInput(conn);   // meets the end of the socket: the connection is bad from here on
}

namespace {

// Waits for the socket (`events`) until the limit on silence; 1 ready, 0 silent, -1 broken.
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
    if (rc < 0 && errno != EINTR) return -1;
  }
}

}  // namespace

milliseconds silenceLimit() { return limit(); }
void setSilenceLimit(milliseconds value) { limit() = value.count() > 0 ? value : initialLimit(); }

NoRetry::NoRetry() : previous_(scopeBase) {
  if (scopeBase < 0) scopeBase = failures;
}
NoRetry::~NoRetry() { scopeBase = previous_; }

bool mayRetry() { return scopeBase < 0 || failures == scopeBase; }
void noteFailedReconnect() { ++failures; }

bool connectWithin(PGconn* conn, bool* timedOut) {
  if (!conn || PQstatus(conn) == CONNECTION_BAD) return false;
  const Clock::time_point end = Clock::now() + std::min<milliseconds>(limit(), std::chrono::seconds(4));
  PostgresPollingStatusType state = PGRES_POLLING_WRITING;
  for (;;) {
    if (state == PGRES_POLLING_OK) return true;
    if (state == PGRES_POLLING_FAILED) return false;
    // libpq may move to another socket between attempts: asked anew each time.
    const int fd = PQsocket(conn);
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
    if (fd < 0 || left <= 0) break;
    pollfd p{fd, short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    const int rc = ::poll(&p, 1, int(left));
    if (rc < 0 && errno != EINTR) break;
    if (rc == 0) break;
    state = PQconnectPoll(conn);
  }
  // Out of time: the attempt is left as it is (a statement cannot go on it, and the next reconnect
  // starts afresh), and said as libpq says its own connect timeout.
  if (timedOut) *timedOut = true;
  return false;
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
  QMutexLocker guard(&silencedLock);
  return silencedSet().contains(conn);
}

void forget(const pg_conn* conn) {
  QMutexLocker guard(&silencedLock);
  silencedSet().remove(conn);
}

bool broken(PGconn* conn) {
  if (!conn) return true;
  if (PQstatus(conn) != CONNECTION_OK || silenced(conn)) return true;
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
    return {conn && silenced(conn) ? silentMessage(host) : lostMessage(host, message), lostCode(), true};
  }
  return {message, r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString(), false};
}

}  // namespace db::pg
