#include "admin/Backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "db/ClientPrograms.h"
#include "db/DatabaseFile.h"
#include "db/Schema.h"
#include "platform/DataFolder.h"
#include "platform/PgWait.h"
#include "platform/PrivateFiles.h"
#include "platform/SqliteFile.h"
#include "platform/Transaction.h"

namespace backup {

namespace {

const QString kSqliteName = QStringLiteral("lorvan.db");
const QString kDumpName = QStringLiteral("lorvan.dump");
// The digest beside a backup: "<hex>  <name>", as sha256sum writes and checks it.
const QString kDigestSuffix = QStringLiteral(".sha256");
// What only a backup at work names so: its file and its digest before they take their names. A
// person may well keep a copy as "lorvan.db.backup-240507"; nobody names a good one unfinished.
const QString kWorkMark = QStringLiteral(".unfinished-");

using db::Leftover;
using db::removeWithJournals;

// A name of our own in `folder`, created empty and for the owner alone.
QString reserveTemporary(const QString& folder, const QString& name, QString& reason) {
  QString path;
  const int fd = files::createFresh(folder, name + kWorkMark, path);
  if (fd < 0) {
    reason = files::writeFailure(QDir(folder).filePath(name), errno);
    return {};
  }
  ::close(fd);
  return path;
}

// What a backup stopped part-way (the program killed, the machine off) left in `folder`: the held
// folder guarantees no backup is at work there now.
void removeStoppedBackups(const QString& folder) {
  static const QRegularExpression left(QStringLiteral("^(lorvan\\.db|lorvan\\.dump)(\\.sha256)?\\.unfinished-[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (left.match(name).hasMatch()) ::unlink(QFile::encodeName(QDir(folder).filePath(name)).constData());
}

QString systemText() { return files::systemReason(errno); }

// Gives a finished file its name in one step: the old file under that name is replaced whole.
QString putInPlace(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(to), systemText());
  return {};
}

// Runs `work` on a thread of its own while this thread's events go on: a server that does not
// answer, or a large file, holds that thread, never the window. Work with a connection opens, uses
// and closes it there (a connection belongs to the thread that opened it) and catches what it throws.
template <class Work>
auto aside(Work work) -> decltype(work()) {
  decltype(work()) result;
  QEventLoop loop;
  std::thread worker([&] {
    result = work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  return result;
}

// The SHA-256 of a file no connection of this process holds, in hex; empty when it cannot be read.
QByteArray digestOf(const QString& path) {
  return aside([&] {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return QByteArray();
    return hash.result().toHex();
  });
}

// A finished backup `from` and its digest, written beside it as a work file, take the names `name`
// and `name`.sha256 in `folder` only when both are whole. The pair that stood there is kept aside
// until the new pair stands, and put back when a step fails: the folder then holds the old pair as
// it was, or the new one. Whenever the process stops, it holds a backup with its own digest or one
// without any (what is aside goes with the next backup), never a digest of another file.
QString placeWithDigest(const QString& from, const QString& folder, const QString& name) {
  const QByteArray digest = digestOf(from);
  if (digest.isEmpty()) return QStringLiteral("无法读取刚写好的备份文件 %1").arg(QDir::toNativeSeparators(from));
  const QString backupFile = QDir(folder).filePath(name);
  const QString digestFile = backupFile + kDigestSuffix;
  QString reason;
  Leftover newDigest;
  reason = files::writeFresh(folder, name + kDigestSuffix + kWorkMark, digest + "  " + QFile::encodeName(name) + '\n',
                             newDigest.path, digestFile);
  if (!reason.isEmpty()) return reason;
  db::ownerOnly(from);

  // The old pair aside: the digest under a work name, the backup under a second name of its own
  // (a file system without links moves it aside instead).
  Leftover oldDigest, oldBackup;
  if (QFileInfo::exists(digestFile)) {
    oldDigest.path = reserveTemporary(folder, name + kDigestSuffix, reason);
    if (!reason.isEmpty()) return reason;
    reason = putInPlace(digestFile, oldDigest.path);
    if (!reason.isEmpty()) return reason;
  }
  // What cannot be put back stays aside rather than be lost.
  const auto putBack = [&](Leftover& aside, const QString& to) {
    if (aside.path.isEmpty()) return;
    aside.keep = !putInPlace(aside.path, to).isEmpty();
    if (!aside.keep) aside.path.clear();
  };
  const auto putBothBack = [&] {
    putBack(oldBackup, backupFile);
    putBack(oldDigest, digestFile);
  };
  if (QFileInfo::exists(backupFile)) {
    // The name reserved is freed for the second name; a name that cannot be freed stops the backup
    // (it goes with the next one), so the old backup is never replaced without being aside.
    oldBackup.path = reserveTemporary(folder, name, reason);
    const QByteArray aside = QFile::encodeName(oldBackup.path);
    if (reason.isEmpty() && ::unlink(aside.constData()) != 0)
      reason = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(backupFile), systemText());
    else if (reason.isEmpty() && ::link(QFile::encodeName(backupFile).constData(), aside.constData()) != 0)
      reason = putInPlace(backupFile, oldBackup.path);
    if (!reason.isEmpty()) {
      oldBackup.path.clear();
      putBothBack();
      return reason;
    }
  }
  reason = putInPlace(from, backupFile);
  if (reason.isEmpty()) {
    reason = putInPlace(newDigest.path, digestFile);
    if (!reason.isEmpty()) ::unlink(QFile::encodeName(backupFile).constData());
  }
  if (!reason.isEmpty()) {
    putBothBack();
    return reason;
  }
  newDigest.keep = true;
  return {};
}

// A backup whose digest beside it does not match its bytes was damaged or changed after it was
// written. A backup without a digest (from before digests were written) passes here.
QString digestFault(const QString& file) {
  const QString name = QFileInfo(file).fileName();
  QFile digestFile(file + kDigestSuffix);
  if (!digestFile.exists()) return {};
  if (!digestFile.open(QIODevice::ReadOnly))
    return QStringLiteral("无法读取备份文件 %1 的校验文件：%2").arg(name, digestFile.errorString());
  const QByteArray expected = digestFile.read(4096).trimmed().split(' ').value(0).toLower();
  if (!QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(QString::fromLatin1(expected)).hasMatch())
    return QStringLiteral("备份文件 %1 的校验文件 %2 已损坏，不能确认备份完好，无法恢复。").arg(name, name + kDigestSuffix);
  const QByteArray actual = digestOf(file);
  if (actual.isEmpty()) return QStringLiteral("无法读取备份文件 %1").arg(name);
  if (actual != expected)
    return QStringLiteral("备份文件 %1 与备份时记下的校验值不符：文件已损坏或被改动，无法恢复。").arg(name);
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

using sqlitefile::Database;

QString backupSqlite(const db::Target& business, const QString& folder) {
  Database live;
  QString reason = live.open(business.location, Database::Access::ReadWrite);
  if (!reason.isEmpty()) return QStringLiteral("无法打开数据库：") + reason;
  const qint64 size = live.number("pragma page_count", &reason) * live.number("pragma page_size", &reason);
  if (reason.isEmpty()) reason = db::roomFor(folder, size);
  if (!reason.isEmpty()) return reason;
  Leftover temp{reserveTemporary(folder, kSqliteName, reason)};
  if (!reason.isEmpty()) return reason;
  {
    Database copy;
    reason = copy.open(temp.path, Database::Access::ReadWrite);
    if (reason.isEmpty()) reason = copy.copyFrom(live);
  }
  // A write that failed names the backup, not the work file that stood for it.
  reason.replace(QDir::toNativeSeparators(temp.path), QDir::toNativeSeparators(QDir(folder).filePath(kSqliteName)));
  live.close();
  if (reason.isEmpty()) {
    // The copy carries the source's write-ahead mode; a handle of its own makes it one
    // self-contained file, with no log beside it.
    Database copy;
    reason = copy.open(temp.path, Database::Access::ReadWrite);
    if (reason.isEmpty()) reason = copy.execute("pragma journal_mode=delete");
  }
  if (reason.isEmpty()) reason = db::checkDatabaseFile(temp.path, db::Store::Business, folder, 0);
  if (reason.isEmpty()) reason = placeWithDigest(temp.path, folder, kSqliteName);
  temp.keep = reason.isEmpty();
  return reason;
}

QString restoreSqlite(const db::Target& business, const QString& folder) {
  const QString file = QDir(folder).filePath(kSqliteName);
  if (!QFile::exists(file)) return missingBackup(folder, kSqliteName);
  QString reason = digestFault(file);
  if (!reason.isEmpty()) return reason;
  const QString dataFolder = QFileInfo(business.location).absolutePath();
  // Room for the new database beside the live one and for its way into the live one.
  reason = db::checkDatabaseFile(file, db::Store::Business, dataFolder, 2);
  if (!reason.isEmpty()) return reason;

  // The live database is this restore's alone from here to its end: refused while any other
  // connection, of this program or another, holds it, and no one gets in meanwhile.
  Database live;
  reason = live.open(business.location, Database::Access::Alone, 3000);
  if (live.busy()) return QStringLiteral("还有其他程序或连接正在使用数据库，请让它们都退出后再恢复");
  if (!reason.isEmpty()) return QStringLiteral("无法打开数据库：") + reason;
  const qint64 pageSize = live.number("pragma page_size", &reason);
  if (!reason.isEmpty()) return reason;

  // The new database beside the live one; what a stopped restore left there goes first.
  Leftover spare{restoreLeftover(business.location)};
  removeWithJournals(spare.path);
  reason = files::copyFile(file, spare.path);
  if (!reason.isEmpty()) return reason;
  try {
    db::Connection fresh;
    if (!fresh.open({db::Engine::Sqlite, spare.path, {}, -1}, false)) return fresh.lastError();
    reason = db::createDatabase(fresh, db::Store::Business);
    if (!reason.isEmpty()) return reason;
    fresh.execute(QStringLiteral("pragma journal_mode=delete"));
    // A database in write-ahead mode takes a whole copy only of its own page size.
    if (fresh.scalar(QStringLiteral("pragma page_size")).toLongLong() != pageSize) {
      fresh.execute(QStringLiteral("pragma page_size=%1").arg(pageSize));
      fresh.execute(QStringLiteral("vacuum"));
    }
  } catch (const db::DbError& e) {
    return e.text;
  }
  reason = db::checkDatabaseFile(spare.path, db::Store::Business, dataFolder, 1);
  if (!reason.isEmpty()) return reason;

  {
    Database from;
    reason = from.open(spare.path, Database::Access::ReadOnly);
    if (reason.isEmpty()) reason = live.copyFrom(from);
  }
  if (!reason.isEmpty()) return reason;
  // The content is in place. The log folded back into the file leaves nothing stale beside it; the
  // file is checked once more on the handle itself, since nothing of the restore may be undone now.
  live.execute("pragma wal_checkpoint(truncate)");
  const QString fault = live.integrityFault();
  return fault.isEmpty() ? QString() : QStringLiteral("恢复后的数据库未通过检查：") + fault;
}

// ---- PostgreSQL

QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace('"', QStringLiteral("\"\"")) + QLatin1Char('"'); }

bool stopAsked(const db::ProgramWatch* watch) { return watch && watch->stopAsked(); }
void step(db::ProgramWatch* watch, const QString& text) {
  if (watch) watch->step(text);
}

// A connection to the server's maintenance database, for the work beside a restore.
QString openMaintenance(db::Connection& admin, const db::Target& business) {
  db::Target maintenance = business;
  maintenance.database = QStringLiteral("postgres");
  if (admin.open(maintenance, false)) return {};
  return QStringLiteral("无法连接数据库服务器 %1：%2").arg(business.location, admin.lastError());
}

// Drops a database of the restore's own; a session of a client program stopped part-way may still
// be on it, and goes first (the drop waits a few seconds for it to end).
void dropOwn(db::Connection& admin, const QString& database) {
  admin.execute(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = ? and pid <> pg_backend_pid()"),
                {database});
  admin.execute(QStringLiteral("drop database if exists %1").arg(quoted(database)));
}

// A client program's run that failed, said truly: stopped, silent, its connection broken, or else
// its own words under `what` (what the failure means for the file or the database).
QString runFailure(const db::ProgramRun& run, const QString& host, const QString& what) {
  if (run.end != db::ProgramRun::End::Failed) return run.reason;
  if (db::connectionBroke(run.reason)) return db::pg::lostMessage(host, run.firstError);
  return what.isEmpty() ? run.reason : what + QLatin1Char('\n') + run.reason;
}

// A dump passes when pg_restore reads its table of contents and it holds every business table.
// Each refusal says in Chinese what is wrong with the file; pg_restore's own words follow on a
// line of their own.
QString dumpFault(const QString& file, db::ProgramWatch* watch) {
  const QString name = QFileInfo(file).fileName();
  const db::ProgramRun list = db::runClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, {{}, {}, watch});
  if (!list.ok()) return runFailure(list, {}, QStringLiteral("备份文件 %1 已损坏或不是数据库备份，无法读取。").arg(name));
  // Damage behind the header can leave a list that reads but holds nothing.
  const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("TOC Entries: (-?\\d+)")).match(list.output);
  if (!count.hasMatch() || count.captured(1).toLongLong() <= 0)
    return QStringLiteral("备份文件 %1 已损坏：其中的目录无法读取。").arg(name);
  for (const db::TableDef& t : db::allTables()) {
    if (t.store != db::Store::Business) continue;
    const QRegularExpression entry(QStringLiteral("\\bTABLE \\S+ %1 ").arg(QRegularExpression::escape(t.name.toLower())));
    if (entry.match(list.output).hasMatch()) continue;
    // A name spoilt by damage looks like a missing table: reading the whole file tells them apart.
    const db::ProgramRun read = db::runClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--file=/dev/null"), file}, {{}, {}, watch});
    if (!read.ok()) return runFailure(read, {}, QStringLiteral("备份文件 %1 已损坏，无法读取。").arg(name));
    return QStringLiteral("备份中缺少数据表 %1").arg(t.name);
  }
  return {};
}

// The system error a client program's failed write of its file reports, as the C library words it
// (the programs run with LC_MESSAGES=C); 0 when its errors name none that means a lack of room.
int writeError(const db::ProgramRun& run) {
  if (run.end != db::ProgramRun::End::Failed) return 0;
  static const QList<std::pair<QString, int>> words{{QStringLiteral("No space left on device"), ENOSPC},
                                                     {QStringLiteral("Disk quota exceeded"), EDQUOT},
                                                     {QStringLiteral("File too large"), EFBIG}};
  for (const auto& [text, error] : words)
    if (run.reason.contains(text)) return error;
  return 0;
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

QString backupPostgres(const db::Target& business, const QString& folder, db::ProgramWatch* watch) {
  QString reason;
  Leftover temp{reserveTemporary(folder, kDumpName, reason)};
  if (!reason.isEmpty()) return reason;
  step(watch, QStringLiteral("正在连接服务器 %1…").arg(business.location));
  const db::ProgramRun dump =
      db::runClientProgram(QStringLiteral("pg_dump"),
                           QStringList{QStringLiteral("--format=custom"), QStringLiteral("--verbose"), QStringLiteral("--file=") + temp.path} +
                               db::serverArguments(business, business.database),
                           {business.location, temp.path, watch});
  // What fails here is the server or the way to it; the live database is never called damaged.
  if (!dump.ok()) reason = runFailure(dump, business.location, {});
  if (const int error = writeError(dump); error != 0)
    reason = files::writeFailure(QDir(folder).filePath(kDumpName), error) + QLatin1Char('\n') + dump.reason;
  if (reason.isEmpty()) {
    step(watch, QStringLiteral("正在检查备份文件…"));
    reason = dumpFault(temp.path, watch);
  }
  if (reason.isEmpty()) reason = placeWithDigest(temp.path, folder, kDumpName);
  temp.keep = reason.isEmpty();
  return reason;
}

// Why pg_restore failed on a file whose table of contents reads well. A file that reads whole
// without a server is whole: what failed was the server or the way to it.
QString restoreFailure(const db::ProgramRun& run, const QString& file, const QString& host, db::ProgramWatch* watch) {
  if (run.end != db::ProgramRun::End::Failed) return run.reason;
  step(watch, QStringLiteral("正在检查备份文件…"));
  const db::ProgramRun read =
      db::runClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--verbose"), QStringLiteral("--file=/dev/null"), file}, {{}, {}, watch});
  if (read.ok())
    return db::connectionBroke(run.reason) || run.firstError.isEmpty()
               ? db::pg::lostMessage(host, run.firstError)
               : QStringLiteral("服务器 %1 没能完成恢复（备份文件完好）：%2").arg(host, run.firstError);
  if (read.end != db::ProgramRun::End::Failed) return read.reason;
  return QStringLiteral("备份文件 %1 中的数据已损坏或不完整，无法恢复。\n").arg(kDumpName) + run.reason;
}

QString restorePostgres(const db::Target& business, const QString& folder, db::ProgramWatch* watch) {
  const QString file = QFileInfo(QDir(folder).filePath(kDumpName)).absoluteFilePath();
  if (!QFile::exists(file)) return missingBackup(folder, kDumpName);
  step(watch, QStringLiteral("正在检查备份文件…"));
  QString reason = digestFault(file);
  if (reason.isEmpty()) reason = dumpFault(file, watch);
  if (!reason.isEmpty()) return reason;

  const QString host = business.location;
  const QString fresh = business.database + QStringLiteral("_restore");
  const QString kept = business.database + QStringLiteral("_prev");
  step(watch, QStringLiteral("正在连接服务器 %1…").arg(host));
  reason = aside([&] {
    db::Connection admin;
    QString why = openMaintenance(admin, business);
    if (!why.isEmpty()) return why;
    try {
      why = othersConnected(admin, business.database);
      if (!why.isEmpty()) return why;
      dropOwn(admin, fresh);
      admin.execute(QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'").arg(quoted(fresh)));
    } catch (const db::DbError& e) {
      return e.text;
    }
    return QString();
  });
  if (!reason.isEmpty()) return reason;

  bool silent = false;
  if (stopAsked(watch)) {
    reason = QStringLiteral("已取消");
  } else {
    const db::ProgramRun run = db::runClientProgram(
        QStringLiteral("pg_restore"),
        QStringList{QStringLiteral("--verbose"), QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                    QStringLiteral("--no-owner"), QStringLiteral("--no-privileges")} +
            db::serverArguments(business, fresh) + QStringList{file},
        {host, {}, watch});
    silent = run.end == db::ProgramRun::End::Silent;
    if (!run.ok()) reason = restoreFailure(run, file, host, watch);
  }
  // Once the restored database has taken the live one's place the restore has happened, whatever
  // the person pressed meanwhile.
  bool switched = false;
  if (reason.isEmpty()) {
    step(watch, QStringLiteral("正在检查恢复的数据库…"));
    reason = aside([&] {
      try {
        db::Target restored = business;
        restored.database = fresh;
        {
          db::Connection c;
          if (!c.open(restored, false)) return c.lastError();
          QString why = db::createDatabase(c, db::Store::Business);
          if (why.isEmpty()) why = db::missingSchema(c, db::Store::Business);
          if (!why.isEmpty()) return why;
        }
        db::Connection admin;
        QString why = openMaintenance(admin, business);
        if (why.isEmpty()) why = othersConnected(admin, business.database);
        if (why.isEmpty() && stopAsked(watch)) why = QStringLiteral("已取消");
        if (!why.isEmpty()) return why;
        // The copy kept from the last restore makes room for this one's.
        admin.execute(QStringLiteral("drop database if exists %1").arg(quoted(kept)));
        db::Transaction t(admin);
        admin.execute(QStringLiteral("alter database %1 rename to %2").arg(quoted(business.database), quoted(kept)));
        admin.execute(QStringLiteral("alter database %1 rename to %2").arg(quoted(fresh), quoted(business.database)));
        t.commit();
        switched = true;
      } catch (const db::DbError& e) {
        return e.text;
      }
      return QString();
    });
  }
  // A server that stopped answering would only hold the drop as long again: what is left there
  // goes with the next restore.
  if (!switched && !silent)
    aside([&] {
      // What cannot be dropped now is left for the next restore, which drops it first.
      db::Connection admin;
      if (!openMaintenance(admin, business).isEmpty()) return QString();
      try {
        dropOwn(admin, fresh);
      } catch (const db::DbError& e) {
        return e.text;
      }
      return QString();
    });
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

QString restoreLeftover(const QString& database) { return database + QStringLiteral(".restore"); }

void removeLeftovers(const QString& dataFolder) {
  removeWithJournals(restoreLeftover(QDir(dataFolder).filePath(kSqliteName)));
  removeStoppedBackups(dataFolder);
}

QString backup(const db::Target& business, const QString& folder, db::ProgramWatch* watch) {
  if (!QFileInfo(folder).isDir()) return QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(folder);
  if (const QString refused = liveFolder(business, folder); !refused.isEmpty()) return refused;
  // One backup at a time writes into a folder, and it removes what a stopped one left there. The
  // data folder is held by the running program for its whole run, and cleared as it starts.
  std::unique_ptr<files::HeldFolder> writing;
  if (QFileInfo(folder).canonicalFilePath() != QFileInfo(files::lorvanDataFolderPath()).canonicalFilePath()) {
    for (int tries = 0; tries < 300; ++tries) {
      writing = std::make_unique<files::HeldFolder>(folder);
      if (!writing->busy()) break;
      QThread::msleep(100);
    }
    if (writing->busy())
      return QStringLiteral("另一个备份正在写入文件夹 %1，请稍后再试").arg(QDir::toNativeSeparators(folder));
    if (writing->held()) removeStoppedBackups(folder);
  }
  return business.engine == db::Engine::Sqlite ? backupSqlite(business, folder) : backupPostgres(business, folder, watch);
}

QString restore(const db::Target& business, const QString& folder, db::ProgramWatch* watch) {
  if (!QFileInfo(folder).isDir()) return QStringLiteral("文件夹不存在：") + QDir::toNativeSeparators(folder);
  if (const QString refused = liveFolder(business, folder); !refused.isEmpty()) return refused;
  return business.engine == db::Engine::Sqlite ? restoreSqlite(business, folder) : restorePostgres(business, folder, watch);
}

}  // namespace backup
