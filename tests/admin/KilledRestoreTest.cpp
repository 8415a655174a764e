// A process restoring backups over the live SQLite database, one after the other, is killed
// (SIGKILL) at random moments. Afterwards the database holds one backup's content or the other's,
// never a mix, and its integrity check says "ok". LORVAN_STRESS=1: 50 kills.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "admin/Backup.h"
#include "harness/Harness.h"
#include "platform/Transaction.h"
#include "support/TestDatabases.h"

using namespace harness;

namespace {
const char* const kLoopVariable = "LORVAN_RESTORE_LOOP";

// The child: restores the two backups in turn until it is killed.
int restoreLoop(const QStringList& paths) {
  QuietDriver quiet;
  const db::Target live{db::Engine::Sqlite, paths.value(0), {}, -1};
  for (int i = 0;; ++i)
    if (!backup::restore(live, paths.value(1 + i % 2)).isEmpty()) return 3;
}

// Enough log rows that a restore takes a while.
void addLog(db::Connection& c, int rows, const QString& who) {
  db::Transaction t(c);
  for (int i = 0; i < rows; ++i)
    c.execute(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"),
              {who, QStringLiteral("单据"), QStringLiteral("保存"), QString::number(i), QStringLiteral("2024/05/07 10:00:00")});
  t.commit();
}
}  // namespace

class KilledRestoreTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::keepOnDisk(); }   // a killed process on a real file system
  void killedWhileRestoring() {
    if (testing::onPostgres()) QSKIP("the killed restore runs on SQLite");
    const int kills = qEnvironmentVariableIntValue("LORVAN_STRESS") ? 50 : 8;
    Session s;
    QTemporaryDir first, second;
    addLog(s.business(), 20000, QStringLiteral("甲"));
    QCOMPARE(backup::backup(s.dbs().businessTarget, first.path()), QString());
    const QStringList firstContent = dumpAll(s.business(), true);
    s.business().execute(QStringLiteral("delete from Rzhi where ID % 2 = 0"));
    s.business().execute(QStringLiteral("update kuchun set 品名规格 = 品名规格 || ?"), {QStringLiteral("（改）")});
    addLog(s.business(), 5000, QStringLiteral("乙"));
    QCOMPARE(backup::backup(s.dbs().businessTarget, second.path()), QString());
    const QStringList secondContent = dumpAll(s.business(), true);
    const QString path = s.dbs().businessTarget.location;
    s.business().close();
    // The kills fall before, during and after the child's first restores, however busy the machine.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(backup::restore(s.dbs().businessTarget, second.path()), QString());
    const int restoreMs = int(clock.elapsed());

    QRandomGenerator rng(11);
    int sawFirst = 0, sawSecond = 0;
    for (int k = 0; k < kills; ++k) {
      QProcess child;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QString::fromLatin1(kLoopVariable), QStringList{path, first.path(), second.path()}.join(QLatin1Char('|')));
      child.setProcessEnvironment(env);
      child.start(QCoreApplication::applicationFilePath(), {});
      QVERIFY(child.waitForStarted());
      QThread::msleep(200 + rng.bounded(3 * restoreMs + 400));
      QCOMPARE(child.state(), QProcess::Running);   // still restoring: it never stops by itself
      child.kill();
      QVERIFY(child.waitForFinished());

      db::Connection c;
      QVERIFY(c.open({db::Engine::Sqlite, path, {}, -1}, false));
      QCOMPARE(c.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
      const QStringList now = dumpAll(c, true);
      QVERIFY2(now == firstContent || now == secondContent, qPrintable(difference(firstContent, now)));
      (now == firstContent ? sawFirst : sawSecond)++;
    }
    printFigure(QStringLiteral("restores killed"), kills);
    printFigure(QStringLiteral("kills that left the first backup"), sawFirst);
    printFigure(QStringLiteral("kills that left the second backup"), sawSecond);
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet(kLoopVariable)) {
    QCoreApplication app(argc, argv);
    return restoreLoop(qEnvironmentVariable(kLoopVariable).split(QLatin1Char('|')));
  }
  QApplication app(argc, argv);
  KilledRestoreTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "KilledRestoreTest.moc"
