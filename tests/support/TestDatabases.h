#pragma once
// Fresh business and working databases for one test, with the full schema. The business database
// is SQLite unless LORVAN_TEST_PG ("host:port") names a PostgreSQL server; then it is a new
// database on that server, dropped again at the end. XDG_DATA_HOME points at a temporary folder,
// so the program's own data folder is fresh too.
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include "platform/Connection.h"

namespace testing {

bool onPostgres();                      // LORVAN_TEST_PG is set
db::Target newPostgresDatabase();       // a new, empty database on the test server
void dropPostgresDatabase(const db::Target& target);

// The logged-in user of a test: one with no rights rows, who has every module.
void grantEveryModule();

class TestDatabases {
public:
  TestDatabases();
  ~TestDatabases();
  db::Connection business;
  db::Connection work;
  db::Target businessTarget;
  db::Target workTarget;
  QString dataDir;
  // Points the module state's connections at these databases, for a user with every module.
  void installAsAppState();
  // A second connection to the same business database (another workstation).
  void openAnother(db::Connection& other);
  // Two workstations at once: `mine` runs in a transaction on `business`; meanwhile `theirs` runs
  // on a second connection, waiting on the first's locks until that commits 300 ms later.
  void meanwhileOnAnother(const std::function<void()>& mine, const std::function<void(db::Connection&)>& theirs);

private:
  QTemporaryDir dir_;
};

}  // namespace testing
