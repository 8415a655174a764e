// A process saving and deleting documents on SQLite is killed (SIGKILL) at random moments. It
// holds a second connection to the file, as the program does, and meanwhile another process opens
// and closes the file. Afterwards the file is sound, every save and delete the process reported
// done stands, stock equals what the surviving documents posted, the stock balance holds and no
// index row lacks its lines nor lines their index row.
// LORVAN_STRESS=1: 100 kills.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

#include "harness/Harness.h"
#include "platform/Clock.h"
#include "support/TestDatabases.h"

using namespace harness;

namespace {
const char* const kLoopVariable = "LORVAN_SAVE_LOOP";
const char* const kCommitVariable = "LORVAN_COMMIT_STEPS";
const Shared kShared{{"G1", "G2", "G3", "G4"}, {"原料仓", "成品仓"}, {"华丰五金"}};

using Stock = QMap<QPair<QString, QString>, double>;

void say(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

// Opens and closes the file as another program would.
void openAndClose(const QString& path) {
  db::Connection other;
  if (other.open({db::Engine::Sqlite, path, {}, -1}, false)) other.scalar(QStringLiteral("select count(*) from sqlite_master"));
}

QProcess* startChild(QProcess& child, const char* variable, const QString& value) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(variable), value);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  return &child;
}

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
  // A second connection to the same file in the same process, as the backup's beside the main window's.
  db::Connection another;
  if (!another.open({db::Engine::Sqlite, path, {}, -1}, false)) return 2;
  another.scalar(QStringLiteral("select count(*) from SearchDG"));
  // Tells the parent the loop begins, so a slow start on a busy machine is not taken for saving.
  say("ready");
  QRandomGenerator rng(seed);
  const auto& docs = Registry::instance().documents();
  for (int i = 0;; ++i) {
    const ConcurrentDocument& d = docs[rng.bounded(int(docs.size()))];
    // What is about to happen is said first, so a kill between the commit and the report is known.
    if (rng.bounded(10) < 7) {
      say("s " + d.kind);
      const Outcome o = d.save(c, kShared, rng, QStringLiteral("K%1-%2").arg(seed).arg(i));
      say((o.ok ? "S " : "s- ") + d.kind + ' ' + o.number);
      continue;
    }
    try {
      const QString number =
          c.scalar(QStringLiteral("select 单号 from SearchDG where 业务类型 = ? order by 单号 desc limit 1"), {d.kind}).toString();
      if (number.isEmpty()) continue;
      say("d " + d.kind + ' ' + number);
      const Outcome o = d.erase(c, number);
      say((o.ok ? "D " : "d- ") + d.kind + ' ' + number);
    } catch (const db::DbError&) {
      say(QStringLiteral("d- "));
    }
  }
}

// What a killed child reported done, replayed in order: the last reported outcome of each
// document. A step cut by the kill leaves what it touched undecided.
class Reported {
public:
  void replay(const QByteArray& output) {
    QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty() && lines.last() == QLatin1String("ready")) return;
    const QString cut = lines.isEmpty() ? QString() : lines.last();
    for (const QString& line : lines) {
      const QStringList w = line.split(QLatin1Char(' '));
      if (w.size() == 3 && (w[0] == QLatin1String("S") || w[0] == QLatin1String("D")))
        saved_[{w[1], w[2]}] = w[0] == QLatin1String("S");
    }
    const QStringList w = cut.split(QLatin1Char(' '));
    if (w.value(0) == QLatin1String("d")) {
      saved_.remove({w.value(1), w.value(2)});
    } else if (w.value(0) == QLatin1String("s")) {
      // A save cut short may have taken the number of a document deleted earlier.
      for (auto it = saved_.begin(); it != saved_.end();) it = (it.key().first == w.value(1) && !it.value()) ? saved_.erase(it) : std::next(it);
    }
  }
  // The first reported outcome the file contradicts, or empty.
  QString contradiction(db::Connection& c) const {
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
      const bool there = c.scalar(QStringLiteral("select count(*) from SearchDG where 业务类型 = ? and 单号 = ?"),
                                  {it.key().first, it.key().second}).toInt() > 0;
      if (there != it.value())
        return QStringLiteral("%1 %2 was reported %3").arg(it.key().first, it.key().second, it.value() ? "saved" : "deleted");
    }
    return {};
  }
  int count() const { return int(saved_.size()); }

