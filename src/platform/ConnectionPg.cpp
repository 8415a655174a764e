#include "platform/ConnectionPg.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <libpq-fe.h>
#include <limits>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CLibrary.h"
#include "platform/PgSettings.h"
#include "platform/PgWait.h"

Q_DECLARE_OPAQUE_POINTER(PGconn*)
Q_DECLARE_METATYPE(PGconn*)

namespace db::pg {

namespace {

QAtomicInteger<qint64> trips;

// The value type of a column, by its type's oid, as Qt's PostgreSQL driver names it.
QMetaType::Type typeOf(Oid type) {
  switch (type) {
    case 16: return QMetaType::Bool;                                   // bool
    case 20: return QMetaType::LongLong;                               // int8
    case 21: case 23: case 24: case 26: case 28: case 29: return QMetaType::Int;   // int2, int4, regproc, oid, xid, cid
    case 700: case 701: case 1700: return QMetaType::Double;           // float4, float8, numeric
    case 702: case 703: case 1082: return QMetaType::QDate;            // abstime, reltime, date
    case 1083: case 1266: return QMetaType::QTime;                     // time, timetz
    case 1114: case 1184: return QMetaType::QDateTime;                 // timestamp, timestamptz
    case 17: return QMetaType::QByteArray;                             // bytea
    default: return QMetaType::QString;
  }
}

QVariant valueOf(const PGresult* r, int row, int column, QSql::NumericalPrecisionPolicy policy) {
  const Oid oid = PQftype(r, column);
  const QMetaType::Type type = typeOf(oid);
  if (PQgetisnull(r, row, column)) return QVariant(QMetaType(type));
  const char* val = PQgetvalue(r, row, column);
  const int length = PQgetlength(r, row, column);
  const QByteArray bytes = QByteArray::fromRawData(val, length);
  switch (type) {
    case QMetaType::Bool: return QVariant(bool(val[0] == 't'));
    case QMetaType::QString: return QString::fromUtf8(val, length);
    // As Qt's driver reads it: a whole number of eight bytes that is not negative comes unsigned.
    case QMetaType::LongLong: return val[0] == '-' ? QVariant(bytes.toLongLong()) : QVariant(bytes.toULongLong());
    case QMetaType::Int: return QVariant(int(std::atoi(val)));
    case QMetaType::Double: {
      if (oid == 1700 && policy == QSql::HighPrecision) return QString::fromLatin1(val, length);
      bool ok = false;
      double d = bytes.toDouble(&ok);
      if (!ok) {
        if (qstricmp(val, "NaN") == 0) d = std::numeric_limits<double>::quiet_NaN();
        else if (qstricmp(val, "Infinity") == 0) d = std::numeric_limits<double>::infinity();
        else if (qstricmp(val, "-Infinity") == 0) d = -std::numeric_limits<double>::infinity();
        else return QVariant();
      }
      if (oid == 1700) {
        if (policy == QSql::LowPrecisionInt64) return QVariant(qlonglong(d));
        if (policy == QSql::LowPrecisionInt32) return QVariant(int(d));
      }
      return QVariant(d);
    }
    case QMetaType::QDate: return QVariant(QDate::fromString(QString::fromLatin1(val, length), Qt::ISODate));
    case QMetaType::QTime: return QVariant(QTime::fromString(QString::fromLatin1(val, length), Qt::ISODate));
    case QMetaType::QDateTime: {
      QString text = QString::fromLatin1(val, length);
      // An offset in whole hours ("+08") is read as ISO writes it ("+08:00").
      if (text.size() > 2 && (text.at(text.size() - 3) == u'+' || text.at(text.size() - 3) == u'-')) text += QStringLiteral(":00");
      const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
      return QVariant(moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime());
    }
    case QMetaType::QByteArray: {
      size_t n = 0;
      unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &n);
      const QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(n));
      PQfreemem(raw);
      return out;
    }
    default: return QVariant();
  }
}

QSqlRecord recordOf(const PGresult* r) {
  QSqlRecord record;
  if (!r) return record;
  for (int i = 0; i < PQnfields(r); ++i) record.append(QSqlField(QString::fromUtf8(PQfname(r, i)), QMetaType(typeOf(PQftype(r, i)))));
  return record;
}

// The error of a failed statement, as Qt's driver reports it: the server's text and its SQLSTATE.
QSqlError errorOf(PGconn* conn, const PGresult* r, const QString& what, QSqlError::ErrorType type) {
  // A connection that is gone is said in Chinese, naming the server, whatever statement met it.
  const Failure f = failureOf(conn, r);
  return QSqlError(QStringLiteral("QPSQL: ") + what, f.text, f.lost ? QSqlError::ConnectionError : type, f.code);
}

