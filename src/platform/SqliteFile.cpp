#include "platform/SqliteFile.h"

#include <QFile>
#include <QThread>
#include <cerrno>
#include <sqlite3.h>

#include "platform/CLibrary.h"
#include "platform/Connection.h"
#include "platform/PrivateFiles.h"

namespace sqlitefile {

Database::~Database() { close(); }

int roomError(sqlite3* handle, int code, const QString& said) {
  if (!handle) return 0;
  if (code == 0) {
    code = sqlite3_extended_errcode(handle);
    // A statement after the failure (a rollback) has set the handle's code anew: the words tell it.
    if (const int primary = code & 0xff; primary != SQLITE_FULL && primary != SQLITE_IOERR)
      for (const int named : {SQLITE_FULL, SQLITE_IOERR})
        if (said.contains(QString::fromUtf8(sqlite3_errstr(named)))) {
          code = named;
          break;
        }
  }
  if ((code & 0xff) == SQLITE_FULL) return ENOSPC;   // SQLite's own word for a write the disk took no room for
  const int error = sqlite3_system_errno(handle);
  return (code & 0xff) == SQLITE_IOERR && files::noRoom(error) ? error : 0;
}

int roomError(db::Connection& connection, const QString& said) {
  return connection.isOpen() ? roomError(db::clib::sqliteOf(connection), 0, said) : 0;
}

// SQLite's words, or the room a write lacked, named as every write the program makes names it.
QString Database::error(int code) const {
  if (!handle_) return QStringLiteral("out of memory");
  const QString own = QString::fromUtf8(sqlite3_errmsg(handle_));
  const int room = roomError(handle_, code);
  return room ? files::writeFailure(path_, room) : own;
}

QString Database::open(const QString& path, Access access, int waitMs) {
  close();
  busy_ = false;
  path_ = path;
  const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle_, flags, nullptr) != SQLITE_OK) {
    const QString reason = error();
    close();
    return reason;
  }
  sqlite3_busy_timeout(handle_, waitMs);
  if (access != Access::Alone) return {};
  // Set before the first read: the lock then taken on the file is kept until the handle closes, and it
  // cannot be had while any other connection holds the file (in write-ahead mode every open connection
  // holds it shared).
  const int rc =
      sqlite3_exec(handle_, "pragma locking_mode=exclusive; begin exclusive; commit", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  busy_ = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
  const QString reason = error();
  close();
  return reason;
}

QString Database::execute(const char* sql) {
  return sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? QString() : error();
}

qint64 Database::number(const char* sql, QString* error) {
  sqlite3_stmt* q = nullptr;
  qint64 value = 0;
  if (sqlite3_prepare_v2(handle_, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    value = sqlite3_column_int64(q, 0);
  else if (error)
    *error = this->error();
  sqlite3_finalize(q);
  return value;
}

QString Database::integrityFault() {
  sqlite3_stmt* q = nullptr;
  QString verdict;
  if (sqlite3_prepare_v2(handle_, "pragma integrity_check", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
  else
    verdict = error();
  sqlite3_finalize(q);
  return verdict == QLatin1String("ok") ? QString() : verdict;
}

QString Database::copyFrom(Database& source) {
  sqlite3_backup* b = sqlite3_backup_init(handle_, "main", source.handle_, "main");
  if (!b) return error();
  int rc = SQLITE_BUSY;
  for (int tries = 0; tries < 100 && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED); ++tries) {
    rc = sqlite3_backup_step(b, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(100);
  }
  sqlite3_backup_finish(b);
  if (rc == SQLITE_DONE) return {};
  if (roomError(handle_, rc)) return error(rc);
  return QStringLiteral("%1（%2）").arg(QString::fromUtf8(sqlite3_errstr(rc)), error());
}

void Database::close() {
  if (handle_) sqlite3_close(handle_);
  handle_ = nullptr;
}

}  // namespace sqlitefile
