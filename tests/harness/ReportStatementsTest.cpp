// LORVAN_DB_TEST
// Every registered report build sends as many statements over sixteen lines per table as over four:
// the engine gathers, sums and stores the lines, nothing goes line by line.
#include <QtTest>

#include "app/RegisterForms.h"
#include "harness/Harness.h"
#include "harness/HarnessReports.h"
#include "platform/Connection.h"
#include "widgets/report/ReportWindow.h"

namespace report_statements_test {

using namespace harness;

// Builds that still send statements per line or per key while they move into the engine. A build
// leaves this list once it stops growing: one listed here that no longer grows fails, so the list
// only shrinks.
const QStringList& knownGrowers() {
  static const QStringList growers{};
  return growers;
}

// The statements of one refresh of the report's window.
int statementsOf(const Action& a, Session& s) {
  db::Connection::countStatements();
  a.act(s);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  db::Connection::disarmFaults();
  if (qEnvironmentVariableIsSet("LORVAN_TRACE")) qInfo("%s", qPrintable(db::Connection::statementTexts().join(QLatin1Char('\n'))));
  return db::Connection::statementCount();
}

class ReportStatementsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    registerAllForms();
    for (const QString& name : knownGrowers())
      QVERIFY2(Registry::instance().find(name + QStringLiteral(" 汇总")), qPrintable(name + QStringLiteral(" is no registered build")));
  }

  void statementsDoNotGrowWithLines_data() {
    QTest::addColumn<QString>("report");
    for (const QString& name : ReportWindow::registered())
      if (Registry::instance().find(name + QStringLiteral(" 汇总"))) QTest::newRow(qPrintable(name)) << name;
  }
  void statementsDoNotGrowWithLines() {
    QFETCH(QString, report);
    // Lines cycle through four goods: both sizes have lines of each, so that no build meets a kind of
    // line at one size only.
    constexpr int few = 4, many = 16;
    const Action a = reportBuildOf(report);
    Session s;
    // Goods of every class, so that the monthly summaries of finished goods and auxiliary material
    // have lines too.
    s.business().execute(QStringLiteral("update kuchun set 货品属性 = ? where 货品编码 = 'G3'"), {QStringLiteral("生产产品")});
    s.business().execute(QStringLiteral("update kuchun set 货品属性 = ? where 货品编码 = 'G4'"), {QStringLiteral("辅助材料")});
    a.seed(s);      // the first line
    a.prepare(s);   // the window, built once
    // Each counted build finds lines it has not seen, as a build after a day's work does.
    seedReportLines(s, 1, few - 1);
    const int atFew = statementsOf(a, s);
    seedReportLines(s, few, many - few);
    const int atMany = statementsOf(a, s);
    qInfo("%s: %d statements over %d lines per table, %d over %d", qPrintable(report), atFew, few, atMany, many);
    QVERIFY2(atFew > 0, "the build ran no statement");
    if (knownGrowers().contains(report))
      QVERIFY2(atMany > atFew, "it no longer grows with its lines: take it off the known growers");
    else
      QCOMPARE(atMany, atFew);
  }
};

QTEST_MAIN(ReportStatementsTest)

}  // namespace report_statements_test

#include "ReportStatementsTest.moc"
