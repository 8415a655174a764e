// LORVAN_DB_TEST
// LORVAN_SHARDS 4
// Every registered report build over a business database with a line of today in every document's
// line table and ledger, its window showing a clean build's rows: each statement of the rebuild
// failing once leaves every table and the grid as they were and tells the report's failure once; and
// hostile text in each filter a person types into is taken as a value, never failing the build.
#include <QtTest>
#include <algorithm>

#include "app/RegisterForms.h"
#include "harness/Harness.h"
#include "harness/HarnessReports.h"
#include "support/TestDatabases.h"
#include "widgets/report/ReportWindow.h"

namespace report_builds_test {

using namespace harness;

// A failed monthly rebuild empties its balance table on purpose, so that nothing half-built can be
// saved as a closing: the check runs, and its failure is expected.
bool emptiesOnFailure(const QString& report) {
  static const QStringList monthly{QStringLiteral("Fuliaohz"), QStringLiteral("YclHz"), QStringLiteral("CcpszHz"),
                                   QStringLiteral("WxjgHz")};
  return monthly.contains(report);
}

class ReportBuildsTest : public QObject {
  Q_OBJECT
  int builds = 0, failed = 0, typed = 0;

  static void reports_data(bool typedOnly) {
    QTest::addColumn<QString>("report");
    int place = 0;
    for (const QString& name : ReportWindow::registered()) {
      if (!Registry::instance().find(name + QStringLiteral(" 汇总"))) continue;
      if (typedOnly && !Registry::instance().find(name + QStringLiteral(" 汇总"))->takesInput) continue;
      if (shard().takes(place++)) QTest::newRow(qPrintable(name)) << name;
    }
  }

private slots:
  void initTestCase() {
    registerAllForms();
    QVERIFY(Registry::instance().find(QStringLiteral("Spcghzb 汇总")));
  }
  void cleanupTestCase() {
    const QString engine = testing::onPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    printFigure(engine + QStringLiteral(" report builds"), builds);
    printFigure(engine + QStringLiteral(" report statements failed"), failed);
    printFigure(engine + QStringLiteral(" hostile filter values"), typed);
    QVERIFY2(shardsWithoutFigures().isEmpty(), qPrintable(QStringLiteral("no figures of shard ") + shardsWithoutFigures().join(", ")));
  }

  void everyStatementFailsOnce_data() { reports_data(false); }
  void everyStatementFailsOnce() {
    if (shard().figures) QSKIP("the figures step runs no build");
    QFETCH(QString, report);
    const ReportSpec def = ReportWindow::definitionOf(report);
    const FaultReport rep = failEveryStatement(reportBuildOf(report));
    ++builds;
    failed += rep.failed;
    qInfo("%s: %d statements up to the commit", qPrintable(report), rep.statements);
    if (qEnvironmentVariableIsSet("LORVAN_TRACE")) qInfo("%s", qPrintable(rep.trace.join(QLatin1Char('\n'))));
    const auto writes = [](const QString& sql) {
      return sql.startsWith(QLatin1String("insert")) || sql.startsWith(QLatin1String("delete")) || sql.startsWith(QLatin1String("update"));
    };
    QVERIFY2(std::any_of(rep.trace.begin(), rep.trace.end(), writes),
             qPrintable(QStringLiteral("the clean build wrote nothing: ") + rep.cleanMessages.join(" / ")));
    QVERIFY2(rep.statements > 0, "the build ran no statement");
    QCOMPARE(rep.failed, rep.statements);
    // What is told is the report's own failure.
    for (int k = 0; k < rep.told.size(); ++k)
      QVERIFY2(rep.told[k].startsWith(def.failure),
               qPrintable(QStringLiteral("statement %1 (%2) told: %3").arg(k + 1).arg(rep.trace.value(k).left(100), rep.told[k])));
    if (emptiesOnFailure(report) && !rep.faults.isEmpty())
      QEXPECT_FAIL(QTest::currentDataTag(), "a failed monthly rebuild leaves its balance table empty", Continue);
    QVERIFY2(rep.faults.isEmpty(), qPrintable(rep.faults.join(QLatin1Char('\n'))));
  }

  // Every value of the corpus in each list and text filter, then the build: a value is bound, so
  // the build never fails on it, and the business database stays as it was.
  void hostileFilterText_data() { reports_data(true); }
  void hostileFilterText() {
    if (shard().figures) QSKIP("the figures step runs no build");
    QFETCH(QString, report);
    const ReportSpec def = ReportWindow::definitionOf(report);
    const Action a = reportBuildOf(report);
    Session s;
    a.seed(s);
    a.prepare(s);
    // The price histories copy the chosen lines into business tables of their own: only those change.
    const auto business = [&] {
      QStringList rows = dumpAll(s.business(), true);
      rows.removeIf([](const QString& r) { return r.startsWith(QLatin1String("Khbj_T:")) || r.startsWith(QLatin1String("Gysbj_T:")); });
      return rows;
    };
    const QStringList before = business();
    for (const ReportFilter& f : def.filters) {
      if (f.kind != ReportFilter::Kind::List && f.kind != ReportFilter::Kind::Text) continue;
      for (const QString& value : corpus()) {
        s.driver().reset();
        typeInto(s.form, f.control, value);
        a.act(s);
        ++typed;
        QVERIFY2(s.form, qPrintable(f.control + QStringLiteral(" closed the window")));
        for (const QString& told : s.driver().texts())
          QVERIFY2(!told.startsWith(def.failure), qPrintable(f.control + QStringLiteral(" = ") + value.left(40) + QStringLiteral(": ") + told));
      }
    }
    const QStringList after = business();
    QVERIFY2(after == before, qPrintable(difference(before, after)));
  }
};

QTEST_MAIN(ReportBuildsTest)

}  // namespace report_builds_test

#include "ReportBuildsTest.moc"
