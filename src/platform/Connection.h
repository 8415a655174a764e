#pragma once
// One database connection (SQLite file or PostgreSQL database) with bound-value helpers. Its parts:
// Connection.cpp opens and closes it and runs statements; ConnectionGate.cpp holds the gate every
// statement passes (the text check, a pending read taken in, the reconnect, the test-only faults);
// ConnectionLater.cpp the background read (readLater), whose reconnect runs aside; ConnectionPg.cpp
// the PostgreSQL driver under it, straight through libpq.
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

struct sqlite3_stmt;

namespace db {

struct PendingRead;

enum class Engine { Sqlite, Postgres };

// Where a database lives. For SQLite `location` is the file path; for PostgreSQL it is the host
// (port, role and password come from the libpq settings unless `port` is set).
struct Target {
  Engine engine = Engine::Sqlite;
  QString location;
  QString database;   // PostgreSQL database name
  int port = -1;      // -1: libpq default (PGPORT)
  QString describe() const;
};

// A failed statement, carried to the service that decides what the user is told.
class DbError : public std::runtime_error {
public:
  explicit DbError(const QString& message, const QString& nativeCode = {})
      : std::runtime_error(message.toStdString()), text(message), code(nativeCode) {}
  // A unique index refused the row (SQLSTATE 23505 on PostgreSQL, a UNIQUE constraint on SQLite).
  bool isUniqueViolation() const;
  // The connection to the server was lost or given up for silence (SQLSTATE class 08).
  bool connectionLost() const { return code.startsWith(QLatin1String("08")); }
  QString text;
  QString code;   // the engine's own error code, when the engine gave one
  // The connection broke after COMMIT was sent: whether the transaction stands is not known here.
  bool outcomeUnknown = false;
};

class Connection {
public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the database; a missing SQLite file or PostgreSQL database is created when `create` is set.
  // Returns false and keeps the reason in lastError() when it cannot.
  bool open(const Target& target, bool create = true);
  void close();
  bool isOpen() const;
  bool isSqlite() const { return target_.engine == Engine::Sqlite; }
  bool isPostgres() const { return target_.engine == Engine::Postgres; }
  const Target& target() const { return target_; }
  QString lastError() const { return lastError_; }
  QSqlDatabase& database() { return db_; }

  // Runs a statement with bound values; throws DbError on failure. Returns the rows affected.
  int execute(const QString& sql, const QVariantList& binds = {});
  // Runs a query with bound values; throws DbError on failure. The query is positioned before the
  // first row and reads forward only. With values, the statement is kept for the next call.
  QSqlQuery select(const QString& sql, const QVariantList& binds = {});
  // Every row of a query with bound values, read at once; throws DbError on failure. The statement
  // is kept for the next call however many rows it returned.
  QList<QVariantList> rows(const QString& sql, const QVariantList& binds);
  // Every column of every row of a query as a 64-bit integer (a null as 0), row after row; throws
  // DbError on failure. For reads of row ids and counts over a document's lines: on SQLite the rows
  // are read straight through the library, without a value object per cell. The statement is kept.
  QList<qint64> integers(const QString& sql, const QVariantList& binds);
  // The first column of the first row, or an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const QVariantList& binds = {});
  // Non-throwing form of execute(): false on failure, the reason in lastError().
  bool tryExecute(const QString& sql, const QVariantList& binds = {}, int* rowsAffected = nullptr);

  // A read that does not hold up this thread while the server answers (PostgreSQL): it is sent now
  // and `done` gets its rows, or the reason it failed, on this thread from the event loop once they
  // have come. A statement run on the connection meanwhile first takes the answer in (at most the
  // rest of one round trip). On SQLite the read runs at once and `done` is called before this
  // returns. Nothing is sent, and false returned, inside a transaction or while a read is pending.
  using ReadDone = std::function<void(const QList<QVariantList>& rows, const QString& failure)>;
  bool readLater(const QString& sql, const QVariantList& binds, ReadDone done);
  bool readPending() const { return bool(pending_); }

  // Another SQLite file opened read-only beside this SQLite database under `schema` (lv_biz), so
  // one statement reads it and writes here. Outside any transaction only; false (the reason in
  // lastError()) when SQLite refuses. A later transaction here reads one moment of that file.
  bool attachReadOnly(const QString& file, const QString& schema);
  void detach(const QString& schema);
  // The file attached under `schema`, or "" when none is.
  QString attachedFile(const QString& schema) const { return attached_.value(schema); }

  // Test-only fault injection, shared by every connection of the process and inert until a test
  // arms it. The statement `n` statements from now (1: the next) fails with a DbError, or the first
  // statement whose text matches `pattern`; either fires once. While armed, the statements run
  // are counted and their texts kept, so a test can count an action's statements and aim at one.
  static void failStatement(int n);
  static void failMatching(const QRegularExpression& pattern);
  static void countStatements();          // arm counting only
  static void disarmFaults();             // inert again; the count and texts stay readable
  static int statementCount();
  static QStringList statementTexts();
  struct TracedStatement {
    const Connection* connection;
    int depth;   // transaction depth when it ran: 0 outside a transaction
    QString sql;
  };
  static QList<TracedStatement> statementTrace();
  static bool faultFired();

