#include "admin/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

#include "db/ClientPrograms.h"
#include "db/DatabaseFile.h"
#include "db/Schema.h"
#include "platform/Transaction.h"

namespace backup {

namespace {

const QString kSqliteName = QStringLiteral("lorvan.db");
const QString kDumpName = QStringLiteral("lorvan.dump");

using db::Leftover;
using db::removeWithJournals;

// A name of our own in `folder`, created empty and for the owner alone.
QString reserveTemporary(const QString& folder, const QString& name, QString& reason) {
  QTemporaryFile f(QDir(folder).filePath(name + QStringLiteral(".XXXXXX")));
  if (!f.open()) {
    reason = QStringLiteral("无法在 %1 中写文件：%2").arg(QDir::toNativeSeparators(folder), f.errorString());
    return {};
  }
  f.setAutoRemove(false);
  return f.fileName();
}

// Gives a finished file its name in one step: the old file under that name is replaced whole.
QString putInPlace(const QString& from, const QString& to) {
  db::ownerOnly(from);
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(std::strerror(errno)));
  return {};
}

QString missingBackup(const QString& folder, const QString& wanted) {
  const QString other = wanted == kSqliteName ? kDumpName : kSqliteName;
  if (!QFile::exists(QDir(folder).filePath(wanted)) && QFile::exists(QDir(folder).filePath(other)))
    return QStringLiteral("该文件夹中的备份 %1 属于另一种数据库（%2），不能恢复到当前的数据库")
        .arg(other, other == kSqliteName ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"));
  return QStringLiteral("该文件夹中没有备份文件 %1").arg(wanted);
}

// ---- SQLite

sqlite3* handleOf(db::Connection& c) {
  const QVariant v = c.database().driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

struct RawDatabase {
  sqlite3* handle = nullptr;
  RawDatabase() = default;
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  ~RawDatabase() { close(); }
  QString open(const QString& path, int flags) {
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr) != SQLITE_OK) return error();
    sqlite3_busy_timeout(handle, 10000);
    return {};
  }
  QString execute(const char* sql) {
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? QString() : error();
  }
  int close() {
    const int rc = handle ? sqlite3_close(handle) : SQLITE_OK;
    handle = nullptr;
    return rc;
  }
  QString error() const { return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory"); }
};

// Copies a whole database into another in one step of the destination: it holds its old content
// or the new one, never a mix, whenever the process stops.
QString copyWhole(sqlite3* from, sqlite3* to) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) return QString::fromUtf8(sqlite3_errmsg(to));
  int rc = SQLITE_BUSY;
  for (int tries = 0; tries < 100 && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED); ++tries) {
    rc = sqlite3_backup_step(b, -1);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) QThread::msleep(100);
  }
  sqlite3_backup_finish(b);
  if (rc == SQLITE_DONE) return {};
  return QStringLiteral("%1（%2）").arg(QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(sqlite3_errmsg(to)));
}