bool succeeded(const PGresult* r) {
  const ExecStatusType s = PQresultStatus(r);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

class Driver;

// The answers of several statements sent at once and followed by one sync: one round trip. Each
// statement's first result, in order (an aborted one's too); the caller clears them.
std::vector<PGresult*> pipeline(PGconn* c, const std::vector<std::pair<QByteArray, const clib::PgValues*>>& statements) {
  std::vector<PGresult*> out;
  if (!PQenterPipelineMode(c)) return out;
  for (const auto& [sql, values] : statements)
    PQsendQueryParams(c, sql.constData(), values ? values->count() : 0, nullptr, values ? values->values() : nullptr,
                      nullptr, nullptr, 0);
  PQpipelineSync(c);
  countRoundTrip();
  out.assign(statements.size(), nullptr);
  for (size_t i = 0; i < statements.size();) {
    awaitResult(c);
    PGresult* r = PQgetResult(c);
    if (!r) {
      ++i;   // this statement's results have ended
      continue;
    }
    if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {   // a broken connection ends early
      PQclear(r);
      break;
    }
    if (!out[i]) out[i] = r;
    else PQclear(r);
  }
  // Everything up to the sync is read before the connection leaves the pipeline.
  while (PQpipelineStatus(c) != PQ_PIPELINE_OFF) {
    awaitResult(c);
    PGresult* r = PQgetResult(c);
    if (r && PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
      PQclear(r);
      PQexitPipelineMode(c);
      break;
    }
    if (!r && PQexitPipelineMode(c)) break;
    PQclear(r);
    if (PQstatus(c) != CONNECTION_OK) break;
  }
  return out;
}

class Result final : public QSqlResult {
public:
  explicit Result(const QSqlDriver* driver) : QSqlResult(driver) {}
  ~Result() override { PQclear(res_); }

protected:
  QVariant data(int i) override { return valueOf(res_, at(), i, numericalPrecisionPolicy()); }
  bool isNull(int i) override { return PQgetisnull(res_, at(), i) != 0; }
  bool reset(const QString& query) override {
    numbered_.clear();
    // A transaction's BEGIN still to go goes in front, in the same round trip.
    return finish(sendPlain(takeDeferredBegin(driver()) ? "BEGIN;" + query.toUtf8() : query.toUtf8()));
  }
  bool prepare(const QString& query) override {
    setQuery(query);
    numbered_ = clib::numbered(query);
    return true;
  }
  bool exec() override {
    const clib::PgValues values(boundValues());
    PGconn* c = conn();
    if (!c) return finish(nullptr);
    if (takeDeferredBegin(driver())) {
      // The transaction's BEGIN and this statement in one round trip.
      const std::vector<PGresult*> r = pipeline(c, {{QByteArrayLiteral("BEGIN"), nullptr}, {numbered_, &values}});
      if (r.size() != 2) return finish(nullptr);
      if (!succeeded(r[0])) {
        PQclear(r[1]);
        return finish(r[0]);
      }
      PQclear(r[0]);
      return finish(r[1]);
    }
    return finish(execParams(c, numbered_.constData(), values.count(), values.values()));
  }
  bool fetch(int i) override {
    if (!isActive() || i < 0 || i >= rows_) return false;
    setAt(i);
    return true;
  }
  bool fetchFirst() override { return fetch(0); }
  bool fetchLast() override { return fetch(rows_ - 1); }
  int size() override { return isSelect() ? rows_ : -1; }
  int numRowsAffected() override { return res_ ? std::atoi(PQcmdTuples(res_)) : -1; }
  QSqlRecord record() const override { return isActive() && isSelect() ? recordOf(res_) : QSqlRecord(); }
  QVariant handle() const override { return QVariant::fromValue(static_cast<void*>(res_)); }
  void detachFromResultSet() override {
    PQclear(res_);
    res_ = nullptr;
    rows_ = 0;
  }

private:
  PGconn* conn() const {
    const QVariant h = driver() ? driver()->handle() : QVariant();
    return h.isValid() ? h.value<PGconn*>() : nullptr;
  }
  PGresult* sendPlain(const QByteArray& sql) {
    PGconn* c = conn();
    if (!c) return nullptr;
    return db::pg::exec(c, sql.constData());
  }
  bool finish(PGresult* r) {
    PQclear(res_);
    res_ = r;
    rows_ = 0;
    setAt(QSql::BeforeFirstRow);
    if (!r || !succeeded(r)) {
      setLastError(errorOf(conn(), r, QStringLiteral("Unable to create query"), QSqlError::StatementError));
      PQclear(res_);
      res_ = nullptr;
      setActive(false);
      return false;
    }
    setSelect(PQresultStatus(r) == PGRES_TUPLES_OK);
    rows_ = isSelect() ? PQntuples(r) : 0;
    setActive(true);
    return true;
  }
  PGresult* res_ = nullptr;
  QByteArray numbered_;
  int rows_ = 0;
};

class Driver final : public QSqlDriver {
public:
  Driver() = default;
  ~Driver() override { close(); }

  bool hasFeature(DriverFeature f) const override {
    switch (f) {
      case Transactions: case QuerySize: case BLOB: case Unicode: case PreparedQueries: case PositionalPlaceholders:
        return true;
      default:
        return false;
    }
  }

  bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
            const QString& /*options*/) override {
    close();
    QList<QByteArray> keys, values;
    const auto add = [&](const char* key, const QString& value) {
      if (value.isEmpty()) return;
      keys << key;
      values << value.toUtf8();
    };
    add("host", host);
    if (port > 0) add("port", QString::number(port));
    add("dbname", db);
    add("user", user);
    add("password", password);
    // A dead host or a cut network is found within about 30 s; a silent server that keeps its
    // socket is the wait's own limit.
    for (const auto& [key, value] : networkSettings()) {
      keys << key;
      values << value;
    }
    // The session's settings go with the request, not as statements of their own afterwards. The
    // server ends a session of ours left idle in a transaction past the limit on silence, and probes
    // a client that has gone quiet, so a workstation that vanished holds no lock for long.
    add("client_encoding", QStringLiteral("UTF8"));
    add("options", QStringLiteral("-c DateStyle=ISO -c idle_in_transaction_session_timeout=%1 %2")
                        .arg(std::max<qint64>(1000, silenceLimit().count()))
                        .arg(QString::fromLatin1(serverNetworkOptions())));
    // A name of this connection's own: a session it abandons is told from any other on that server.
    add("application_name", name_);
    std::vector<const char*> k, v;
    for (int i = 0; i < keys.size(); ++i) {
      k.push_back(keys.at(i).constData());
      v.push_back(values.at(i).constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    countRoundTrip();
    conn_ = PQconnectStartParams(k.data(), v.data(), 0);
    QString failure;
    if (!connectWithin(conn_, &failure)) {
      setLastError(QSqlError(QStringLiteral("QPSQL: Unable to connect"), failure, QSqlError::ConnectionError));
      PQfinish(conn_);
      conn_ = nullptr;
      setOpenError(true);
      return false;
    }
    // Statements are sent without blocking and awaited with a limit (platform/PgWait.h).
    PQsetnonblocking(conn_, 1);
    pid_ = PQbackendPID(conn_);
    setOpen(true);
    setOpenError(false);
    return true;
  }

  // Opens the connection again with the same settings, after it was lost; the reason in lastError.
  // The server session the lost connection had is remembered, to be ended (endAbandoned).
  bool reopen() {
    if (!conn_) return false;
    beginDeferred = false;
    if (!mayRetry(conn_)) {
      setLastError(QSqlError());
      return false;
    }
    // libpq no longer tells the pid of a connection that has failed: it was kept as it opened.
    if (pid_ > 0) abandoned_ = std::exchange(pid_, 0);
    forget(conn_);
    countRoundTrip();
    QString failure;
    if (!PQresetStart(conn_) || !connectWithin(conn_, &failure)) {
      noteFailedReconnect(conn_);
      if (failure.isEmpty()) failure = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
      setLastError(QSqlError(QStringLiteral("QPSQL: Unable to connect"), failure, QSqlError::ConnectionError));
      return false;
    }
    PQsetnonblocking(conn_, 1);
    pid_ = PQbackendPID(conn_);
    return true;
  }

  // Ends the server session a lost connection left behind, and waits (within the limit on silence)
  // until it has gone: until then it may still hold locks, or still be committing a transaction this
  // program has given up on. True when no such session is left; else the reason.
  bool endAbandoned(QString* reason) {
    if (abandoned_ <= 0) return true;
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
    const QByteArray pid = QByteArray::number(abandoned_);
    const QByteArray app = name_.toUtf8();
    const char* values[] = {pid.constData(), app.constData()};
    const auto ask = [&](const char* sql) {
      PGresult* r = execParams(conn_, sql, 2, values);
      const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
      const bool row = ok && PQntuples(r) > 0;
      if (!ok && reason) *reason = failureOf(conn_, r).text;
      PQclear(r);
      return ok ? std::optional<bool>(row) : std::nullopt;
    };
    // The pid alone could by now name another client's session: the application name is this connection's.
    const char* present = "select 1 from pg_stat_activity where pid = $1::int and application_name = $2";
    if (!ask("select pg_terminate_backend(pid) from pg_stat_activity where pid = $1::int and application_name = $2"))
      return false;
    const auto end = std::chrono::steady_clock::now() + silenceLimit();
    for (;;) {
      const std::optional<bool> still = ask(present);
      if (!still) return false;
      if (!*still) break;
      if (std::chrono::steady_clock::now() >= end) {
        if (reason)
          *reason = QStringLiteral("服务器 %1 上中断的会话（进程 %2）在 %3 秒内没有结束")
                        .arg(QString::fromUtf8(PQhost(conn_)))
                        .arg(abandoned_)
                        .arg((silenceLimit().count() + 999) / 1000);
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    abandoned_ = 0;
    return true;
  }

  void close() override {
    pid_ = 0;
    abandoned_ = 0;
    beginDeferred = false;
    if (conn_) release(conn_);
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    if (isOpen()) {
      setOpen(false);
      setOpenError(false);
    }
  }

  QSqlResult* createResult() const override { return new Result(this); }
  QVariant handle() const override { return QVariant::fromValue(conn_); }

  bool beginTransaction() override { return plain("BEGIN"); }
  bool commitTransaction() override { return plain("COMMIT"); }
  bool rollbackTransaction() override { return plain("ROLLBACK"); }

  QStringList tables(QSql::TableType type) const override {
    QStringList kinds;
    if (type & QSql::Tables) kinds << QStringLiteral("'r'");
    if (type & QSql::Views) kinds << QStringLiteral("'v'");
    QStringList out;
    if (kinds.isEmpty() || !conn_) return out;
    const QByteArray sql = QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                          "where n.nspname = current_schema() and c.relkind in (%1) order by 1")
                               .arg(kinds.join(u','))
                               .toUtf8();
    PGresult* r = exec(conn_, sql.constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
      for (int i = 0; i < PQntuples(r); ++i) out << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
  }

  QSqlRecord record(const QString& table) const override {
    if (!conn_) return {};
    const bool quoted = isIdentifierEscaped(table, TableName);
    const QString name = quoted ? table : escapeIdentifier(table.toLower(), TableName);
    PGresult* r = exec(conn_, QStringLiteral("select * from %1 limit 0").arg(name).toUtf8().constData());
    const QSqlRecord out = PQresultStatus(r) == PGRES_TUPLES_OK ? recordOf(r) : QSqlRecord();
    PQclear(r);
    return out;
  }

  mutable bool beginDeferred = false;   // Connection::begin: the BEGIN goes with the next statement
  QString name_;                        // the application name of this connection's sessions

  QString escapeIdentifier(const QString& identifier, IdentifierType type) const override {
    if (identifier.isEmpty() || isIdentifierEscaped(identifier, type)) return identifier;
    QString res = identifier;
    res.replace(u'"', QStringLiteral("\"\""));
    res.replace(u'.', QStringLiteral("\".\""));
    return u'"' + res + u'"';
  }

private:
  bool plain(const char* sql) {
    if (!conn_) return false;
    PGresult* r = exec(conn_, sql);
    const bool ok = succeeded(r);
    if (!ok) setLastError(errorOf(conn_, r, QString::fromLatin1(sql), QSqlError::TransactionError));
    PQclear(r);
    return ok;
  }
  PGconn* conn_ = nullptr;
  int pid_ = 0;         // the server session of the connection, as it opened
  int abandoned_ = 0;   // the server session of a lost connection, until it is known to have ended
};

}  // namespace

QSqlDriver* newDriver(const QString& name) {
  auto* driver = new Driver;
  driver->name_ = name.left(63);
  return driver;
}

namespace {
const Driver* ours(const QSqlDriver* d) { return dynamic_cast<const Driver*>(d); }
}  // namespace

void deferBegin(const QSqlDriver* d) {
  if (const Driver* driver = ours(d)) driver->beginDeferred = true;
}

bool takeDeferredBegin(const QSqlDriver* d) {
  const Driver* driver = ours(d);
  return driver && std::exchange(driver->beginDeferred, false);
}

bool beginDeferred(const QSqlDriver* d) {
  const Driver* driver = ours(d);
  return driver && driver->beginDeferred;
}

QVariant value(const pg_result* r, int row, int column) { return valueOf(r, row, column, QSql::LowPrecisionDouble); }

bool reconnect(const QSqlDriver* d, QString* reason) {
  auto* driver = const_cast<Driver*>(ours(d));
  if (!driver) return false;
  if (driver->reopen()) return true;
  if (reason) *reason = driver->lastError().databaseText().trimmed();
  return false;
}

bool endAbandoned(const QSqlDriver* d, QString* reason) {
  auto* driver = const_cast<Driver*>(ours(d));
  return !driver || driver->endAbandoned(reason);
}

qint64 roundTrips() { return trips.loadRelaxed(); }
void countRoundTrip() { trips.fetchAndAddRelaxed(1); }

}  // namespace db::pg
