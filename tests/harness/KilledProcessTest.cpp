// A process saving and deleting documents on SQLite is killed (SIGKILL) at random moments.
// Afterwards the file is sound, stock equals what the surviving documents posted, the stock
// balance holds and no index row lacks its lines nor lines their index row.
// LORVAN_STRESS=1: 50 kills.
#include <QApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <cstdio>

#include "harness/Harness.h"
#include "platform/Clock.h"
#include "support/TestDatabases.h"

using namespace harness;

namespace {
const char* const kLoopVariable = "LORVAN_SAVE_LOOP";
const Shared kShared{{"G1", "G2", "G3", "G4"}, {"原料仓", "成品仓"}, {"华丰五金"}};

using Stock = QMap<QPair<QString, QString>, double>;

Stock warehouseStock(db::Connection& c) {
  Stock s;
  QSqlQuery q = c.select(QStringLiteral("select 分仓库名, 货品编码, 库存数量 from FCkuchun"));
  while (q.next()) s[{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()}] = q.value(2).toDouble();
  return s;
}

// The child: saves and deletes until it is killed.
int saveLoop(const QString& path, quint32 seed) {
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  QuietDriver quiet;
  db::Connection c;
  if (!c.open({db::Engine::Sqlite, path, {}, -1}, false)) return 2;
  // Tells the parent the loop begins, so a slow start on a busy machine is not taken for saving.
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  QRandomGenerator rng(seed);
  const auto& docs = Registry::instance().documents();
  for (int i = 0;; ++i) {
    const ConcurrentDocument& d = docs[rng.bounded(int(docs.size()))];
    if (rng.bounded(10) < 7) {
      d.save(c, kShared, rng, QStringLiteral("K%1-%2").arg(seed).arg(i));
      continue;
    }
    try {
      const QString number =
          c.scalar(QStringLiteral("select 单号 from SearchDG where 业务类型 = ? order by 单号 desc limit 1"), {d.kind}).toString();
      if (!number.isEmpty()) d.erase(c, number);
    } catch (const db::DbError&) {
    }
  }
}
}  // namespace

class KilledProcessTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::keepOnDisk(); }   // a killed process on a real file system
  void killedWhileSaving() {
    if (testing::onPostgres()) QSKIP("the killed process runs on SQLite");
    const int kills = qEnvironmentVariableIntValue("LORVAN_STRESS") ? 50 : 8;
    Session s;
    const QString path = s.dbs().businessTarget.location;
    const Stock initial = warehouseStock(s.business());
    s.business().close();   // the children write alone
    QRandomGenerator rng(7);
    for (int k = 0; k < kills; ++k) {
      QProcess child;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QString::fromLatin1(kLoopVariable), path + QLatin1Char('|') + QString::number(k + 1));
      child.setProcessEnvironment(env);
      child.start(QCoreApplication::applicationFilePath(), {});
      QVERIFY(child.waitForStarted());
      QVERIFY(child.waitForReadyRead(60000));
      QThread::msleep(150 + rng.bounded(350));
      QCOMPARE(child.state(), QProcess::Running);   // still saving: it never stops by itself
      child.kill();                                  // SIGKILL
      QVERIFY(child.waitForFinished());
    }

    db::Connection c;
    QVERIFY(c.open({db::Engine::Sqlite, path, {}, -1}, false));
    QCOMPARE(c.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    const QString broken = consistencyFault(c);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    Stock expected = initial;
    for (const ConcurrentDocument& d : Registry::instance().documents()) {
      const auto posted = d.posted(c);
      for (auto it = posted.cbegin(); it != posted.cend(); ++it) expected[it.key()] += it.value();
    }
    const Stock now = warehouseStock(c);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) QCOMPARE(now.value(it.key()), it.value());
    const int stored = c.scalar(QStringLiteral("select count(*) from SearchDG")).toInt();
    QVERIFY(stored > 0);
    printFigure(QStringLiteral("kills"), kills);
    printFigure(QStringLiteral("documents standing after the kills"), stored);
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet(kLoopVariable)) {
    QCoreApplication app(argc, argv);
    const QStringList v = qEnvironmentVariable(kLoopVariable).split(QLatin1Char('|'));
    return saveLoop(v.value(0), v.value(1).toUInt());
  }
  QApplication app(argc, argv);
  KilledProcessTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "KilledProcessTest.moc"
