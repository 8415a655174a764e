// LORVAN_DB_TEST
// The production progress view: the work tables and the tree against the plans of a fixture (a
// plan with two headers, ends of the period, completions outside it and for a product not on the
// plan, a line without completions), one plan picked, a plan outside the period, the business
// tables never written, expand and collapse, the shortcuts, the printout, and reads at one moment.
#include <QtTest>

#include <QDateEdit>
#include <QTextDocument>
#include <QTreeWidget>

#include "app/RegisterForms.h"
#include "core/StatusPanel.h"
#include "platform/Report.h"
#include "production/ProgressView.h"
#include "production/SCJd.h"
#include "purchasing/PurchaseFixture.h"
#include "support/Widgets.h"
#include "widgets/report/PeriodShortcutPanel.h"

namespace progress_test {

using testing::click;
using testing::control;

// Drives the production progress view through its form, and the rebuild behind it directly,
// against two fixture databases: business holds plans and completions, work holds the three tables
// a refresh fills from them. A test seeds business, opens the form, which refreshes at once, and
// compares work tables, tree and report as joined row texts. The fault switches and the hook
// between the reads are shared by the whole process, so cleanup resets them after each test. Row
// numbers in the expected texts depend on the order in which seed inserts.
class ProgressTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;

  // Looks the connection up on every call because init sets dbs anew for each test.
  db::Connection& c() { return dbs->business; }
  // Rows of the work database, each as one text with its cells joined by "|", so a whole table
  // compares in one step.
  QStringList worked(const QString& sql) { return fixture::rowTexts(dbs->work, sql); }
  // Every column of both source tables in ID order. Taken before and after the refreshes, it shows
  // a changed value as well as an added or lost row.
  QStringList business() {
    return fixture::rowTexts(c(), QStringLiteral("select * from ScJH order by ID")) +
           fixture::rowTexts(c(), QStringLiteral("select * from scwgb order by ID"));
  }
  // The name comes from the code (G1 gives 品G1), and the start and finish dates are the same for
  // all lines, so within one plan number only the batch can split lines into separate headers.
  void planLine(const QString& number, const QString& date, const QString& batch, const QString& code, double planned, double open) {
    c().execute(QStringLiteral("insert into ScJH (单号, 开单日期, 生产批次, 开工日期, 完工日期, 产品编码, 产品名称, 单位, 生产计划数量, 未完工数量) "
                               "values (?, ?, ?, '2024/05/02', '2024/05/09', ?, ?, '个', ?, ?)"),
                {number, date, batch, code, QStringLiteral("品") + code, planned, open});
  }
  // A completion refers to its plan by number and product code only. Nothing here demands that the
  // plan has such a line, which lets seed add one for G9.
  void completion(const QString& plan, const QString& code, double quantity, const QString& date) {
    c().execute(QStringLiteral("insert into scwgb (生产计划单号, 产品编码, 数量, 开单日期, 入库仓, 单号) values (?, ?, ?, ?, '成品仓', 'WG')"),
                {plan, code, quantity, date});
  }
  // SJ1 (two headers: batches B1 and B2), SJ2 on the period's last day, SJ0 before the period.
  void seed() {
    // Inserted first although its number and date come last: the copy of the plan lines has to
    // keep this order, while the header table lists SJ1 before SJ2. Its open quantity of 0 shows
    // that a finished plan is still listed.
    planLine(QStringLiteral("SJ2"), QStringLiteral("2024/05/07"), QStringLiteral("B3"), QStringLiteral("G1"), 3, 0);
    // Planned 10 with 4 open means 6 finished, which matches the two completions of 4 and 2 seeded
    // for this line.
    planLine(QStringLiteral("SJ1"), QStringLiteral("2024/05/01"), QStringLiteral("B1"), QStringLiteral("G1"), 10, 4);
    planLine(QStringLiteral("SJ1"), QStringLiteral("2024/05/01"), QStringLiteral("B1"), QStringLiteral("G2"), 5, 5);
    // Same number as the lines above but another batch, which gives SJ1 its second header.
    planLine(QStringLiteral("SJ1"), QStringLiteral("2024/05/01"), QStringLiteral("B2"), QStringLiteral("G3"), 2, 2);
    // Dated one day before the first day of the period the form opens with, so it checks the lower
    // end as SJ2 checks the upper one.
    planLine(QStringLiteral("SJ0"), QStringLiteral("2024/04/30"), QStringLiteral("B0"), QStringLiteral("G1"), 1, 1);
    completion(QStringLiteral("SJ1"), QStringLiteral("G1"), 4, QStringLiteral("2024/05/03"));
    completion(QStringLiteral("SJ2"), QStringLiteral("G1"), 3, QStringLiteral("2024/05/07"));
    completion(QStringLiteral("SJ1"), QStringLiteral("G1"), 2, QStringLiteral("2024/06/01"));   // after the period: shown
    completion(QStringLiteral("SJ1"), QStringLiteral("G9"), 1, QStringLiteral("2024/05/03"));   // not on the plan
    completion(QStringLiteral("SJ0"), QStringLiteral("G1"), 1, QStringLiteral("2024/05/03"));   // plan not listed
  }
  // The cast is unchecked, so the name passed to show must stay the one registered for SCJd.
  SCJd* open() { return static_cast<SCJd*>(Forms::show(QStringLiteral("SCJd"))); }
  // Flattens the tree depth first, parent before children, with one hyphen per level: a completion
  // two levels below its header reads "--4|2024/05/03|成品仓". Empty cells are dropped, so the result
  // says nothing about which column a text stands in.
  static QStringList rowsOf(QTreeWidgetItem* item, int depth = 0) {
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i) {
      QTreeWidgetItem* child = item->child(i);
      QStringList cells;
      for (int c = 0; c < child->columnCount(); ++c)
        if (!child->text(c).isEmpty()) cells << child->text(c);
      out << QString(depth, QLatin1Char('-')) + cells.join('|');
      out << rowsOf(child, depth + 1);
    }
    return out;
  }

