// LORVAN_DB_TEST
// Backup and restore of the business database on the engine under test: a backup restored into a
// fresh database or over a changed one gives back the backed-up content row by row; a bad backup is
// refused with its reason in Chinese and the live database stays as it was; the form asks before
// replacing a backup or the live database and ends the program after its work; a document with
// unsaved lines is never dropped on the way.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <libpq-fe.h>

#include "admin/Backup.h"
#include "admin/BackupSupport.h"
#include "app/RegisterForms.h"
#include "db/ClientPrograms.h"
#include "db/DatabaseFile.h"
#include "db/Schema.h"
#include "harness/Harness.h"
#include "platform/PgSettings.h"
#include "purchasing/PurchaseFixture.h"
#include "widgets/document/DocumentForm.h"
#include "shell/LoginFixture.h"
#include "shell/MenuTable.h"
#include "support/BadFiles.h"
#include "support/FullDisk.h"
#include "support/TestDatabases.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"

using namespace harness;
using testing::onPostgres;
using testing::sqliteExec;

namespace {

// A second business database of the engine under test, with the schema and nothing else.
struct FreshDatabase {
  db::Target target;
  explicit FreshDatabase(const QString& folder) {
    target = onPostgres() ? testing::newPostgresDatabase()
                          : db::Target{db::Engine::Sqlite, folder + QStringLiteral("/fresh.db"), {}, -1};
    db::Connection c;
    if (!c.open(target) || !db::createDatabase(c, db::Store::Business).isEmpty()) qFatal("fresh database");
  }
  ~FreshDatabase() {
    if (target.engine != db::Engine::Postgres) return;
    testing::dropPostgresDatabase(target);
    dropAside(target);
  }
  // A restore keeps the replaced database aside on the server.
  static void dropAside(const db::Target& t) {
    if (t.engine != db::Engine::Postgres) return;
    db::Target aside = t;
    aside.database += QStringLiteral("_prev");
    testing::dropPostgresDatabase(aside);
  }
};

QStringList dumpOf(const db::Target& t) {
  db::Connection c;
  if (!c.open(t, false)) return {QStringLiteral("cannot open: ") + c.lastError()};
  return dumpAll(c, true);
}

// A few rows beyond the shared fixture in tables of every kind.
void addRows(db::Connection& c) {
  c.execute(QStringLiteral("update kuchun set 库存数量 = 7, A1 = 2.5 where 货品编码 = ?"), {QStringLiteral("G1")});
  c.execute(QStringLiteral("update FCkuchun set 库存数量 = 7, A1 = 2.5 where 货品编码 = ? and 分仓库名 = ?"),
            {QStringLiteral("G1"), QStringLiteral("原料仓")});
  c.execute(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"),
            {QStringLiteral("张三"), QStringLiteral("备份"), QStringLiteral("测试'; drop table kuchun; --"), QString(""),
             QStringLiteral("2024/05/07 10:00:00")});
}

QString writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return f.errorString();
  f.write(bytes);
  return {};
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The line sha256sum writes for a file.
QByteArray sha256Line(const QString& path) {
  return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex() + "  " +
         QFile::encodeName(QFileInfo(path).fileName()) + '\n';
}

// Noise over a dump's table of contents, just behind its header.
bool damageDump(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadWrite) && f.seek(64) && f.write(QByteArray(128, 'Z')) == 128;
}

// A refusal's first line says in Chinese what is wrong, whole: not a prefix waiting for a tool's text.
bool namesItsFault(const QString& refused) {
  const QString first = refused.section(QLatin1Char('\n'), 0, 0).trimmed();
  return first.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))) && !first.endsWith(QStringLiteral("：")) &&
         !first.endsWith(QLatin1Char(':'));
}