QString integrityOf(sqlite3* handle) {
  sqlite3_stmt* q = nullptr;
  QString verdict;
  if (sqlite3_prepare_v2(handle, "pragma integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
    verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
  sqlite3_finalize(q);
  return verdict == QLatin1String("ok") ? QString() : QStringLiteral("恢复后的数据库未通过检查：") + verdict;
}

QString backupSqlite(const db::Target& business, const QString& folder) {
  db::Connection live;
  if (!live.open(business, false)) return QStringLiteral("无法打开数据库：") + live.lastError();
  sqlite3* source = handleOf(live);
  if (!source) return QStringLiteral("数据库驱动不支持在线备份");
  QString reason;
  try {
    const qint64 size = live.scalar(QStringLiteral("pragma page_count")).toLongLong() *
                        live.scalar(QStringLiteral("pragma page_size")).toLongLong();
    reason = db::roomFor(folder, size);
  } catch (const db::DbError& e) {
    reason = e.text;
  }
  if (!reason.isEmpty()) return reason;
  Leftover temp{reserveTemporary(folder, kSqliteName, reason)};
  if (!reason.isEmpty()) return reason;
  {
    RawDatabase copy;
    reason = copy.open(temp.path, SQLITE_OPEN_READWRITE);
    if (reason.isEmpty()) reason = copyWhole(source, copy.handle);
  }
  live.close();
  if (reason.isEmpty()) {
    // The copy carries the source's write-ahead mode; a handle of its own makes it one
    // self-contained file, with no log beside it.
    RawDatabase copy;
    reason = copy.open(temp.path, SQLITE_OPEN_READWRITE);
    if (reason.isEmpty()) reason = copy.execute("pragma journal_mode=delete");
  }
  if (reason.isEmpty()) reason = db::checkDatabaseFile(temp.path, db::Store::Business, folder, 0);
  if (reason.isEmpty()) reason = putInPlace(temp.path, QDir(folder).filePath(kSqliteName));
  temp.keep = reason.isEmpty();
  return reason;
}

QString restoreSqlite(const db::Target& business, const QString& folder) {
  const QString file = QDir(folder).filePath(kSqliteName);
  if (!QFile::exists(file)) return missingBackup(folder, kSqliteName);
  const QString dataFolder = QFileInfo(business.location).absolutePath();
  // Room for the new database beside the live one and for its way into the live one.
  QString reason = db::checkDatabaseFile(file, db::Store::Business, dataFolder, 2);
  if (!reason.isEmpty()) return reason;

  // The new database beside the live one; what a stopped restore left there goes first.
  Leftover spare{business.location + QStringLiteral(".restore")};
  removeWithJournals(spare.path);
  if (!QFile::copy(file, spare.path)) return QStringLiteral("无法复制备份文件到 ") + QDir::toNativeSeparators(dataFolder);
  db::ownerOnly(spare.path);

  db::Connection live;
  if (!live.open(business, false)) return QStringLiteral("无法打开数据库：") + live.lastError();
  try {
    const int pageSize = live.scalar(QStringLiteral("pragma page_size")).toInt();
    db::Connection fresh;
    if (!fresh.open({db::Engine::Sqlite, spare.path, {}, -1}, false)) return fresh.lastError();
    reason = db::createDatabase(fresh, db::Store::Business);
    if (!reason.isEmpty()) return reason;
    fresh.execute(QStringLiteral("pragma journal_mode=delete"));
    // A database in write-ahead mode takes a whole copy only of its own page size.
    if (fresh.scalar(QStringLiteral("pragma page_size")).toInt() != pageSize) {
      fresh.execute(QStringLiteral("pragma page_size=%1").arg(pageSize));
      fresh.execute(QStringLiteral("vacuum"));
    }
  } catch (const db::DbError& e) {
    return e.text;
  }
  reason = db::checkDatabaseFile(spare.path, db::Store::Business, dataFolder, 1);
  if (!reason.isEmpty()) return reason;

  RawDatabase from;
  reason = from.open(spare.path, SQLITE_OPEN_READONLY);
  sqlite3* target = handleOf(live);
  if (reason.isEmpty()) reason = target ? copyWhole(from.handle, target) : QStringLiteral("数据库驱动不支持在线恢复");
  from.close();
  if (!reason.isEmpty()) return reason;
  // The content is in place. The log folded back into the file leaves nothing stale beside it; the
  // file is checked once more on the handle itself, since nothing of the restore may be undone now.
  sqlite3_exec(target, "pragma wal_checkpoint(truncate)", nullptr, nullptr, nullptr);
  return integrityOf(target);
}

// ---- PostgreSQL

QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace('"', QStringLiteral("\"\"")) + QLatin1Char('"'); }

// A dump passes when pg_restore reads its table of contents and it holds every business table.
// Each refusal says in Chinese what is wrong with the file; pg_restore's own words follow on a
// line of their own.
QString dumpFault(const QString& file) {
  const QString name = QFileInfo(file).fileName();
  QString contents;
  QString reason = db::runClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, &contents);
  if (!reason.isEmpty())
    return QStringLiteral("备份文件 %1 已损坏或不是数据库备份，无法读取。\n").arg(name) + reason;
  // Damage behind the header can leave a list that reads but holds nothing.
  const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("TOC Entries: (-?\\d+)")).match(contents);
  if (!count.hasMatch() || count.captured(1).toLongLong() <= 0)
    return QStringLiteral("备份文件 %1 已损坏：其中的目录无法读取。").arg(name);
  for (const db::TableDef& t : db::allTables()) {
    if (t.store != db::Store::Business) continue;
    const QRegularExpression entry(QStringLiteral("\\bTABLE \\S+ %1 ").arg(QRegularExpression::escape(t.name.toLower())));
    if (entry.match(contents).hasMatch()) continue;
    // A name spoilt by damage looks like a missing table: reading the whole file tells them apart.
    reason = db::runClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--file=/dev/null"), file});
    if (!reason.isEmpty()) return QStringLiteral("备份文件 %1 已损坏，无法读取。\n").arg(name) + reason;
    return QStringLiteral("备份中缺少数据表 %1").arg(t.name);
  }
  return {};
}

QString othersConnected(db::Connection& admin, const QString& database) {
  // A connection closed a moment ago is still listed until its server process has exited: such
  // ones are waited for a little, while a workstation that stays connected still refuses the restore.
  int others = 0;
  for (int tries = 0; tries < 20; ++tries) {
    if (tries > 0) QThread::msleep(100);
    others = admin.scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and pid <> pg_backend_pid()"),
                          {database})
                 .toInt();
    if (others == 0) return {};
  }
  return QStringLiteral("还有 %1 个连接正在使用数据库（其他工作站），请让它们都退出后再恢复").arg(others);
}

