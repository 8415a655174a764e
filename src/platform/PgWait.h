#pragma once
// Every wait on a PostgreSQL server ends. A statement is sent without blocking and its answer awaited
// with poll() against a limit on silence: when the server says nothing for that long, the statement is
// cancelled (as far as the server can still be reached), the socket is shut, and the connection reads
// as lost, so its transaction is rolled back by the server and the next action opens a new one.
#include <QString>
#include <chrono>

struct pg_conn;
struct pg_result;

namespace db::pg {

// How long the server may stay silent while a statement waits: 60 s unless LORVAN_SERVER_SILENCE_MS
// says otherwise; tests shorten it.
std::chrono::milliseconds silenceLimit();
void setSilenceLimit(std::chrono::milliseconds limit);

// Within its scope (logout), once a connection has been given up or could not be reached again, no
// further reconnect of that connection is tried, on whichever thread it would run (a background
// read reconnects on a thread of its own): the rest fails at once, so the scope ends within about
// one limit whatever the server does. The scope holds for the whole process while it lasts.
class NoRetry {
public:
  NoRetry();
  ~NoRetry();
  NoRetry(const NoRetry&) = delete;
  NoRetry& operator=(const NoRetry&) = delete;
};
// Whether a reconnect of `conn` may be tried now (false inside a NoRetry scope after it failed).
bool mayRetry(const pg_conn* conn);
// A reconnect of `conn` failed.
void noteFailedReconnect(const pg_conn* conn);
// Completes a connection begun by PQconnectStartParams or PQresetStart within the limit on silence
// (at most 4 s, whatever attempts libpq makes meanwhile); false when it failed, with the reason in
// `failure`: libpq's, "timeout expired" when the time ran out, or the system's when it refused the wait.
bool connectWithin(pg_conn* conn, QString* failure = nullptr);

// Sends what is queued and waits until a whole result can be read without blocking. False when the
// server stayed silent past the limit or the system refused the wait (the connection is then given
// up), or the connection broke; PQgetResult then returns at once.
bool awaitResult(pg_conn* conn);
// Sends what is queued, within the limit; false when it could not (the connection is then given up).
bool flush(pg_conn* conn);
// Gives a connection up: its statement is cancelled where the server still listens, and the socket
// shut, so the connection reads as lost (silenced) until it is opened again.
void giveUp(pg_conn* conn);
// Every result of what was sent, the last one kept (the others cleared), each awaited as above.
pg_result* lastResult(pg_conn* conn);
// A statement without values, or with them, sent and awaited: the last result (null when none came).
pg_result* exec(pg_conn* conn, const char* sql);
pg_result* execParams(pg_conn* conn, const char* sql, int count, const char* const* values);

// Whether the connection was given up for silence (until it is opened again).
bool silenced(const pg_conn* conn);
// The connection is opened again: it is given up no longer.
void forget(const pg_conn* conn);
// The connection is closed: nothing is kept of it (its address may come again for another).
void release(const pg_conn* conn);
// Whether a connection that is not inside a statement has broken meanwhile: the server closed it
// (restart, a cut network that reset it) or it was given up. Reads what the socket holds, never waits.
bool broken(pg_conn* conn);

// The Chinese reasons, naming the server, with the system's own text after them.
QString lostMessage(const QString& host, const QString& systemText);
QString silentMessage(const QString& host);
// The SQLSTATE class of a lost connection, carried by DbError::code.
inline QString lostCode() { return QStringLiteral("08006"); }

// Why a statement failed: the server's text and SQLSTATE, or, when the connection itself is gone,
// the Chinese reason naming the server under lostCode().
struct Failure {
  QString text;
  QString code;
  bool lost = false;
};
Failure failureOf(pg_conn* conn, const pg_result* r);

}  // namespace db::pg
