#pragma once
// A connection of SQLite's own to a database file, for work on the file as a whole: copying one database
// into another in one step, checking it, and taking it for this connection alone. The copies and checks of
// backups, restores and installs go through here, never through the file's bytes while a connection holds
// it.
#include <QString>

struct sqlite3;
namespace db {
class Connection;
}

namespace sqlitefile {

// The system error behind SQLite's failure `code` on `handle` when a write found no room (a full disk,
// a quota, the limit on a file's size); 0 for any other failure. Code 0: the handle's last failure,
// or, once a later statement has set that anew, the failure SQLite's words in `said` name.
int roomError(sqlite3* handle, int code, const QString& said = {});
// The same for the last failure of a SQLite connection of the program's, told by `said`.
int roomError(db::Connection& connection, const QString& said);

class Database {
public:
  enum class Access {
    ReadOnly,
    ReadWrite,
    // Read and write, and no other connection (of this process or another) may hold the file meanwhile:
    // open() fails, busy(), while one does, and none gets in until close().
    Alone,
  };
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing file; waits up to `waitMs` for a connection that is ending. Returns an empty string
  // or the reason.
  QString open(const QString& path, Access access, int waitMs = 10000);
  bool busy() const { return busy_; }
  QString execute(const char* sql);
  // The first column of the first row of `sql`; `error` receives the reason of a failure.
  qint64 number(const char* sql, QString* error);
  // Empty when the integrity check says "ok", else its verdict.
  QString integrityFault();
  // Copies the whole of `source` over this database in one step of its own: it holds its old content or
  // the new one, never a mix, whenever the process stops.
  QString copyFrom(Database& source);
  void close();

private:
  QString error(int code = 0) const;
  sqlite3* handle_ = nullptr;
  QString path_;
  bool busy_ = false;
};

}  // namespace sqlitefile