QString backupPostgres(const db::Target& business, const QString& folder) {
  QString reason;
  Leftover temp{reserveTemporary(folder, kDumpName, reason)};
  if (!reason.isEmpty()) return reason;
  reason = db::runClientProgram(QStringLiteral("pg_dump"),
                                QStringList{QStringLiteral("--format=custom"), QStringLiteral("--file=") + temp.path} +
                                    db::serverArguments(business, business.database));
  if (reason.isEmpty()) reason = dumpFault(temp.path);
  if (reason.isEmpty()) reason = putInPlace(temp.path, QDir(folder).filePath(kDumpName));
  temp.keep = reason.isEmpty();
  return reason;
}

QString restorePostgres(const db::Target& business, const QString& folder) {
  const QString file = QFileInfo(QDir(folder).filePath(kDumpName)).absoluteFilePath();
  if (!QFile::exists(file)) return missingBackup(folder, kDumpName);
  QString reason = dumpFault(file);
  if (!reason.isEmpty()) return reason;

  db::Target maintenance = business;
  maintenance.database = QStringLiteral("postgres");
  db::Connection admin;
  if (!admin.open(maintenance, false)) return QStringLiteral("无法连接数据库服务器：") + admin.lastError();
  const QString fresh = business.database + QStringLiteral("_restore");
  const QString aside = business.database + QStringLiteral("_prev");
  bool switched = false;
  try {
    reason = othersConnected(admin, business.database);
    if (!reason.isEmpty()) return reason;
    admin.execute(QStringLiteral("drop database if exists %1").arg(quoted(fresh)));
    admin.execute(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                      .arg(quoted(fresh)));
    reason = db::runClientProgram(QStringLiteral("pg_restore"),
                                  QStringList{QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                                              QStringLiteral("--no-owner"), QStringLiteral("--no-privileges")} +
                                      db::serverArguments(business, fresh) + QStringList{file});
    // Its table of contents read well: what fails now is the data behind it.
    if (!reason.isEmpty())
      reason = QStringLiteral("备份文件 %1 中的数据已损坏或不完整，无法恢复。\n").arg(kDumpName) + reason;
    if (reason.isEmpty()) {
      db::Target restored = business;
      restored.database = fresh;
      db::Connection c;
      if (!c.open(restored, false)) reason = c.lastError();
      if (reason.isEmpty()) reason = db::createDatabase(c, db::Store::Business);
      if (reason.isEmpty()) reason = db::missingSchema(c, db::Store::Business);
    }
    if (reason.isEmpty()) reason = othersConnected(admin, business.database);
    if (reason.isEmpty()) {
      // The copy kept from the last restore makes room for this one's.
      admin.execute(QStringLiteral("drop database if exists %1").arg(quoted(aside)));
      db::Transaction t(admin);
      admin.execute(QStringLiteral("alter database %1 rename to %2").arg(quoted(business.database), quoted(aside)));
      admin.execute(QStringLiteral("alter database %1 rename to %2").arg(quoted(fresh), quoted(business.database)));
      t.commit();
      switched = true;
    }
  } catch (const db::DbError& e) {
    reason = e.text;
  }
  if (!switched) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(quoted(fresh)));
  return reason;
}

// A backup whose file is the live database itself would be written over it, and a restore from it
// would copy the live file onto itself: such a folder is refused.
QString liveFolder(const db::Target& business, const QString& folder) {
  if (business.engine != db::Engine::Sqlite) return {};
  const QString live = QFileInfo(business.location).canonicalFilePath();
  if (live.isEmpty() || QFileInfo(QDir(folder).filePath(kSqliteName)).canonicalFilePath() != live) return {};
  return QStringLiteral("%1 是数据库所在的文件夹，请选择别的文件夹").arg(QDir::toNativeSeparators(folder));
}

}  // namespace

QString fileName(const db::Target& business) { return business.engine == db::Engine::Sqlite ? kSqliteName : kDumpName; }

QString backup(const db::Target& business, const QString& folder) {
  if (!QFileInfo(folder).isDir()) return QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(folder);
  if (const QString refused = liveFolder(business, folder); !refused.isEmpty()) return refused;
  return business.engine == db::Engine::Sqlite ? backupSqlite(business, folder) : backupPostgres(business, folder);
}

QString restore(const db::Target& business, const QString& folder) {
  if (!QFileInfo(folder).isDir()) return QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(folder);
  if (const QString refused = liveFolder(business, folder); !refused.isEmpty()) return refused;
  return business.engine == db::Engine::Sqlite ? restoreSqlite(business, folder) : restorePostgres(business, folder);
}

}  // namespace backup