private slots:
  // Forms::show looks forms up by name, so they have to be registered before the first test opens
  // one.
  void initTestCase() { registerAllForms(); }
  void init() { fixture::start(dbs, driver); }
  void cleanup() {
    // The hook set by completionsReadAtOneMoment refers to a connection local to that test. Left
    // in place, it would be called by the next rebuild after that connection is gone.
    production::setBetweenProgressReads({});
    // Runs before finish so that a failure still armed by a test that stopped early cannot hit the
    // tear-down.
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void workTablesAndTree() {
    seed();
    const QStringList before = business();
    SCJd* f = open();
    QCOMPARE(status::text(), QStringLiteral("完成"));
    // One row per header, not per line: the two B1 lines of SJ1 fall together, B2 stands alone,
    // and the last cell numbers the rows from 1.
    QCOMPARE(worked(QStringLiteral("select * from scjd_temp order by ID")),
             (QStringList{"B1|SJ1|2024/05/02|2024/05/09|1", "B2|SJ1|2024/05/02|2024/05/09|2", "B3|SJ2|2024/05/02|2024/05/09|3"}));
    // SJ0 is missing and the copies are numbered anew from 1 in the order of the business IDs,
    // hence SJ2 first.
    QCOMPARE(worked(QStringLiteral("select ID, 单号, 产品编码, 生产计划数量, 未完工数量 from ScJH order by ID")),
             (QStringList{"1|SJ2|G1|3|0", "2|SJ1|G1|10|4", "3|SJ1|G2|5|5", "4|SJ1|G3|2|2"}));
    // Each listed plan's completions once, whatever their dates and products.
    QCOMPARE(worked(QStringLiteral("select ID, 生产计划单号, 产品编码, 数量, 开单日期 from Scwgb order by ID")),
             (QStringList{"1|SJ1|G1|4|2024/05/03", "2|SJ2|G1|3|2024/05/07", "3|SJ1|G1|2|2024/06/01", "4|SJ1|G9|1|2024/05/03"}));
    auto* combo = control<QComboBox>(f, QStringLiteral("Combo1"));
    QCOMPARE(combo->currentText(), SCJd::allPlans());
    // The entry for all plans plus one per header row: 1 + 3, so SJ1 counts twice.
    QCOMPARE(combo->count(), 4);
    auto* tree = control<QTreeWidget>(f, QStringLiteral("MSHFlexGrid1"));
    QVERIFY(tree->isVisibleTo(f) && !control(f, QStringLiteral("MSHFlexGrid3"))->isVisibleTo(f));
    // Lines hang under a header by plan number, not batch, so B1 and B2 both show G1, G2 and G3.
    // The last cell of a line is planned minus open, 10 - 4 = 6 for G1. The completion for G9 is
    // in the work table but has no line to hang under, so it does not appear here.
    const QStringList sj1{"-G1|品G1|个|10|4|6", "--4|2024/05/03|成品仓", "--2|2024/06/01|成品仓", "-G2|品G2|个|5|5|0",
                          "-G3|品G3|个|2|2|0"};
    const QStringList expected = QStringList{"B1|SJ1|2024/05/02|2024/05/09"} + sj1 + QStringList{"B2|SJ1|2024/05/02|2024/05/09"} +
                                 sj1 + QStringList{"B3|SJ2|2024/05/02|2024/05/09", "-G1|品G1|个|3|0|3", "--3|2024/05/07|成品仓"};
    QCOMPARE(rowsOf(tree->invisibleRootItem()), expected);
    // rowsOf loses column positions, so the place of the finished quantity and the alignment of a
    // number are checked on their own.
    QCOMPARE(tree->headerItem()->text(9), QStringLiteral("完工数量"));
    // Masked with AlignRight because the cell may carry a vertical flag as well.
    QVERIFY((int(tree->topLevelItem(0)->child(0)->textAlignment(7)) & Qt::AlignRight) != 0);

    click(f, QStringLiteral("Command2"));
    QVERIFY(tree->topLevelItem(0)->isExpanded() && tree->topLevelItem(0)->child(0)->isExpanded());
    click(f, QStringLiteral("Command5"));
    QVERIFY(!tree->topLevelItem(0)->isExpanded());

    // One plan picked: only it, and the combo lists only it.
    testing::choose(f, QStringLiteral("Combo1"), QStringLiteral("SJ2"));
    // The choice in the combo takes effect only with this refresh.
    click(f, QStringLiteral("Command4"));
    QCOMPARE(worked(QStringLiteral("select 单号 from scjd_temp")), QStringList{"SJ2"});
    QCOMPARE(worked(QStringLiteral("select count(*) from Scwgb")), QStringList{"1"});
    QCOMPARE(combo->count(), 2);
    // The refresh refills the combo from what it found and sets it back to all plans, although SJ2
    // was picked.
    QCOMPARE(combo->currentText(), SCJd::allPlans());
    QCOMPARE(tree->topLevelItemCount(), 1);

    // A plan outside the period: the empty view in front, the completion copies kept.
    combo->addItem(QStringLiteral("SJ0"));
    // The last refresh left only SJ2 in the list, so SJ0 had to be added by hand before it can be
    // chosen.
    testing::choose(f, QStringLiteral("Combo1"), QStringLiteral("SJ0"));
    click(f, QStringLiteral("Command4"));
    QCOMPARE(worked(QStringLiteral("select count(*) from scjd_temp")), QStringList{"0"});
    QCOMPARE(worked(QStringLiteral("select count(*) from ScJH")), QStringList{"0"});
    // The one row is the completion of SJ2 from the refresh before. With no plan found, the
    // headers and lines are emptied but this table is left alone.
    QCOMPARE(worked(QStringLiteral("select count(*) from Scwgb")), QStringList{"1"});
    QVERIFY(control(f, QStringLiteral("MSHFlexGrid3"))->isVisibleTo(f));
    QCOMPARE(combo->count(), 1);
    // Three refreshes have run by now, and the source tables still read as they did before the
    // form opened.
    QCOMPARE(business(), before);
  }

  void eachShortcutRefreshesOnce() {
    seed();
    SCJd* f = open();
    auto* panel = f->findChild<PeriodShortcutPanel*>();
    QVERIFY(panel);
    // Walks the shortcuts by number, so a new one is covered only if its value lies between Today
    // and LastYear.
    for (int k = PeriodShortcutPanel::Today; k <= PeriodShortcutPanel::LastYear; ++k) {
      db::Connection::countStatements();
      panel->choose(PeriodShortcutPanel::Shortcut(k));
      const QStringList run = db::Connection::statementTexts();
      db::Connection::disarmFaults();
      // A rebuild empties scjd_temp once, so this delete counts the rebuilds. A second one would
      // mean that a date changed by the shortcut had started a refresh of its own.
      QCOMPARE(run.filter(QStringLiteral("delete from scjd_temp")).size(), 1);
    }
    // LastYear is chosen last, and the fixture's day lies in 2024, so the period must now begin on
    // the first day of 2023.
    QCOMPARE(control<QDateEdit>(f, QStringLiteral("DTPicker1"))->date(), QDate(2023, 1, 1));
  }

  void printsTheProgress() {
    seed();
    SCJd* f = open();
    click(f, QStringLiteral("Command1"));
    QCOMPARE(driver->reportTitles.last(), QStringLiteral("产品生产进度"));
    const QString text = driver->lastReportText;
    QCOMPARE(text.count(QStringLiteral("单号:SJ1")), 2);   // a plan listed twice prints two blocks
    QCOMPARE(text.count(QStringLiteral("单号:SJ2")), 1);
    // Three lines under each of the two SJ1 blocks and one under SJ2: 3 + 3 + 1 = 7, including the
    // lines without completions.
    QCOMPARE(text.count(QStringLiteral("入库仓")), 7);       // the completion captions under every line
    QVERIFY(text.contains(QStringLiteral("2024/06/01")));
    QVERIFY(!text.contains(QStringLiteral("G9")));
    QVERIFY(text.contains(QStringLiteral("2024年5月7日")));
    QVERIFY(text.contains(QStringLiteral("第1页，共1页")));
    QTemporaryDir dir;
    QTextDocument printed;
    printed.setHtml(driver->lastReportHtml);
    // savePdf returns an error text, so an empty string means that the file was written.
    QCOMPARE(report::savePdf(printed, dir.filePath("progress.pdf")), QString());
    QFile pdf(dir.filePath("progress.pdf"));
    // A PDF file starts with these four bytes, which tells it from an empty or foreign file.
    QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF");

    // After a refresh without plans no block prints.
    control<QDateEdit>(f, QStringLiteral("DTPicker1"))->setDate(QDate(2023, 1, 1));
    // No seeded plan lies in these two days. The report is still produced, since the text recorded
    // from the first printout contains the caption and would fail the check below.
    control<QDateEdit>(f, QStringLiteral("DTPicker2"))->setDate(QDate(2023, 1, 2));
    click(f, QStringLiteral("Command4"));
    click(f, QStringLiteral("Command1"));
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("单号:")));
  }

  // Breaks the rebuild at its first statement, then at its second, and so on to the last, and
  // expects an error and unchanged work tables each time.
  void aFailedRebuildKeepsTheWorkTables() {
    seed();
    open();
    const QStringList before = worked(QStringLiteral("select * from scjd_temp")) + worked(QStringLiteral("select * from ScJH")) +
                               worked(QStringLiteral("select * from Scwgb"));
    db::Connection::countStatements();
    // This run only counts statements. Its period of one day finds SJ2 alone, so a half-applied
    // rebuild would differ visibly from the full tables.
    production::rebuildProgress(c(), dbs->work, QDate(2024, 5, 7), QDate(2024, 5, 7), {});
    const int statements = db::Connection::statementCount();
    db::Connection::disarmFaults();
    // The counting run replaced the tables, so they are filled again for the full period to equal
    // the rows kept in before.
    production::rebuildProgress(c(), dbs->work, QDate(2024, 5, 1), QDate(2024, 5, 7), {});
    for (int k = 1; k <= statements; ++k) {
      db::Connection::failStatement(k);
      // Same arguments as the counting run, so k reaches every statement of it. No refill is
      // needed between rounds, because a failed rebuild leaves the tables as they were.
      const auto r = production::rebuildProgress(c(), dbs->work, QDate(2024, 5, 7), QDate(2024, 5, 7), {});
      db::Connection::disarmFaults();
      QVERIFY(!r.error.isEmpty());
      QCOMPARE(worked(QStringLiteral("select * from scjd_temp")) + worked(QStringLiteral("select * from ScJH")) +
                   worked(QStringLiteral("select * from Scwgb")),
               before);
    }
  }

  void completionsReadAtOneMoment() {
    if (!testing::onPostgres()) QSKIP("workstations meet on a shared PostgreSQL database");
    seed();
    db::Connection other;
    dbs->openAnother(other);
    // Runs in the middle of the rebuild and plays a second workstation that records a completion
    // of 1: the open quantity goes from 4 to 3 and one more row appears.
    production::setBetweenProgressReads([&] {
      other.execute(QStringLiteral("update ScJH set 未完工数量 = 3 where 单号 = 'SJ1' and 产品编码 = 'G1'"));
      other.execute(QStringLiteral("insert into scwgb (生产计划单号, 产品编码, 数量, 开单日期, 入库仓, 单号) values ('SJ1', 'G1', 1, '2024/05/05', '成品仓', 'WG')"));
    });
    production::rebuildProgress(c(), dbs->work, QDate(2024, 5, 1), QDate(2024, 5, 7), {});
    // The line's open quantity and the completions under it come from one moment.
    QCOMPARE(worked(QStringLiteral("select 未完工数量 from ScJH where 单号 = 'SJ1' and 产品编码 = 'G1'")), QStringList{"4"});
    // Both values predate the other workstation's change: 4 open, with completions of 4 and 2,
    // makes the planned 10. Reading the completions later would give three rows adding up to 7
    // beside an open quantity of 4, 11 in all.
    QCOMPARE(worked(QStringLiteral("select count(*) from Scwgb where 生产计划单号 = 'SJ1' and 产品编码 = 'G1'")), QStringList{"2"});
  }
};

QTEST_MAIN(ProgressTest)

}  // namespace progress_test

#include "ProgressTest.moc"
