// A process backing up the SQLite business database, or restoring backups over it, one after the
// other, is killed (SIGKILL) at random moments. Afterwards the live database passes its integrity
// check and holds one content whole (a backup changes nothing of it; a restore leaves one backup's
// content or the other's, never a mix); a backup in the folder never stands beside a digest of
// another file; what a killed backup left is gone after the next backup, and what a killed restore
// left goes when the program next starts. LORVAN_STRESS=1: 100 kills of each.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

#include "admin/Backup.h"
#include "admin/BackupSupport.h"
#include "harness/Harness.h"
#include "platform/Transaction.h"
#include "support/TestDatabases.h"

using namespace harness;
using backup_support::startChild;

namespace {
const char* const kRestoreVariable = "LORVAN_RESTORE_LOOP";
const char* const kBackupVariable = "LORVAN_BACKUP_LOOP";

void sayReady() {
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
}

// The children: restore the two backups in turn, or back up into one folder, until killed.
int restoreLoop(const QStringList& paths) {
  QuietDriver quiet;
  const db::Target live{db::Engine::Sqlite, paths.value(0), {}, -1};
  sayReady();
  for (int i = 0;; ++i)
    if (!backup::restore(live, paths.value(1 + i % 2)).isEmpty()) return 3;
}

int backupLoop(const QStringList& paths) {
  QuietDriver quiet;
  const db::Target live{db::Engine::Sqlite, paths.value(0), {}, -1};
  sayReady();
  for (;;)
    if (!backup::backup(live, paths.value(1)).isEmpty()) return 3;
}

// Enough log rows that a copy takes a while.
void addLog(db::Connection& c, int rows, const QString& who) {
  db::Transaction t(c);
  for (int i = 0; i < rows; ++i)
    c.execute(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"),
              {who, QStringLiteral("单据"), QStringLiteral("保存"), QString::number(i), QStringLiteral("2024/05/07 10:00:00")});
  t.commit();
}

int kills() { return qEnvironmentVariableIntValue("LORVAN_STRESS") ? 100 : 30; }

// Runs a child doing `variable`'s job and kills it at a random moment within `spanMs` of its start
// of work; false when it stopped by itself.
bool killAtRandom(const char* variable, const QStringList& paths, QRandomGenerator& rng, int spanMs) {
  QProcess child;
  startChild(child, variable, paths.join(QLatin1Char('|')));
  if (!child.waitForStarted() || !child.waitForReadyRead(60000)) return false;
  QThread::msleep(rng.bounded(spanMs));
  const bool working = child.state() == QProcess::Running;   // it never stops by itself
  child.kill();
  child.waitForFinished();
  return working;
}

QStringList liveContent(const QString& path, QString* fault) {
  db::Connection c;
  if (!c.open({db::Engine::Sqlite, path, {}, -1}, false)) {
    *fault = c.lastError();
    return {};
  }
  const QString check = c.scalar(QStringLiteral("pragma integrity_check")).toString();
  if (check != QLatin1String("ok")) *fault = check;
  return dumpAll(c, true);
}

QByteArray sha256Of(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(&f);
  return h.result().toHex();
}

// The files a backup at work names so (see backup::backup), with their journals.
QStringList workFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("lorvan.db.unfinished-*"), QStringLiteral("lorvan.db.sha256.unfinished-*")},
                                QDir::Files | QDir::Hidden);
}
}  // namespace

class KilledBackupTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::keepOnDisk(); }   // a killed process on a real file system

  void killedWhileBackingUp() {
    if (testing::onPostgres()) QSKIP("the killed backup runs on SQLite");
    Session s;
    addLog(s.business(), 4000, QStringLiteral("甲"));
    const QString path = s.dbs().businessTarget.location;
    const QStringList content = dumpAll(s.business(), true);
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    QTemporaryDir folder;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(backup::backup(s.dbs().businessTarget, folder.path()), QString());
    const int backupMs = int(clock.elapsed());

    QRandomGenerator rng(12);
    int mostLeft = 0;
    for (int k = 0; k < kills(); ++k) {
      QVERIFY(killAtRandom(kBackupVariable, {path, folder.path()}, rng, 2 * backupMs + 50));
      QString fault;
      QVERIFY(liveContent(path, &fault) == content);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
      // The backup in place stands beside its own digest or none.
      const QString file = folder.filePath(QStringLiteral("lorvan.db"));
      QFile digest(file + QStringLiteral(".sha256"));
      if (digest.open(QIODevice::ReadOnly)) QCOMPARE(digest.readAll().left(64), sha256Of(file));
      // What the kill left: the one backup it cut, never more (each backup clears the earlier ones).
      int full = 0;
      for (const QString& f : workFiles(folder.path()))
        if (!f.contains(QRegularExpression(QStringLiteral("-(journal|wal|shm)$"))) && QFileInfo(folder.filePath(f)).size() > 4096) ++full;
      QVERIFY2(full <= 1, qPrintable(workFiles(folder.path()).join(QLatin1Char(' '))));
      mostLeft = std::max(mostLeft, int(workFiles(folder.path()).size()));
    }
    QCOMPARE(backup::backup(s.dbs().businessTarget, folder.path()), QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("lorvan.db"), QStringLiteral("lorvan.db.sha256")}));
    QCOMPARE(backup::restore(s.dbs().businessTarget, folder.path()), QString());
    QString fault;
    QVERIFY(liveContent(path, &fault) == content);
    printFigure(QStringLiteral("backups killed"), kills());
    printFigure(QStringLiteral("most files a killed backup left before the next"), mostLeft);
  }

  void killedWhileRestoring() {
    if (testing::onPostgres()) QSKIP("the killed restore runs on SQLite");
    Session s;
    QTemporaryDir first, second;
    addLog(s.business(), 4000, QStringLiteral("甲"));
    QCOMPARE(backup::backup(s.dbs().businessTarget, first.path()), QString());
    const QStringList firstContent = dumpAll(s.business(), true);
    s.business().execute(QStringLiteral("delete from Rzhi where ID % 2 = 0"));
    s.business().execute(QStringLiteral("update kuchun set 品名规格 = 品名规格 || ?"), {QStringLiteral("（改）")});
    addLog(s.business(), 1000, QStringLiteral("乙"));
    QCOMPARE(backup::backup(s.dbs().businessTarget, second.path()), QString());
    const QStringList secondContent = dumpAll(s.business(), true);
    const QString path = s.dbs().businessTarget.location;
    backup_support::closeAsTheProgramDoes(s.business(), s.work());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(backup::restore(s.dbs().businessTarget, second.path()), QString());
    const int restoreMs = int(clock.elapsed());

    QRandomGenerator rng(11);
    int sawFirst = 0, sawSecond = 0, leftSpare = 0;
    for (int k = 0; k < kills(); ++k) {
      // Every other child begins with the other backup, so kills fall in restores of both.
      const QStringList order = k % 2 ? QStringList{first.path(), second.path()} : QStringList{second.path(), first.path()};
      QVERIFY(killAtRandom(kRestoreVariable, QStringList{path} + order, rng, 2 * restoreMs + 50));
      QString fault;
      const QStringList now = liveContent(path, &fault);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
      QVERIFY2(now == firstContent || now == secondContent, qPrintable(difference(firstContent, now)));
      (now == firstContent ? sawFirst : sawSecond)++;
      if (QFile::exists(backup::restoreLeftover(path))) ++leftSpare;
    }
    // The program's start clears what a killed restore left in its data folder.
    const QString dataFolder = QFileInfo(path).absolutePath();
    const QString spare = backup::restoreLeftover(QDir(dataFolder).filePath(QStringLiteral("lorvan.db")));
    QVERIFY(QFile::copy(first.filePath(QStringLiteral("lorvan.db")), spare));
    QVERIFY(QFile::copy(first.filePath(QStringLiteral("lorvan.db")), spare + QStringLiteral("-journal")));
    backup::removeLeftovers(dataFolder);
    QVERIFY(!QFile::exists(spare) && !QFile::exists(spare + QStringLiteral("-journal")));
    printFigure(QStringLiteral("restores killed"), kills());
    printFigure(QStringLiteral("kills that left the first backup"), sawFirst);
    printFigure(QStringLiteral("kills that left the second backup"), sawSecond);
    printFigure(QStringLiteral("kills that left the new database beside the live one"), leftSpare);
  }
};

int main(int argc, char** argv) {
  for (const char* variable : {kRestoreVariable, kBackupVariable}) {
    if (!qEnvironmentVariableIsSet(variable)) continue;
    QCoreApplication app(argc, argv);
    const QStringList paths = qEnvironmentVariable(variable).split(QLatin1Char('|'));
    return variable == kRestoreVariable ? restoreLoop(paths) : backupLoop(paths);
  }
  QApplication app(argc, argv);
  KilledBackupTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "KilledBackupTest.moc"
