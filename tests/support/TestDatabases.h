#pragma once
// Fresh business and working databases for one test, with the full schema. The business database
// is SQLite unless LORVAN_TEST_PG ("host:port") names a PostgreSQL server; then it is a new
// database on that server, dropped again at the end. XDG_DATA_HOME points at a temporary folder,
// so the program's own data folder is fresh too.
//
// The schema is made once and copied per fixture: on SQLite each process makes the two files once
// and writes a copy of each into the fixture's folder; on PostgreSQL the first process of a run
// makes a template database (named after a digest of the table definitions, so a changed schema
// gets a template of its own) and each fixture's database is created from it. The folder is in
// memory (/dev/shm) where the machine has one, unless the test called keepOnDisk().
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include "platform/Connection.h"

namespace testing {

bool onPostgres();                      // LORVAN_TEST_PG is set
db::Target newPostgresDatabase();       // a new, empty database on the test server
void dropPostgresDatabase(const db::Target& target);

// Fixtures made after this call keep their folder on a real file system: for the tests that kill
// a process, make backups or look at file modes.
void keepOnDisk();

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
