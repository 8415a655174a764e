// LORVAN_DB_TEST
// LORVAN_SHARDS 8
// Every registered action with each of its statements failing once, and with the first statement
// after its commit failing: nothing half-stored, the window keeps what was entered, one message.
#include <QtTest>

#include "app/RegisterForms.h"
#include "harness/Harness.h"
#include "support/TestDatabases.h"
#include "widgets/report/ReportWindow.h"

using namespace harness;

namespace {
// Faults the harness has found that are not mended yet: the check runs, and its failure is
// expected while it happens (a mended one simply passes).
const QHash<QString, QString>& knownFaults() {
  static const QHash<QString, QString> known;
  return known;
}

void expectIfKnown(const QString& key, bool failing) {
  const auto it = knownFaults().find(key);
  if (failing && it != knownFaults().end()) QEXPECT_FAIL(QTest::currentDataTag(), qPrintable(it.value()), Continue);
}

// A report's build fails statement by statement in ReportBuildsTest, over lines of every kind.
bool reportBuild(const Action& a) {
  return a.name == a.form + QStringLiteral(" 汇总") && ReportWindow::registered().contains(a.form);
}

void actions_data(bool withReportBuilds) {
  QTest::addColumn<QString>("action");
  const QList<Action>& all = Registry::instance().actions();
  for (int i = 0; i < all.size(); ++i)
    if (shard().takes(i) && (withReportBuilds || !reportBuild(all[i]))) QTest::newRow(qPrintable(all[i].name)) << all[i].name;
}
}  // namespace

class FaultsTest : public QObject {
  Q_OBJECT
  int actions = 0, failed = 0, afterCommit = 0;
  QHash<QString, CleanRun> clean;   // each action's clean run, shared by both checks

  const CleanRun& cleanRun(const QString& action) {
    auto it = clean.find(action);
    if (it == clean.end()) it = clean.insert(action, runClean(*Registry::instance().find(action)));
    return *it;
  }

private slots:
  void initTestCase() { registerAllForms(); }
  void cleanupTestCase() {
    const QString engine = testing::onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    printFigure(engine + QStringLiteral(" actions"), actions);
    printFigure(engine + QStringLiteral(" statements failed"), failed);
    printFigure(engine + QStringLiteral(" failures after the commit"), afterCommit);
    QVERIFY2(shardsWithoutFigures().isEmpty(), qPrintable(QStringLiteral("no figures of shard ") + shardsWithoutFigures().join(", ")));
  }

  void everyStatementFailsOnce_data() { actions_data(false); }
  void everyStatementFailsOnce() {
    if (shard().figures) QSKIP("the figures step runs no action");
    QFETCH(QString, action);
    const FaultReport rep = failEveryStatement(*Registry::instance().find(action), cleanRun(action));
    ++actions;
    qInfo("%s: %d statements up to the commit", qPrintable(action), rep.statements);
    failed += rep.failed;
    QVERIFY2(rep.cleanChanged, qPrintable(QStringLiteral("the clean run stored nothing: ") + rep.cleanMessages.join(" / ")));
    QCOMPARE(rep.failed, rep.statements);
    expectIfKnown(QStringLiteral("every ") + action, !rep.faults.isEmpty());
    QVERIFY2(rep.faults.isEmpty(), qPrintable(rep.faults.join(QLatin1Char('\n'))));
  }

  void failureAfterTheCommit_data() { actions_data(true); }
  void failureAfterTheCommit() {
    if (shard().figures) QSKIP("the figures step runs no action");
    QFETCH(QString, action);
    const AfterCommitReport rep = failAfterCommit(*Registry::instance().find(action), cleanRun(action));
    if (!rep.applicable) QSKIP("no statement runs after the commit");
    ++afterCommit;
    expectIfKnown(QStringLiteral("after ") + action, !rep.faults.isEmpty());
    QVERIFY2(rep.faults.isEmpty(), qPrintable(rep.statement + QLatin1Char('\n') + rep.faults.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(FaultsTest)
#include "FaultsTest.moc"
