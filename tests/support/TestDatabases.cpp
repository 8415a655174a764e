#include "support/TestDatabases.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "db/Schema.h"
#include "platform/PrivateFiles.h"
#include "platform/Transaction.h"
#include "core/Session.h"

namespace testing {

namespace {
QAtomicInt serial;
bool diskOnly = false;

db::Target pgServer(const QString& database) {
  const QStringList parts = qEnvironmentVariable("LORVAN_TEST_PG").split(':');
  db::Target t{db::Engine::Postgres, parts.value(0), database, parts.value(1).toInt()};
  return t;
}

// Runs statements on the server's maintenance database; false and a warning when one fails.
bool onServer(const std::function<bool(QSqlQuery&)>& work) {
  const QString cname = QStringLiteral("lvtest-admin-%1").arg(serial.fetchAndAddRelaxed(1));
  bool ok = false;
  {
    const db::Target server = pgServer(QStringLiteral("postgres"));
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
    admin.setHostName(server.location);
    admin.setPort(server.port);
    admin.setDatabaseName(server.database);
    if (admin.open()) {
      QSqlQuery q(admin);
      q.exec(QStringLiteral("set client_min_messages = warning"));   // no "does not exist, skipping"
      ok = work(q);
      if (!ok) qWarning("test server: %s", qPrintable(q.lastError().text()));
    } else {
      qWarning("test server: %s", qPrintable(admin.lastError().text()));
    }
  }
  QSqlDatabase::removeDatabase(cname);
  return ok;
}

const char kFolderPrefix[] = "lorvan-test-";

// Memory-backed where the machine has one. Folders left by a test process that died (a crash, a
// run's time limit) would hold memory until the machine restarts: they are removed here.
QString memoryFolder() {
  static const QString folder = [] {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (!shm.isDir() || !shm.isWritable()) return QString();
    const QDir dir(shm.absoluteFilePath());
    for (const QFileInfo& f : dir.entryInfoList({QLatin1String(kFolderPrefix) + '*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
      const qint64 pid = f.fileName().mid(int(sizeof kFolderPrefix) - 1).section(QLatin1Char('-'), 0, 0).toLongLong();
      if (f.ownerId() == ::getuid() && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        QDir(f.absoluteFilePath()).removeRecursively();
    }
    return shm.absoluteFilePath();
  }();
  return folder;
}

// A new folder's name pattern for QTemporaryDir, with this process's id for the sweep above.
QString folderPattern(bool inMemory) {
  const QString base = inMemory && !memoryFolder().isEmpty() ? memoryFolder() : QDir::tempPath();
  return QStringLiteral("%1/%2%3-XXXXXX").arg(base, QLatin1String(kFolderPrefix)).arg(QCoreApplication::applicationPid());
}

// The SQLite files a new business and working database are, made once per process.
struct SqliteTemplates {
  QByteArray business;   // empty on PostgreSQL
  QByteArray work;
};

const SqliteTemplates& sqliteTemplates() {
  static const SqliteTemplates made = [] {
    QTemporaryDir dir(folderPattern(true));
    if (!dir.isValid()) qFatal("template folder: %s", qPrintable(dir.errorString()));
    auto make = [&dir](const QString& file, db::Store store) {
      const QString path = dir.filePath(file);
      {
        db::Connection c;
        if (!c.open({db::Engine::Sqlite, path, {}, -1})) qFatal("template database: %s", qPrintable(c.lastError()));
        const QString err = db::createDatabase(c, store);
        if (!err.isEmpty()) qFatal("schema: %s", qPrintable(err));
        // The file alone is the database once closed.
        c.execute(QStringLiteral("pragma journal_mode=delete"));
      }
      // No connection to the file is left; it is read as plain bytes.
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) qFatal("template database: %s", qPrintable(f.errorString()));
      return f.readAll();
    };
    SqliteTemplates t;
    if (!onPostgres()) t.business = make(QStringLiteral("business.db"), db::Store::Business);
    t.work = make(QStringLiteral("work.db"), db::Store::Work);
    return t;
  }();
  return made;
}

// Names the business schema: a changed definition gets a template of its own on a server that
// outlives a run.
QString schemaDigest() {
  QStringList text;
  auto keys = [](const QList<QStringList>& list) {
    QStringList out;
    for (const QStringList& k : list) out << k.join(',');
    return out.join(';');
  };
  for (const db::TableDef& t : db::allTables()) {
    if (t.store != db::Store::Business) continue;
    QStringList cols;
    for (const db::ColumnDef& c : t.columns) cols << QStringLiteral("%1 %2 %3").arg(c.name).arg(int(c.type)).arg(c.defaultSql);
    QStringList orders;
    for (const db::OrderIndex& o : t.orderIndexes) orders << o.name + ':' + o.terms.join(',');
    text << t.name << cols.join('|') << keys(t.uniqueKeys) << keys(t.indexes) << keys(t.trimmedIndexes)
         << keys(t.pagingKeys) << orders.join(';') << QString::number(t.singleRow) << QString::number(t.firstRows != nullptr)
         << QString::number(t.fillFactor);
  }
  return QString::fromLatin1(QCryptographicHash::hash(text.join('\n').toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The business schema on the test server, made once per run. Test processes run side by side: an
// advisory lock lets one make it while the others wait; it is built under another name and renamed
// when whole, so a process that died halfway leaves no template that looks finished.
QString postgresTemplate() {
  static const QString name = [] {
    const QString tpl = QStringLiteral("lvtemplate_") + schemaDigest();
    const QString building = tpl + QStringLiteral("_new");
    const bool ok = onServer([&](QSqlQuery& q) {
      if (!q.exec(QStringLiteral("select pg_advisory_lock(7419386001)"))) return false;
      q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
      q.addBindValue(tpl);
      if (!q.exec()) return false;
      if (q.next()) return true;
      if (!q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(building))) return false;
      {
        db::Connection c;   // creates the database as the program does
        if (!c.open(pgServer(building))) qFatal("template database: %s", qPrintable(c.lastError()));
        const QString err = db::createDatabase(c, db::Store::Business);
        if (!err.isEmpty()) qFatal("schema: %s", qPrintable(err));
      }
      return q.exec(QStringLiteral("alter database %1 rename to %2").arg(building, tpl));
    });   // the lock ends with the session
    if (!ok) qFatal("could not make the template database %s", qPrintable(tpl));
    return tpl;
  }();
  return name;
}

// Writes a template's bytes as a new database file, as a first open would make it: the owner's alone.
void writeCopy(const QString& path, const QByteArray& bytes) {
  const QString err = files::writePrivateFile(path, bytes, false);
  if (!err.isEmpty()) qFatal("test database: %s", qPrintable(err));
}
}  // namespace

void keepOnDisk() { diskOnly = true; }

bool onPostgres() { return !qEnvironmentVariable("LORVAN_TEST_PG").isEmpty(); }

db::Target newPostgresDatabase() {
  const QString name = QStringLiteral("lvtest_%1_%2_%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                           .arg(serial.fetchAndAddRelaxed(1));
  return pgServer(name);   // Connection::open creates it on first use
}

void dropPostgresDatabase(const db::Target& target) {
  onServer([&](QSqlQuery& q) { return q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(target.database)); });
}

TestDatabases::TestDatabases() : dir_(folderPattern(!diskOnly)) {
  if (!dir_.isValid()) qFatal("test folder: %s", qPrintable(dir_.errorString()));
  dataDir = dir_.path();
  qputenv("XDG_DATA_HOME", dataDir.toUtf8());
  QStandardPaths::setTestModeEnabled(false);
  const SqliteTemplates& templates = sqliteTemplates();
  workTarget = {db::Engine::Sqlite, dataDir + QStringLiteral("/work.db"), {}, -1};
  writeCopy(workTarget.location, templates.work);
  if (onPostgres()) {
    businessTarget = newPostgresDatabase();
    const QString tpl = postgresTemplate();
    if (!onServer([&](QSqlQuery& q) {
          // A small template is copied faster file by file than logged page by page (servers from 15 on).
          static const bool fileCopy = q.exec(QStringLiteral("show server_version_num")) && q.next() && q.value(0).toInt() >= 150000;
          return q.exec(QStringLiteral("create database %1 template %2%3")
                            .arg(businessTarget.database, tpl, fileCopy ? QStringLiteral(" strategy file_copy") : QString()));
        }))
      qFatal("business database from %s", qPrintable(tpl));
  } else {
    businessTarget = {db::Engine::Sqlite, dataDir + QStringLiteral("/business.db"), {}, -1};
    writeCopy(businessTarget.location, templates.business);
  }
  if (!business.open(businessTarget)) qFatal("business database: %s", qPrintable(business.lastError()));
  if (!work.open(workTarget)) qFatal("working database: %s", qPrintable(work.lastError()));
  // Finds nothing missing; it sets what each connection of the program sets.
  QString err = db::createDatabase(business, db::Store::Business);
  if (err.isEmpty()) err = db::createDatabase(work, db::Store::Work);
  if (!err.isEmpty()) qFatal("schema: %s", qPrintable(err));
}

TestDatabases::~TestDatabases() {
  auto& s = app::session();
  s.detach(business, work);
  business.close();
  work.close();
  if (businessTarget.engine == db::Engine::Postgres) dropPostgresDatabase(businessTarget);
}

void TestDatabases::installAsAppState() {
  auto& s = app::session();
  s.attach(business, work);
  s.businessTarget = businessTarget;
  s.workingTarget = workTarget;
  grantEveryModule();
}

void grantEveryModule() {
  auto& granted = app::session().modules;
  granted.clear();
  for (int m = 0; m < 93; ++m) granted.insert(m);
}

void TestDatabases::openAnother(db::Connection& other) {
  if (!other.open(businessTarget, false)) qFatal("second connection: %s", qPrintable(other.lastError()));
}

void TestDatabases::meanwhileOnAnother(const std::function<void()>& mine, const std::function<void(db::Connection&)>& theirs) {
  db::Transaction tx(business);
  mine();
  std::thread workstation([&] {
    db::Connection second;
    if (!second.open(businessTarget, false)) return;
    theirs(second);
    second.close();
  });
  QThread::msleep(300);   // the other workstation now waits for this transaction
  tx.commit();
  workstation.join();
}

}  // namespace testing