private:
  QMap<QPair<QString, QString>, bool> saved_;
};

// The child of the lock test: commits rows one by one through one of two connections, saying each,
// and waits for the parent between the two halves.
int commitSteps(const QString& path) {
  db::Connection first;
  if (!first.open({db::Engine::Sqlite, path, {}, -1}, false)) return 2;
  first.execute(QStringLiteral("insert into t values (0)"));
  db::Connection second;
  if (!second.open({db::Engine::Sqlite, path, {}, -1}, false)) return 2;
  second.scalar(QStringLiteral("select count(*) from t"));
  for (int half = 0; half < 2; ++half) {
    for (int i = 1; i <= 20; ++i) {
      const int value = half * 20 + i;
      first.execute(QStringLiteral("insert into t values (?)"), {value});
      say(QString::number(value));
    }
    say(half == 0 ? "half" : "done");
    char buffer[8];
    if (half == 0 && !std::fgets(buffer, sizeof buffer, stdin)) return 3;
  }
  for (;;) QThread::sleep(1);
}
}  // namespace

class KilledProcessTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::keepOnDisk(); }   // a killed process on a real file system

  // A second connection in one process must not cost the first its locks: else another process
  // that closes the file thinks it the last user and deletes the log the first still commits into.
  void secondConnectionKeepsLocks() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locks.db"));
    {
      db::Connection c;
      QVERIFY(c.open({db::Engine::Sqlite, path, {}, -1}, true));
      c.execute(QStringLiteral("create table t (x integer)"));
    }
    QProcess child;
    startChild(child, kCommitVariable, path);
    QVERIFY(child.waitForStarted());
    QByteArray said;
    const auto waitFor = [&](const QByteArray& word) {
      for (int i = 0; i < 600 && !said.contains(word + '\n'); ++i) {
        child.waitForReadyRead(100);
        said += child.readAllStandardOutput();
      }
      return said.contains(word + '\n');
    };
    QVERIFY(waitFor("half"));
    openAndClose(path);
    QVERIFY2(QFile::exists(path + QStringLiteral("-wal")), "the log was deleted under a live connection");
    child.write("go\n");
    QVERIFY(waitFor("done"));
    child.kill();
    QVERIFY(child.waitForFinished());
    db::Connection c;
    QVERIFY(c.open({db::Engine::Sqlite, path, {}, -1}, false));
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from t where x between 1 and 40")).toInt(), 40);
  }

  void killedWhileSaving() {
    if (testing::onPostgres()) QSKIP("the killed process runs on SQLite");
    const int kills = qEnvironmentVariableIntValue("LORVAN_STRESS") ? 100 : 8;
    Session s;
    const QString path = s.dbs().businessTarget.location;
    const Stock initial = warehouseStock(s.business());
    s.business().close();   // the children write alone
    QRandomGenerator rng(7);
    Reported reported;
    for (int k = 0; k < kills; ++k) {
      QProcess child;
      startChild(child, kLoopVariable, path + QLatin1Char('|') + QString::number(k + 1));
      QVERIFY(child.waitForStarted());
      QVERIFY(child.waitForReadyRead(60000));
      // Meanwhile other programs open and close the file now and then.
      QElapsedTimer alive;
      alive.start();
      for (const int until = 150 + rng.bounded(350); alive.elapsed() < until;) {
        QThread::msleep(20 + rng.bounded(40));
        openAndClose(path);
      }
      QCOMPARE(child.state(), QProcess::Running);   // still saving: it never stops by itself
      child.kill();                                  // SIGKILL
      QVERIFY(child.waitForFinished());
      reported.replay(child.readAllStandardOutput());
    }

    db::Connection c;
    QVERIFY(c.open({db::Engine::Sqlite, path, {}, -1}, false));
    QCOMPARE(c.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    const QString lost = reported.contradiction(c);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    QVERIFY(reported.count() > 0);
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
  if (qEnvironmentVariableIsSet(kCommitVariable)) {
    QCoreApplication app(argc, argv);
    return commitSteps(qEnvironmentVariable(kCommitVariable));
  }
  QApplication app(argc, argv);
  KilledProcessTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "KilledProcessTest.moc"