  // The outermost level of a Transaction. On PostgreSQL the BEGIN goes with the transaction's first
  // statement, in its round trip; endDeferred() is true (and the BEGIN dropped) when none went, so
  // the transaction's end needs no statement either.
  void begin();
  bool endDeferred();
  // Sends a held-back BEGIN now, for statements sent through libpq beside the driver. Throws DbError.
  void sendDeferredBegin();

  // Transaction depth bookkeeping for Transaction (nested levels are savepoints).
  int transactionDepth() const { return depth_; }
  // Called once a transaction or savepoint has begun or ended: the connection takes statements
  // again, so the kept statements dropped meanwhile are freed now.
  void setTransactionDepth(int depth);
  // The prepared statements the connection keeps (at most kKeptStatements), for tests.
  int keptStatements() const { return int(statements_.size()); }
  static constexpr int kKeptStatements = 256;

  // A statement of this SQLite connection prepared once and kept by its text (as integers() keeps
  // its own), finalized before the database closes or a file is detached; the caller resets it
  // after each run. Throws DbError.
  sqlite3_stmt* keptStatement(const QString& sql);

  // The gate every statement passes before it goes, also one sent on this connection's handle
  // outside the calls above (db::streamRows, db::DirectRead), and a background read: text that
  // cannot be saved among the values is refused, a read still on its way is taken in, and outside a
  // transaction a connection to the server that has broken meanwhile is opened again and the server
  // session it left behind is ended (the reconnect). Throws DbError when the statement cannot go; a
  // test's armed fault fires here.
  void beforeStatement(const QString& sql, const QVariantList& binds = {}) const { pass(sql, binds, nullptr); }

private:
  // The gate itself. Given `later`, the answer of a background read, the reconnect goes aside: it
  // runs on a thread of its own, the read (and `later`) kept in pending_ to pass the gate again once
  // it has ended, and false is returned. Otherwise true: the statement goes now.
  bool pass(const QString& sql, const QVariantList& binds, ReadDone* later) const;
  // The reconnect the connection needs now, decided on this thread: none (empty), or the work that
  // opens a broken connection to the server again with the session's settings and ends the session
  // it had before anything is read (it may hold locks, or still be committing what this program
  // gave up on). The work returns what to tell, naming the server, or empty when the connection is
  // back; it may run on another thread while nothing else uses the connection.
  std::function<QString()> reconnectWork() const;
  // Its two steps: the connection opened again (`silent`: it had been given up for silence), then
  // the server session left behind by the connection ended; each returns empty, or what to tell
  // (a session not yet ended is tried again before the next statement).
  QString reopenLost(bool silent) const;
  QString endAbandoned() const;
  mutable bool abandonedLeft_ = false;
  // When the last reconnect failed (steady clock, ms): a background read waits a while before it
  // tries again, so a server that is away is not asked at every poll.
  mutable qint64 reconnectFailedAt_ = 0;
  bool reconnectBackingOff() const;
  // The reconnect of a background read, started on a thread of its own (ConnectionLater.cpp).
  void reconnectAside(std::function<QString()> work, const QString& sql, const QVariantList& binds, ReadDone done) const;
  // The test-only fault injection of the gate.
  void injectFault(const QString& sql) const;
  // Takes in the answer of a pending read (its `done` is queued), so the connection is free.
  void settle() const;
  void pollPending();
  // The parts of readLater: the read through the gate, then sent and awaited, or its failure
  // handed over; a reconnect aside that has ended.
  void read(const QString& sql, const QVariantList& binds, ReadDone done);
  void sendRead(const QString& sql, const QVariantList& binds, ReadDone done);
  void reconnected();
  mutable std::unique_ptr<PendingRead> pending_;
  QSqlQuery prepare(const QString& sql, const QVariantList& binds);
  // Whether a statement without values runs unkept: on PostgreSQL, which cannot prepare DDL or
  // transaction control, and on either engine when it changes tables.
  bool runsDirect(const QString& sql, const QVariantList& binds) const;
  // Runs a statement through its kept prepared form; the caller reads it, then finishes it.
  QSqlQuery& run(const QString& sql, const QVariantList& binds);
  // Ends the reading of a kept statement that has given its last row; a read that failed drops the
  // statement and throws DbError.
  void endRead(const QString& sql, QSqlQuery& q);
  QSqlDatabase db_;
  // The statements integers() keeps on SQLite, by their text; finalized before the database closes.
  QHash<QString, sqlite3_stmt*> direct_;
  void finalizeDirect();
  // Prepared statements kept by their text: a save runs the same few statements every time (on
  // SQLite each preparation compiles the statement; on PostgreSQL a statement goes with its values
  // each time, and keeping it only keeps its text numbered).
  QHash<QString, QSqlQuery> statements_;
  // Drops a kept statement; inside a PostgreSQL transaction it is freed once the transaction has
  // ended (setTransactionDepth).
  void retire(QSqlQuery q);
  void retireAll();
  QHash<QString, QString> attached_;
  QString name_;
  Target target_;
  QString lastError_;
  int depth_ = 0;
};

}  // namespace db