// Whether sha256sum, run in the backup's folder, finds the backup matching the digest beside it.
bool digestChecks(const QString& folder, const QString& name) {
  QProcess check;
  check.setWorkingDirectory(folder);
  check.start(QStringLiteral("sha256sum"), {QStringLiteral("--check"), QStringLiteral("--strict"), name + QStringLiteral(".sha256")});
  return check.waitForFinished(10000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

// Puts a device that is always full (writes fail with ENOSPC) in place of the file pg_dump is about
// to write, when the backup says it is about to start it.
class FullAtTheDump : public db::ProgramWatch {
public:
  explicit FullAtTheDump(const QString& folder) : folder_(folder) {}
  void step(const QString& text) override {
    if (!text.startsWith(QStringLiteral("正在连接服务器"))) return;
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("lorvan.dump.unfinished-*")}, QDir::Files)) {
      const QString path = QDir(folder_).filePath(name);
      replaced = QFile::remove(path) && QFile::link(QStringLiteral("/dev/full"), path);
    }
  }
  bool stopAsked() const override { return false; }
  bool replaced = false;

private:
  QString folder_;
};

}  // namespace

class BackupTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    testing::keepOnDisk();   // backups and file modes on a real file system
    registerAllForms();
  }
  void cleanup() { db::setFreeSpaceProbe({}); }

  // Into a fresh database, and back over a changed one.
  void restoresWhatWasBackedUp() {
    Session s;
    addRows(s.business());
    QTemporaryDir folder;
    const QStringList backedUp = dumpAll(s.business(), true);
    QCOMPARE(backup::backup(s.dbs().businessTarget, folder.path()), QString());
    const QString file = QDir(folder.path()).filePath(backup::fileName(s.dbs().businessTarget));
    QVERIFY(QFile::exists(file));
    QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    // The backup and its digest, nothing else.
    const QString name = backup::fileName(s.dbs().businessTarget);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{name, name + QStringLiteral(".sha256")}));
    QCOMPARE(readAll(file + QStringLiteral(".sha256")), sha256Line(file));

    FreshDatabase fresh(folder.path());
    QCOMPARE(backup::restore(fresh.target, folder.path()), QString());
    QCOMPARE(dumpOf(fresh.target), backedUp);

    s.business().execute(QStringLiteral("delete from kuchun where 货品编码 = ?"), {QStringLiteral("G2")});
    s.business().execute(QStringLiteral("update shop set 位置 = ?"), {QStringLiteral("搬走了")});
    s.business().execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QStringLiteral("吨")});
    QVERIFY(dumpAll(s.business(), true) != backedUp);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    QCOMPARE(backup::restore(s.dbs().businessTarget, folder.path()), QString());
    QCOMPARE(dumpOf(s.dbs().businessTarget), backedUp);
    if (!onPostgres()) {
      QVERIFY(!QFile::exists(s.dbs().businessTarget.location + QStringLiteral("-wal")) ||
              QFileInfo(s.dbs().businessTarget.location + QStringLiteral("-wal")).size() == 0);
      QVERIFY(!QFile::exists(s.dbs().businessTarget.location + QStringLiteral(".restore")));
    }
    // A second restore replaces the copy kept from the first; a backup made before digests were
    // written, without one, restores after the other checks.
    QVERIFY(QFile::remove(file + QStringLiteral(".sha256")));
    QCOMPARE(backup::restore(s.dbs().businessTarget, folder.path()), QString());
    QCOMPARE(dumpOf(s.dbs().businessTarget), backedUp);
    FreshDatabase::dropAside(s.dbs().businessTarget);
    QVERIFY(s.business().open(s.dbs().businessTarget, false));
  }

  void badBackupsAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    if (onPostgres()) {
      QTest::newRow("a text file named lorvan.dump") << "text" << "不是数据库备份";
      QTest::newRow("a truncated dump") << "truncated" << "已损坏";
      QTest::newRow("a dump damaged after its header") << "damaged" << "已损坏";
      QTest::newRow("a backup of the other engine") << "other engine" << "另一种数据库";
      QTest::newRow("no backup in the folder") << "none" << "没有备份文件 lorvan.dump";
      return;
    }
    QTest::newRow("a text file named lorvan.db") << "text" << "不是数据库文件";
    QTest::newRow("a truncated copy") << "truncated" << "不完整";
    QTest::newRow("a damaged page") << "damaged" << "已损坏";
    QTest::newRow("the data folder itself") << "live folder" << "数据库所在的文件夹";
    QTest::newRow("a UTF-16 database") << "utf16" << "UTF-16";
    QTest::newRow("a database lacking a table") << "lacking" << "缺少数据表 Kcpd";
    QTest::newRow("too large for the free space") << "large" << "磁盘空间不足";
    QTest::newRow("a backup of the other engine") << "other engine" << "另一种数据库";
    QTest::newRow("no backup in the folder") << "none" << "没有备份文件 lorvan.db";
  }
  void badBackupsAreRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Session s;
    addRows(s.business());
    QTemporaryDir folder;
    const db::Target live = s.dbs().businessTarget;
    QString from = folder.path();
    const QString file = QDir(from).filePath(backup::fileName(live));
    if (kind == QLatin1String("truncated") || kind == QLatin1String("lacking") || kind == QLatin1String("large") ||
        kind == QLatin1String("damaged")) {
      QCOMPARE(backup::backup(live, folder.path()), QString());
      if (kind == QLatin1String("truncated")) QVERIFY(QFile::resize(file, QFileInfo(file).size() * 6 / 10));
      if (kind == QLatin1String("damaged"))
        QVERIFY(onPostgres() ? damageDump(file) : testing::spoilDatabaseFile(file, kind, {}));
      if (kind == QLatin1String("lacking")) sqliteExec(file, "drop table kcpd");
      if (kind == QLatin1String("large")) db::setFreeSpaceProbe([](const QString&) { return qint64(4096); });
      // A backup from before digests: the checks of the file itself find the fault.
      QVERIFY(QFile::remove(file + QStringLiteral(".sha256")));
    } else if (kind == QLatin1String("text")) {
      QCOMPARE(writeFile(file, "单号,日期\n0001,2024/05/07\n"), QString());
    } else if (kind == QLatin1String("utf16")) {
      sqliteExec(file, "pragma encoding = 'UTF-16le'; create table first (x text)");
      db::Connection c;
      QVERIFY(c.open({db::Engine::Sqlite, file, {}, -1}, false));
      QCOMPARE(db::createDatabase(c, db::Store::Business), QString());
      c.execute(QStringLiteral("pragma journal_mode=delete"));
    } else if (kind == QLatin1String("other engine")) {
      const QString other = onPostgres() ? QStringLiteral("lorvan.db") : QStringLiteral("lorvan.dump");
      QCOMPARE(writeFile(QDir(folder.path()).filePath(other), "x"), QString());
    } else if (kind == QLatin1String("live folder")) {
      // A database named as its backup would be: a backup there would be written over the live
      // file, a restore would copy it onto itself.
      QCOMPARE(backup::backup(live, folder.path()), QString());
      const db::Target inFolder{db::Engine::Sqlite, file, {}, -1};
      const QStringList files = QDir(from).entryList(QDir::Files | QDir::Hidden);
      QVERIFY(backup::backup(inFolder, from).contains(reason));
      const QString refused = backup::restore(inFolder, from);
      QVERIFY2(refused.contains(reason) && namesItsFault(refused), qPrintable(refused));
      QCOMPARE(QDir(from).entryList(QDir::Files | QDir::Hidden), files);
      return;
    }
    const QStringList before = dumpAll(s.business(), true);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    const QString refused = backup::restore(live, from);
    QVERIFY2(refused.contains(reason), qPrintable(refused));
    QVERIFY2(namesItsFault(refused), qPrintable(refused));
    QVERIFY(s.business().open(live, false));
    QCOMPARE(dumpAll(s.business(), true), before);
    if (!onPostgres()) {
      QCOMPARE(s.business().scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
      QVERIFY(!QFile::exists(live.location + QStringLiteral(".restore")));
    }
  }

  // A backup is written whole or not at all: a source that fails the check leaves no file.
  void aBackupFailingItsCheckLeavesNoFile() {
    Session s;
    s.business().execute(QStringLiteral("drop table kcpd"));
    QTemporaryDir folder;
    const QString refused = backup::backup(s.dbs().businessTarget, folder.path());
    QVERIFY2(refused.contains(QStringLiteral("Kcpd")), qPrintable(refused));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // A bit changed anywhere in a backup, or a spoilt digest, is refused by name, and the live database
  // stays as it was.
  void aChangedBackupIsRefused() {
    Session s;
    addRows(s.business());
    QTemporaryDir folder;
    const db::Target live = s.dbs().businessTarget;
    QCOMPARE(backup::backup(live, folder.path()), QString());
    const QString file = QDir(folder.path()).filePath(backup::fileName(live));
    const QByteArray good = readAll(file);
    const QStringList before = dumpAll(s.business(), true);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    QRandomGenerator rng(99);
    QList<qint64> bits{0, 7, good.size() * 8 - 1};
    for (int i = 0; i < 40; ++i) bits << rng.bounded(good.size() * 8);
    for (const qint64 bit : bits) {
      QByteArray bad = good;
      bad[bit / 8] = char(bad[bit / 8] ^ (1 << (bit % 8)));
      QCOMPARE(writeFile(file, bad), QString());
      const QString refused = backup::restore(live, folder.path());
      QVERIFY2(refused.contains(QStringLiteral("校验值不符")) && namesItsFault(refused),
               qPrintable(QStringLiteral("bit %1: %2").arg(bit).arg(refused)));
    }
    QCOMPARE(writeFile(file, good), QString());
    QCOMPARE(writeFile(file + QStringLiteral(".sha256"), "not a digest\n"), QString());
    const QString refused = backup::restore(live, folder.path());
    QVERIFY2(refused.contains(QStringLiteral("校验文件")) && namesItsFault(refused), qPrintable(refused));
    QVERIFY(s.business().open(live, false));
    QCOMPARE(dumpAll(s.business(), true), before);
    if (!onPostgres()) QVERIFY(!QFile::exists(live.location + QStringLiteral(".restore")));
  }

  // What backups stopped part-way left in the folder goes with the next backup; a file of the
  // folder that only looks alike stays, such as a copy a person named by its date.
  void theNextBackupRemovesWhatAStoppedOneLeft() {
    Session s;
    QTemporaryDir folder;
    const QString name = backup::fileName(s.dbs().businessTarget);
    const QStringList left{name + QStringLiteral(".unfinished-a1B2c3"), name + QStringLiteral(".unfinished-Zz9yY8-journal"),
                           name + QStringLiteral(".sha256.unfinished-q7W8e9")};
    const QStringList kept{QStringLiteral("lorvan.db.backup-old"), QStringLiteral("notes.backup-a1B2c3"),
                           name + QStringLiteral(".backup-240507"), name + QStringLiteral(".sha256.backup-240507")};
    for (const QString& f : left + kept) QCOMPARE(writeFile(QDir(folder.path()).filePath(f), QByteArray(4096, 'x')), QString());
    QCOMPARE(backup::backup(s.dbs().businessTarget, folder.path()), QString());
    QStringList expected = kept + QStringList{name, name + QStringLiteral(".sha256")};
    expected.sort();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
  }

  // A backup whose writes find no room, in the dump or at its digest, or pass the limit on a file's
  // size, is told by its reason and leaves the folder as it was: the older backup beside its own
  // digest, or nothing. The next backup with room replaces the pair whole.
  void aBackupWithoutRoomLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("older");
    QTest::addColumn<QString>("reason");
    for (const bool older : {true, false}) {
      const char* folder = older ? "over an older backup" : "into an empty folder";
      QTest::addRow("full in the dump, %s", folder) << "dump" << older << "磁盘空间不足";
      QTest::addRow("full at the digest, %s", folder) << "digest" << older << "磁盘空间不足";
      QTest::addRow("past the size limit, %s", folder) << "limit" << older << "文件超过系统允许的大小";
    }
  }
  void aBackupWithoutRoomLeavesTheFolderAsItWas() {
    QFETCH(QString, fault);
    QFETCH(bool, older);
    QFETCH(QString, reason);
    Session s;
    QTemporaryDir folder;
    const db::Target live = s.dbs().businessTarget;
    const QString name = backup::fileName(live);
    const QString file = QDir(folder.path()).filePath(name);
    QCOMPARE(backup::backup(live, folder.path()), QString());
    const qint64 size = QFileInfo(file).size();
    const QByteArray olderBackup = readAll(file), olderDigest = readAll(file + QStringLiteral(".sha256"));
    if (!older) QVERIFY(QFile::remove(file) && QFile::remove(file + QStringLiteral(".sha256")));
    addRows(s.business());
    const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);

    QString refused;
    if (fault == QLatin1String("dump") && onPostgres()) {
      FullAtTheDump watch(folder.path());
      refused = backup::backup(live, folder.path(), &watch);
      QVERIFY(watch.replaced);
    } else if (fault == QLatin1String("dump")) {
      testing::FullDisk full(folder.path() + QLatin1Char('/'), size / 2);
      refused = backup::backup(live, folder.path());
    } else if (fault == QLatin1String("digest")) {
      testing::FullDisk full(file + QStringLiteral(".sha256"), 0);
      refused = backup::backup(live, folder.path());
    } else {
      testing::FileSizeLimit limit(rlim_t(size / 2));
      refused = backup::backup(live, folder.path());
    }
    QVERIFY2(refused.contains(reason) && namesItsFault(refused), qPrintable(refused));
    if (reason == QLatin1String("磁盘空间不足")) QVERIFY2(refused.contains(QDir::toNativeSeparators(folder.path())), qPrintable(refused));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    if (!older) return;
    QCOMPARE(readAll(file), olderBackup);
    QCOMPARE(readAll(file + QStringLiteral(".sha256")), olderDigest);
    QVERIFY(digestChecks(folder.path(), name));

    // With room again, the new pair takes the place of the old one.
    QCOMPARE(backup::backup(live, folder.path()), QString());
    QVERIFY(digestChecks(folder.path(), name));
    QVERIFY(readAll(file) != olderBackup);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{name, name + QStringLiteral(".sha256")}));
  }

  // SQLite: a restore whose copy beside the live database finds no room says so and changes nothing.
  void aRestoreWithoutRoomChangesNothing() {
    if (onPostgres()) QSKIP("the server writes the restored database");
    Session s;
    QTemporaryDir folder;
    const db::Target live = s.dbs().businessTarget;
    QCOMPARE(backup::backup(live, folder.path()), QString());
    addRows(s.business());
    const QStringList before = dumpAll(s.business(), true);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    QString refused;
    {
      testing::FullDisk full(backup::restoreLeftover(live.location), 16384);
      refused = backup::restore(live, folder.path());
    }
    QVERIFY2(refused.startsWith(QStringLiteral("磁盘空间不足")) &&
                 refused.contains(QDir::toNativeSeparators(QFileInfo(live.location).absolutePath())),
             qPrintable(refused));
    QVERIFY(!QFile::exists(backup::restoreLeftover(live.location)));
    QVERIFY(s.business().open(live, false));
    QCOMPARE(dumpAll(s.business(), true), before);
  }

  // The form says the backup failed, with the reason.
  void theFormTellsAFullDisk() {
    Session s;
    QTemporaryDir folder;
    testing::FullDisk full(folder.path() + QLatin1Char('/'), 0);
    QWidget* form = Forms::show(QStringLiteral("BeifenSg"));
    typeInto(form, QStringLiteral("Combo1"), folder.path());
    clickIn(form, QStringLiteral("Command1"));
    QVERIFY2(s.driver().lastText().startsWith(QStringLiteral("备份不成功\n磁盘空间不足")), qPrintable(s.driver().lastText()));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
  }

  // SQLite: a restore refuses while another connection holds the live database, of this program or
  // another, and changes nothing.
  void refusedWhileAnotherConnectionHoldsTheFile() {
    if (onPostgres()) QSKIP("the server counts its connections (refusedWhileAnotherWorkstationIsConnected)");
    Session s;
    QTemporaryDir folder;
    const db::Target live = s.dbs().businessTarget;
    QCOMPARE(backup::backup(live, folder.path()), QString());
    s.business().execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QStringLiteral("吨")});
    const QStringList before = dumpAll(s.business(), true);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    db::Connection other;
    QVERIFY(other.open(live, false));
    other.scalar(QStringLiteral("select count(*) from danwei"));
    const QString refused = backup::restore(live, folder.path());
    QVERIFY2(refused.contains(QStringLiteral("正在使用数据库")) && namesItsFault(refused), qPrintable(refused));
    QCOMPARE(dumpAll(other, true), before);
    QVERIFY(!QFile::exists(live.location + QStringLiteral(".restore")));
    other.close();
    QCOMPARE(backup::restore(live, folder.path()), QString());
  }

  void refusedWhileAnotherWorkstationIsConnected() {
    if (!onPostgres()) QSKIP("connected workstations are counted on the server");
    Session s;
    QTemporaryDir folder;
    QCOMPARE(backup::backup(s.dbs().businessTarget, folder.path()), QString());
    const QStringList before = dumpAll(s.business(), true);
    const QString refused = backup::restore(s.dbs().businessTarget, folder.path());   // s.business() is connected
    QVERIFY2(refused.contains(QStringLiteral("其他工作站")), qPrintable(refused));
    QCOMPARE(dumpAll(s.business(), true), before);
  }

  void withoutTheClientProgramsNothingRuns() {
    const db::Target server{db::Engine::Postgres, QStringLiteral("127.0.0.1"), QStringLiteral("lorvan"), -1};
    QCOMPARE(db::backupUnavailable({db::Engine::Sqlite, QStringLiteral("/x/lorvan.db"), {}, -1}), QString());
    testing::ScopedEnv path("PATH", "/nonexistent");
    QVERIFY(db::backupUnavailable(server).contains(QStringLiteral("pg_dump")));
  }

  // The connection string a client program is given reads back through libpq as the target's
  // values with the network settings of the program's own connections, whatever the names hold.
  void clientProgramsGetTheConnectionSettings_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::newRow("plain, default port") << "db.office" << -1 << "lorvan";
    QTest::newRow("quotes, backslashes, spaces") << "o'brien\\srv x" << 5433 << "lv 'a'\\b\\";
  }
  void clientProgramsGetTheConnectionSettings() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    const QStringList args = db::serverArguments({db::Engine::Postgres, host, {}, port}, database);
    QCOMPARE(args.size(), 2);
    QCOMPARE(args.first(), QStringLiteral("--no-password"));
    QVERIFY(args.last().startsWith(QStringLiteral("--dbname=")));
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(args.last().mid(9).toUtf8().constData(), &error);
    QVERIFY2(options, error);
    QHash<QByteArray, QString> read;
    for (PQconninfoOption* o = options; o->keyword; ++o)
      if (o->val) read.insert(o->keyword, QString::fromUtf8(o->val));
    PQconninfoFree(options);
    QCOMPARE(read.value("host"), host);
    QCOMPARE(read.value("port"), port > 0 ? QString::number(port) : QString());
    QCOMPARE(read.value("dbname"), database);
    for (const auto& [key, value] : db::pg::networkSettings()) QCOMPARE(read.value(key), QString::fromLatin1(value));
    QVERIFY(read.value("connect_timeout").toInt() >= 2);
    QVERIFY(!read.contains("password") && !read.contains("user"));
  }

  // The form: an existing backup is replaced only when the user says so.
  void anExistingBackupIsReplacedOnlyOnYes_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps the old file") << false;
    QTest::newRow("yes replaces it") << true;
  }
  void anExistingBackupIsReplacedOnlyOnYes() {
    QFETCH(bool, yes);
    Session s;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(backup::fileName(s.dbs().businessTarget));
    QCOMPARE(writeFile(file, "old"), QString());
    QWidget* form = Forms::show(QStringLiteral("BeifenSg"));
    typeInto(form, QStringLiteral("Combo1"), folder.path());
    s.driver().answers << (yes ? ui::Answer::Yes : ui::Answer::No);
    clickIn(form, QStringLiteral("Command1"));
    QCOMPARE(s.driver().messages.first().text, QStringLiteral("文件已存在，是否覆盖？"));
    QCOMPARE(s.driver().messages.first().buttons, ui::Buttons::YesNo);
    if (yes) {
      QCOMPARE(s.driver().texts(), (QStringList{QStringLiteral("文件已存在，是否覆盖？"), QStringLiteral("备份成功！")}));
      QVERIFY(QFileInfo(file).size() > 3);
    } else {
      QCOMPARE(s.driver().messages.size(), 1);
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), QByteArray("old"));
    }
  }

  // The live database is replaced only on 是, after a question naming the backup and its date.
  void aRestoreAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("否 keeps the live database") << false;
    QTest::newRow("是 restores") << true;
  }
  void aRestoreAsksFirst() {
    QFETCH(bool, yes);
    Session s;
    QTemporaryDir folder;
    const db::Target live = s.dbs().businessTarget;
    QCOMPARE(backup::backup(live, folder.path()), QString());
    const QString file = QDir(folder.path()).filePath(backup::fileName(live));
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(QDateTime(QDate(2024, 5, 6), QTime(17, 30)), QFileDevice::FileModificationTime));
    }
    s.business().execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QStringLiteral("吨")});
    const QStringList changed = dumpAll(s.business(), true);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    QWidget* form = Forms::show(QStringLiteral("BeifenSg"));
    typeInto(form, QStringLiteral("Combo1"), folder.path());
    s.driver().answers << (yes ? ui::Answer::Yes : ui::Answer::No);
    clickIn(form, QStringLiteral("Command4"));
    QCOMPARE(s.driver().messages.first().text,
             QStringLiteral("确实要用备份文件 %1（备份于 2024/05/06 17:30:00）替换当前的数据库吗？当前数据库中的数据将被覆盖！")
                 .arg(QDir::toNativeSeparators(file)));
    QCOMPARE(s.driver().messages.first().buttons, ui::Buttons::YesNo);
    QVERIFY(s.business().open(live, false));
    if (yes) {
      QCOMPARE(s.driver().lastText(), QStringLiteral("恢复成功！"));
      QVERIFY(dumpAll(s.business(), true) != changed);
    } else {
      QCOMPARE(s.driver().messages.size(), 1);
      QCOMPARE(dumpAll(s.business(), true), changed);
    }
    FreshDatabase::dropAside(live);
  }

  // A document with unsaved lines asks, as when it is closed, before the frame goes for a backup
  // or a restore: 否 keeps the program running with the document and nothing is copied; 是 lets it
  // go and the backup or restore runs to its end.
  void anUnsavedDocumentIsNeverDroppedSilently_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("letGo");
    QTest::newRow("备份, 否") << "Beifen" << false;
    QTest::newRow("备份, 是") << "Beifen" << true;
    QTest::newRow("恢复, 否") << "Huifu" << false;
    QTest::newRow("恢复, 是") << "Huifu" << true;
  }
  void anUnsavedDocumentIsNeverDroppedSilently() {
    QFETCH(QString, item);
    QFETCH(bool, letGo);
    testing::LoginFixture fx;
    fixture::seedPurchasing(fx.business);
    QTemporaryDir folder;
    const bool restore = item == QLatin1String("Huifu");
    if (restore) QCOMPARE(backup::backup(db::localBusinessTarget(), folder.path()), QString());
    const QStringList folderBefore = QDir(folder.path()).entryList(QDir::Files);
    fx.start();
    fx.logIn(QStringLiteral("高级管理员"), QString());
    QVERIFY(Forms::mainWindow());
    auto* receipt = qobject_cast<docs::DocumentForm*>(Forms::show(QStringLiteral("shouhuo")));
    QVERIFY(receipt);
    testing::settle();
    receipt->enterCell(0, 0, QStringLiteral("G1"));
    QVERIFY(receipt->holdsUnsavedLines());
    const int ended = programEndCount();
    fx.driver.folders << folder.path();
    fx.driver.clear();
    fx.driver.answers << (letGo ? ui::Answer::Yes : ui::Answer::No) << ui::Answer::Yes;
    fx.business.close();   // the program's connections are the only ones a restore lets go on
    menuAction(Forms::mainWindow(), item)->trigger();
    testing::settle();
    QVERIFY(fx.business.open(db::localBusinessTarget(), false));
    QCOMPARE(fx.driver.messages.first().text, QStringLiteral("单据尚未保存，确实要关闭吗？"));
    if (!letGo) {
      QCOMPARE(fx.driver.messages.size(), 1);
      QCOMPARE(programEndCount(), ended);
      QVERIFY(Forms::mainWindow());
      QCOMPARE(Forms::find(QStringLiteral("shouhuo")), receipt);
      QVERIFY(receipt->holdsUnsavedLines());
      QVERIFY(!Forms::find(QStringLiteral("BeifenSg")));
      QCOMPARE(fx.driver.folders.size(), 1);   // no folder was asked for
      QCOMPARE(QDir(folder.path()).entryList(QDir::Files), folderBefore);
      fx.driver.answers << ui::Answer::Yes;   // the fixture's end closes it
      return;
    }
    QCOMPARE(programEndCount(), ended + 1);
    QVERIFY(!Forms::mainWindow());
    QCOMPARE(fx.driver.texts().last(), restore ? QStringLiteral("恢复成功！") : QStringLiteral("备份成功！"));
    QCOMPARE(fx.driver.messages.size(), restore ? 3 : 2);
  }

  // From the main window's menu: the frame closes with its connections, the form copies and
  // reports, and the program ends; a restore the same way brings the backup's content back.
  void theMenuHandsOverAndTheProgramEnds() {
    testing::LoginFixture fx;
    QTemporaryDir folder;
    auto fromMenu = [&](const QString& item) {
      fx.start();
      fx.logIn(QStringLiteral("高级管理员"), QString());
      QVERIFY(Forms::mainWindow());
      const int ended = programEndCount();
      fx.driver.folders << folder.path();
      fx.driver.clear();
      fx.business.close();   // the program's connections are the only ones a restore lets go on
      menuAction(Forms::mainWindow(), item)->trigger();
      testing::settle();
      QVERIFY(fx.business.open(db::localBusinessTarget(), false));
      QCOMPARE(programEndCount(), ended + 1);
      QVERIFY(!Forms::mainWindow());
      QVERIFY(!Forms::find(QStringLiteral("BeifenSg")));
    };
    fromMenu(QStringLiteral("Beifen"));
    QCOMPARE(fx.driver.texts(), QStringList{QStringLiteral("备份成功！")});
    const QStringList backedUp = dumpAll(fx.business, true);
    QVERIFY(testing::LoginFixture::log(fx.business).last().contains(QStringLiteral("退出系统")));
    fx.business.execute(QStringLiteral("delete from ksjc"));
    fx.business.execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QStringLiteral("吨")});
    fx.driver.answers << ui::Answer::Yes;
    fromMenu(QStringLiteral("Huifu"));
    QCOMPARE(fx.driver.texts().size(), 2);
    QVERIFY(fx.driver.texts().first().startsWith(QStringLiteral("确实要用备份文件")));
    QCOMPARE(fx.driver.texts().last(), QStringLiteral("恢复成功！"));
    QCOMPARE(dumpAll(fx.business, true), backedUp);
  }
};

QTEST_MAIN(BackupTest)
#include "BackupTest.moc"
