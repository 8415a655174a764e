#include "platform/Connection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QMutex>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <optional>
#include <sqlite3.h>

#include "platform/CLibrary.h"
#include "platform/PrivateFiles.h"
#include "platform/SqliteRows.h"
#include "platform/TextCheck.h"
#include "platform/ConnectionLater.h"
#include "platform/ConnectionPg.h"

namespace db {

namespace {
QAtomicInt counter;

QString errorText(const QSqlError& e) {
  QString text = e.databaseText().trimmed();
  if (text.isEmpty()) text = e.text().trimmed();
  return text;
}

// Keeps the reason of a failed statement and throws it with the engine's code.
[[noreturn]] void fail(QString& lastError, const QSqlError& e) {
  lastError = errorText(e);
  throw DbError(lastError, e.nativeErrorCode());
}

// Rows a kept statement has read, handed to the caller so the statement can run again at once. A
// result longer than the rows read ahead takes the statement along and goes on reading from it.
class ReadResult final : public QSqlResult {
public:
  ReadResult(const QSqlDriver* driver, const QSqlRecord& record, QList<QVariantList> rows,
             std::optional<QSqlQuery> rest = std::nullopt)
      : QSqlResult(driver), record_(record), rows_(std::move(rows)), rest_(std::move(rest)) {
    QSqlResult::setForwardOnly(true);
    setSelect(true);
    setActive(true);
    setAt(QSql::BeforeFirstRow);
  }

protected:
  QVariant data(int i) override { return current_.value(i); }
  bool isNull(int i) override { return current_.value(i).isNull(); }
  bool reset(const QString&) override { return false; }
  bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
  bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
  bool fetchLast() override {
    if (!fetchNext()) return false;
    while (fetchNext()) {
    }
    return true;
  }
  bool fetchNext() override {
    if (next_ < rows_.size()) {
      current_ = std::move(rows_[next_++]);
    } else if (rest_ && rest_->next()) {
      current_.resize(record_.count());
      for (int i = 0; i < current_.size(); ++i) current_[i] = rest_->value(i);
    } else {
      if (rest_) {
        // A result cut short is an error, never the end of the rows.
        if (rest_->lastError().isValid()) setLastError(rest_->lastError());
        rest_.reset();
      }
      current_.clear();
      return false;
    }
    setAt(at() + 1);
    return true;
  }
  int size() override { return rest_ ? -1 : int(rows_.size()); }
  int numRowsAffected() override { return -1; }
  QSqlRecord record() const override { return record_; }

private:
  QSqlRecord record_;
  QList<QVariantList> rows_;
  qsizetype next_ = 0;
  std::optional<QSqlQuery> rest_;   // the statement, while rows remain to read from it
  QVariantList current_;
};

// Text the system writes as empty is stored as "", never NULL: a null QString would bind as NULL and
// a later "= ''" would miss the row. "No value" is a null QVariant (QVariant(), or one made from a type
// alone), which stays NULL.
QVariant bindable(const QVariant& v) {
  if (!v.isNull() && v.typeId() == QMetaType::QString && v.toString().isNull()) return QVariant(QStringLiteral(""));
  return v;
}

// The application name of a server session: this process and a number no other connection has.
QString sessionName() {
  static QAtomicInt made;
  return QStringLiteral("lorvan %1 %2 %3")
      .arg(QCoreApplication::applicationPid())
      .arg(made.fetchAndAddRelaxed(1))
      .arg(QRandomGenerator::global()->generate64(), 0, 36);
}

void applyPostgres(QSqlDatabase& d, const Target& t, const QString& dbName) {
  d.setHostName(t.location);
  d.setDatabaseName(dbName);
  if (t.port > 0) d.setPort(t.port);
}
}  // namespace

bool DbError::isUniqueViolation() const {
  if (code == QLatin1String("23505")) return true;   // PostgreSQL
  // SQLite: the extended codes of a unique or primary key, or the plain constraint code with its text.
  return code == QLatin1String("2067") || code == QLatin1String("1555") ||
         (code == QLatin1String("19") && text.contains(QLatin1String("UNIQUE constraint failed")));
}

QString Target::describe() const {
  return engine == Engine::Sqlite ? location : location + "/" + database;
}

Connection::Connection() : name_(QStringLiteral("lorvan-%1").arg(counter.fetchAndAddRelaxed(1))) {}

Connection::~Connection() { close(); }

bool Connection::open(const Target& target, bool create) {
  close();
  target_ = target;
  lastError_.clear();
  if (target.engine == Engine::Sqlite) {
    QFileInfo fi(target.location);
    if (!create && !fi.exists()) {
      lastError_ = QStringLiteral("数据库文件不存在：") + target.location;
      return false;
    }
    // A folder made for a database, and the database with its journals, are its owner's alone.
    QString refused = fi.absoluteDir().exists() ? QString() : files::makePrivateFolder(fi.absolutePath());
    if (refused.isEmpty()) refused = files::prepareDatabaseFile(fi.absoluteFilePath(), create);
    if (!refused.isEmpty()) {
      lastError_ = refused;
      return false;
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(target.location);
    // URIs let a file be attached read-only; a plain path still names the file itself.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI"));
    if (!db_.open()) {
      lastError_ = errorText(db_.lastError());
      close();
      return false;
    }
    // Lines bound as one value are read by our own table function (platform/SqliteRows.h).
    if (!registerSqliteRows(clib::sqliteOf(*this))) {
      lastError_ = QStringLiteral("SQLite: lorvan_rows");
      close();
      return false;
    }
    QSqlQuery q(db_);
    q.exec(QStringLiteral("pragma journal_mode=wal"));
    q.exec(QStringLiteral("pragma foreign_keys=off"));
    // A save reads its stock rows and then changes them, so they should still be in memory: the
    // default cache (2 MB) holds fewer pages than a document of a few hundred lines touches.
    q.exec(QStringLiteral("pragma cache_size=-65536"));
    return true;
  }

  // libpq would end the host name at a NUL and connect to what stands before it.
  if (textcheck::firstUnsavable(target.location, textcheck::Lines::Single) >= 0) {
    lastError_ = textcheck::unusableHostMessage();
    return false;
  }
  db_ = QSqlDatabase::addDatabase(pg::newDriver(sessionName()), name_);
  applyPostgres(db_, target, target.database);
  if (db_.open()) return true;
  lastError_ = errorText(db_.lastError());
  if (!create) {
    close();
    return false;
  }
  // The database may simply not exist yet: create it from the maintenance database, with byte-wise
  // text order so that both engines sort and compare text alike.
  {
    const QString adminName = name_ + "-admin";
    {
      QSqlDatabase admin = QSqlDatabase::addDatabase(pg::newDriver(sessionName()), adminName);
      applyPostgres(admin, target, QStringLiteral("postgres"));
      if (admin.open()) {
        {
          // The statements end before their connection does.
          QSqlQuery q(admin);
          QSqlQuery exists(admin);
          exists.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
          exists.addBindValue(target.database);
          if (exists.exec() && !exists.next()) {
            // A database name cannot be bound; it comes from our own settings, and is quoted as an identifier.
            QString ident = target.database;
            ident.replace('"', QStringLiteral("\"\""));
            q.exec(QStringLiteral("create database \"%1\" template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                       .arg(ident));
          }
        }
        admin.close();
      }
    }
    QSqlDatabase::removeDatabase(adminName);
  }
  if (db_.open()) {
    lastError_.clear();
    return true;
  }
  lastError_ = errorText(db_.lastError());
  close();
  return false;
}

namespace {
// The statements each connection has dropped inside its current transaction.
QMutex retiredLock;
QHash<const Connection*, QList<QSqlQuery>> retiredOf;
}  // namespace

void Connection::retire(QSqlQuery q) {
  if (depth_ == 0 || !isPostgres()) return;   // freed here, as q ends
  QMutexLocker guard(&retiredLock);
  retiredOf[this] << std::move(q);
}

void Connection::retireAll() {
  for (auto it = statements_.begin(); it != statements_.end(); ++it) retire(std::move(it.value()));
  statements_.clear();
}

void Connection::setTransactionDepth(int depth) {
  depth_ = depth;
  QList<QSqlQuery> freed;
  {
    QMutexLocker guard(&retiredLock);
    freed = retiredOf.take(this);
  }
}

bool Connection::attachReadOnly(const QString& file, const QString& schema) {
  if (!isSqlite() || depth_ > 0) {
    lastError_ = QStringLiteral("attach: ") + schema;
    return false;
  }
  if (attached_.value(schema) == file) return true;
  if (attached_.contains(schema)) detach(schema);
  QUrl uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
  uri.setQuery(QStringLiteral("mode=ro"));
  // The schema is one of the program's own names, never input.
  if (!tryExecute(QStringLiteral("attach database ? as %1").arg(schema), {uri.toString(QUrl::FullyEncoded)})) return false;
  attached_.insert(schema, file);
  return true;
}

void Connection::detach(const QString& schema) {
  if (!attached_.remove(schema) || !isOpen()) return;
  // Kept statements may read the attached file: they go first.
  retireAll();
  finalizeDirect();
  tryExecute(QStringLiteral("detach database %1").arg(schema));
}

void Connection::close() {
  // A read on its way is dropped unread: the connection ends with it, and no answer is waited for.
  if (pending_) pending_->conn = nullptr;
  pending_.reset();
  reconnectFailedAt_ = 0;
  abandonedLeft_ = false;
  attached_.clear();
  setTransactionDepth(0);
  statements_.clear();
  finalizeDirect();
  if (db_.isValid()) {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  depth_ = 0;
}

void Connection::begin() {
  if (isSqlite()) {
    // SQLite takes the write lock at once, so two writers never deadlock upgrading a read lock.
    execute(QStringLiteral("begin immediate"));
    return;
  }
  if (!isOpen()) throw DbError(QStringLiteral("数据库未连接"));
  beforeStatement(QStringLiteral("begin"));
  pg::deferBegin(db_.driver());
}

bool Connection::endDeferred() { return isPostgres() && isOpen() && pg::takeDeferredBegin(db_.driver()); }

void Connection::sendDeferredBegin() {
  if (!isPostgres() || !isOpen() || !pg::beginDeferred(db_.driver())) return;
  pg::takeDeferredBegin(db_.driver());
  QSqlQuery q(db_);
  if (!q.exec(QStringLiteral("begin"))) fail(lastError_, q.lastError());
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

namespace {
bool changesSchema(const QString& sql) {
  const QStringView word = QStringView(sql).trimmed().left(6);
  return word.startsWith(QLatin1String("create"), Qt::CaseInsensitive) ||
         word.startsWith(QLatin1String("alter"), Qt::CaseInsensitive) ||
         word.startsWith(QLatin1String("drop"), Qt::CaseInsensitive);
}
}  // namespace

bool Connection::runsDirect(const QString& sql, const QVariantList& binds) const {
  return binds.isEmpty() && (isPostgres() || changesSchema(sql));
}

QSqlQuery Connection::prepare(const QString& sql, const QVariantList& binds) {
  if (!isOpen()) throw DbError(QStringLiteral("数据库未连接"));
  QSqlQuery q(db_);
  // On PostgreSQL a forward-only result arrives row by row and is cut off by the next statement on
  // the connection, so a grid reading as it scrolls would lose rows: there the result is read whole.
  q.setForwardOnly(!isPostgres());
  if (binds.isEmpty()) {
    // A changed table may change what a kept statement reads or writes.
    if (changesSchema(sql)) retireAll();
    if (!q.exec(sql)) {
      fail(lastError_, q.lastError());
    }
    return q;
  }
  if (!q.prepare(sql)) {
    fail(lastError_, q.lastError());
  }
  for (const QVariant& v : binds) q.addBindValue(bindable(v));
  if (!q.exec()) {
    fail(lastError_, q.lastError());
  }
  return q;
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList& binds) {
  if (!isOpen()) throw DbError(QStringLiteral("数据库未连接"));
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    // Searches build their text from the conditions chosen, so the kept set is bounded.
    if (statements_.size() >= kKeptStatements) retireAll();
    QSqlQuery q(db_);
    // On PostgreSQL a forward-only result arrives row by row and is cut off by the next statement
    // on the connection: there a result is read whole.
    q.setForwardOnly(!isPostgres());
    if (!q.prepare(sql)) {
      fail(lastError_, q.lastError());
    }
    it = statements_.insert(sql, q);
  }
  QSqlQuery& q = it.value();
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, bindable(binds.at(i)));
  if (!q.exec()) {
    const QSqlError error = q.lastError();
    retire(std::move(q));
    statements_.erase(it);
    fail(lastError_, error);
  }
  return q;
}

int Connection::execute(const QString& sql, const QVariantList& binds) {
  beforeStatement(sql, binds);
  if (runsDirect(sql, binds)) return prepare(sql, binds).numRowsAffected();
  QSqlQuery& q = run(sql, binds);
  const int n = q.numRowsAffected();
  q.finish();
  return n;
}

QSqlQuery Connection::select(const QString& sql, const QVariantList& binds) {
  beforeStatement(sql, binds);
  if (runsDirect(sql, binds)) return prepare(sql, binds);
  // The rows are read ahead, so the kept statement is free for the next call before the caller
  // reads them; look-ups return a row or a few. A longer result keeps its statement to itself.
  constexpr int readAhead = 64;
  QSqlQuery& q = run(sql, binds);
  const QSqlRecord record = q.record();
  QList<QVariantList> rows;
  while (rows.size() < readAhead) {
    if (!q.next()) {
      endRead(sql, q);
      return QSqlQuery(new ReadResult(db_.driver(), record, std::move(rows)));
    }
    QVariantList row(record.count());
    for (int i = 0; i < row.size(); ++i) row[i] = q.value(i);
    rows << row;
  }
  QSqlQuery rest = std::move(q);
  statements_.remove(sql);
  return QSqlQuery(new ReadResult(db_.driver(), record, std::move(rows), std::move(rest)));
}

QList<QVariantList> Connection::rows(const QString& sql, const QVariantList& binds) {
  beforeStatement(sql, binds);
  QSqlQuery& q = run(sql, binds);
  const int columns = q.record().count();
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList row(columns);
    for (int i = 0; i < columns; ++i) row[i] = q.value(i);
    out << std::move(row);
  }
  endRead(sql, q);
  return out;
}


QList<qint64> Connection::integers(const QString& sql, const QVariantList& binds) {
  beforeStatement(sql, binds);
  QList<qint64> out;
  if (isPostgres()) {
    QSqlQuery& q = run(sql, binds);
    const int columns = q.record().count();
    while (q.next())
      for (int i = 0; i < columns; ++i) out << q.value(i).toLongLong();
    endRead(sql, q);
    return out;
  }
  if (!isOpen()) throw DbError(QStringLiteral("数据库未连接"));
  sqlite3* handle = clib::sqliteOf(*this);
  // A failed statement is dropped, and its reason thrown with the engine's code.
  const auto failed = [&](sqlite3_stmt* stmt) {
    lastError_ = QString::fromUtf8(sqlite3_errmsg(handle));
    const QString code = QString::number(sqlite3_extended_errcode(handle));
    if (stmt) {
      direct_.remove(sql);
      sqlite3_finalize(stmt);
    }
    throw DbError(lastError_, code);
  };
  sqlite3_stmt* stmt = keptStatement(sql);
  QVariantList values;
  values.reserve(binds.size());
  for (int i = 0; i < binds.size(); ++i) {
    values << binds[i];
    if (clib::bindSqlite(stmt, i + 1, values.last()) != SQLITE_OK) {
      sqlite3_clear_bindings(stmt);
      failed(stmt);
    }
  }
  const int columns = sqlite3_column_count(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    for (int i = 0; i < columns; ++i) out << sqlite3_column_int64(stmt, i);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc != SQLITE_DONE) failed(stmt);
  return out;
}

sqlite3_stmt* Connection::keptStatement(const QString& sql) {
  if (!isOpen() || !isSqlite()) throw DbError(QStringLiteral("数据库未连接"));
  if (sqlite3_stmt* kept = direct_.value(sql)) return kept;
  sqlite3* handle = clib::sqliteOf(*this);
  if (direct_.size() >= kKeptStatements) finalizeDirect();
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    lastError_ = QString::fromUtf8(sqlite3_errmsg(handle));
    throw DbError(lastError_, QString::number(sqlite3_extended_errcode(handle)));
  }
  direct_.insert(sql, stmt);
  return stmt;
}

void Connection::finalizeDirect() {
  for (sqlite3_stmt* stmt : std::as_const(direct_)) sqlite3_finalize(stmt);
  direct_.clear();
}

void Connection::endRead(const QString& sql, QSqlQuery& q) {
  const QSqlError error = q.lastError();
  q.finish();
  if (error.isValid()) {
    retire(std::move(q));
    statements_.remove(sql);
    fail(lastError_, error);
  }
}

QVariant Connection::scalar(const QString& sql, const QVariantList& binds) {
  beforeStatement(sql, binds);
  if (runsDirect(sql, binds)) {
    QSqlQuery q = prepare(sql, binds);
    return q.next() ? q.value(0) : QVariant();
  }
  QSqlQuery& q = run(sql, binds);
  const QVariant v = q.next() ? q.value(0) : QVariant();
  q.finish();
  return v;
}

bool Connection::tryExecute(const QString& sql, const QVariantList& binds, int* rowsAffected) {
  try {
    const int n = execute(sql, binds);
    if (rowsAffected) *rowsAffected = n;
    return true;
  } catch (const DbError& e) {
    lastError_ = e.text;
    return false;
  }
}

}  // namespace db
