#include "support/TestDatabases.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <thread>

#include "db/Schema.h"
#include "platform/Transaction.h"
#include "core/Session.h"

namespace testing {

namespace {
QAtomicInt serial;

db::Target pgServer(const QString& database) {
  const QStringList parts = qEnvironmentVariable("LORVAN_TEST_PG").split(':');
  db::Target t{db::Engine::Postgres, parts.value(0), database, parts.value(1).toInt()};
  return t;
}
}  // namespace

bool onPostgres() { return !qEnvironmentVariable("LORVAN_TEST_PG").isEmpty(); }

db::Target newPostgresDatabase() {
  const QString name = QStringLiteral("lvtest_%1_%2_%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                           .arg(serial.fetchAndAddRelaxed(1));
  return pgServer(name);   // Connection::open creates it on first use
}

void dropPostgresDatabase(const db::Target& target) {
  const QString cname = QStringLiteral("lvtest-drop");
  {
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
    admin.setHostName(target.location);
    admin.setPort(target.port);
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (admin.open()) {
      QSqlQuery q(admin);
      q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(target.database));
    }
  }
  QSqlDatabase::removeDatabase(cname);
}

TestDatabases::TestDatabases() {
  dataDir = dir_.path();
  qputenv("XDG_DATA_HOME", dataDir.toUtf8());
  QStandardPaths::setTestModeEnabled(false);
  workTarget = {db::Engine::Sqlite, dataDir + QStringLiteral("/work.db"), {}, -1};
  businessTarget = onPostgres() ? newPostgresDatabase()
                                : db::Target{db::Engine::Sqlite, dataDir + QStringLiteral("/business.db"), {}, -1};
  if (!business.open(businessTarget)) qFatal("business database: %s", qPrintable(business.lastError()));
  if (!work.open(workTarget)) qFatal("working database: %s", qPrintable(work.lastError()));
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
