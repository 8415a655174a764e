// LORVAN_DB_TEST
// The customer and salesperson sales summaries: xs_temp line by line, the sums against direct SQL
// per key and in total, the filters, the frame (combo, status, headings, widths, current cell),
// print and export, and a build that fails at any statement.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTableView>

#include "core/StatusPanel.h"
#include "reports/SalesFixture.h"
#include "shell/MenuTable.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"

namespace sales_summary_test {

using namespace salesfixture;

// Drives the customer summary (Khxshzb) and the salesperson summary (CKxshzbb) through their
// windows and checks the stored lines, the sums per key and what is shown, printed and exported.
// Before each test init fixes the day and inserts the sales lines. Opening a report builds May at
// once, and build() enters a filter and period and builds again. A build writes the single lines
// to xs_temp and the sums to Akhhz or Ackhz, from which the grid's rows come. Totals are checked
// twice, against fixed rows and against sums taken directly from the source tables.
class SalesSummaryTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  // Selects all columns, so each string ends with the period text, as in "1|退货客|-300.00|2024/05/01
  // 到  2024/05/31".
  QStringList summary(const char* table = "Akhhz") {
    return rows(dbs->work, QStringLiteral("select * from %1 order by ID").arg(table));
  }
  // Reads the display texts from the model, not the view, so the hidden period column is included
  // and a row can be compared with one from summary().
  QStringList shown(ReportWindow* f) {
    QStringList out;
    QAbstractItemModel* m = f->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
      out << cells.join('|');
    }
    return out;
  }
  // Filter and period must both be set before the click, since Command4 builds from what the form
  // holds at that moment. The default period is May. The filter goes in as typed text, so it need
  // not be one of the combo's items.
  void build(ReportWindow* f, const QString& filter, const QDate& from = {2024, 5, 1}, const QDate& to = {2024, 5, 31}) {
    testing::control<QComboBox>(f, "Combo1")->setEditText(filter);
    f->setPeriod(from, to);
    testing::click(f, "Command4");
  }

private slots:
  void init() {
    startForms();
    // Has to run before a report opens: it fixes the day that decides the opening month and adds
    // the customers and staff that fill the combos.
    start(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  void customerSummaryOfMay() {
    openMenuItem(*menuItem("khxshzb1"));
    auto* f = testing::loadedReport("Khxshzb");
    QVERIFY(f);
    QCOMPARE(status::text(), "完成");
    QVERIFY(driver->messages.isEmpty());
    const QString may = QString::fromUtf8(kMay);
    QCOMPARE(summary(), QStringList({"1|退货客|-300.00|" + may, "2|宏达|16.33|" + may, "3|O'Neil|12,351.10|" + may,
                                     "4|总  　　计|12,067.43|" + may}));
    // The same sums straight from the sources.
    QStringList direct = directSums(dbs->business, "客户");
    // mid(0, 3) leaves out the total row. Of the other rows, section 1 is the customer and section
    // 2 the amount, whose separators are removed to match directSums: 12,351.10 becomes 12351.10,
    // the sum of 12345.60, 3.00 and 2.50.
    QStringList built;
    for (const QString& r : summary().mid(0, 3)) built << r.section('|', 1, 1) + '|' + QString(r.section('|', 2, 2)).remove(',');
    QCOMPARE(built, direct);

    // One row per line: invoices, returns, cash sales, each by customer descending; a return
    // negated with its price's sign kept, no price read as 0, the amount at two decimals.
    QCOMPARE(rows(dbs->work, "select ID, 客户, 仓库, 单号, 类型, 单价, 数量, 金额 from xs_temp order by ID"),
             QStringList({"1|宏达|一号库|KD-2024/05/02-0001|销售开单|2|10|20",
                          "2|宏达|一号库|KD-2024/05/03-0001|销售开单|0.333|1|0.33",
                          "3|O'Neil|一号库|KD-2024/05/03-0002|销售开单|12.3456|1000|12345.6",
                          "4|退货客|一号库|XT-2024/05/08-0001|销售退货|0|-3|-300",
                          "5|宏达|一号库|XT-2024/05/04-0001|销售退货|2|-2|-4",
                          "6|O'Neil|一号库|XT-2024/05/06-0001|销售退货|-1.5|2|3",
                          "7|O'Neil|一号库|XK-2024/05/05-0001|现款销售|2.5|1|2.5"}));

    // On screen: headings, tim1 hidden, the first row's customer current.
    QCOMPARE(f->grid()->model()->headerData(1, Qt::Horizontal).toString(), "　　　　客户");
    QCOMPARE(f->grid()->model()->headerData(2, Qt::Horizontal).toString(), "　　　销售金额");
    QVERIFY(f->grid()->horizontalHeader()->isSectionHidden(3));
    QCOMPARE(f->grid()->currentIndex().row(), 0);
    QCOMPARE(f->grid()->currentIndex().column(), 1);
    // The period text appears although its column is hidden on screen, because shown() reads the
    // model.
    QCOMPARE(shown(f).last(), "4|总  　　计|12,067.43|" + may);
  }

  // Amounts only, without the period column. An empty customer means all customers. When nothing
  // matches, the table holds one row with ID 0, a total text spaced differently from the usual
  // one, and a plain 0.
  void customerFilterAndPeriod_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    const QDate first(2024, 5, 1), last(2024, 5, 31);
    QTest::newRow("a name with a quote") << "O'Neil" << first << last << QStringList({"1|O'Neil|12,351.10", "2|总  　　计|12,351.10"});
    QTest::newRow("trailing blanks ignored") << "宏达  " << first << last << QStringList({"1|宏达|16.33", "2|总  　　计|16.33"});
    QTest::newRow("nobody") << "无此人" << first << last << QStringList({"0|总   　计|0"});
    QTest::newRow("empty period") << "" << QDate(2024, 6, 1) << QDate(2024, 6, 30) << QStringList({"0|总   　计|0"});
    // No date is both from 31 May on and up to 1 May, so a reversed period counts as empty: it is
    // neither swapped nor reported.
    QTest::newRow("reversed period") << "" << last << first << QStringList({"0|总   　计|0"});
    // Both ends belong to the period: 0.33 and 12,345.60 are the two sales of 3 May, together
    // 12,345.93.
    QTest::newRow("one day, both ends") << "" << QDate(2024, 5, 3) << QDate(2024, 5, 3)
                                        << QStringList({"1|宏达|0.33", "2|O'Neil|12,345.60", "3|总  　　计|12,345.93"});
  }
  void customerFilterAndPeriod() {
    QFETCH(QString, customer);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    auto* f = testing::report("Khxshzb");
    build(f, customer, from, to);
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(rows(dbs->work, "select ID, 客户, 金额 from Akhhz order by ID"), expected);
    // The grid must have been reloaded too: it shows as many rows as the table, the total row
    // included.
    QCOMPARE(f->grid()->model()->rowCount(), int(expected.size()));
  }

  void salespersonSummary_data() {
    QTest::addColumn<QString>("salesman");
    QTest::addColumn<QStringList>("expected");
    // Texts differing in trailing blanks are separate rows; the filter ignores trailing blanks.
    QTest::newRow("全部") << "全部" << QStringList({"1|李四|3.33", "2|张三 |-300.00", "3|张三|12,361.60", "4||2.50",
                                                    "5|总  　　计|12,067.43"});
    QTest::newRow("全部 typed with blanks") << "  全部 " << QStringList({"1|李四|3.33", "2|张三 |-300.00", "3|张三|12,361.60",
                                                                       "4||2.50", "5|总  　　计|12,067.43"});
    // An empty text selects the lines without a salesperson. In the customer summary it sets no
    // limit; here 全部 does that.
    QTest::newRow("the empty item") << "" << QStringList({"1||2.50", "2|总  　　计|2.50"});
    // The filter 张三 finds both spellings, yet they stay separate rows: 12,361.60 - 300.00 =
    // 12,061.60.
    QTest::newRow("one name") << "张三" << QStringList({"1|张三 |-300.00", "2|张三|12,361.60", "3|总  　　计|12,061.60"});
    QTest::newRow("a quote") << "O'Hara" << QStringList({"0|总   　计|0"});
  }
  void salespersonSummary() {
    QFETCH(QString, salesman);
    QFETCH(QStringList, expected);
    openMenuItem(*menuItem("Ckxshzb1"));
    auto* f = testing::loadedReport("CKxshzbb");
    QVERIFY(f);
    auto* combo = testing::control<QComboBox>(f, "Combo1");
    QCOMPARE(combo->currentText(), "全部");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    // 王五 from the staff table is missing: his 是否在职 is empty. The blank item and 全部 follow the
    // names.
    QCOMPARE(items, QStringList({"张三", "李四", "", "全部"}));
    QCOMPARE(testing::control<QLabel>(f, "Label3")->text(), "仓库销售汇总");
    build(f, salesman);
    QVERIFY(driver->messages.isEmpty());
    // Ackhz keeps the salesperson in its column 仓库.
    QCOMPARE(rows(dbs->work, "select ID, 仓库, 金额 from Ackhz order by ID"), expected);
    // directSums covers all keys, so it can only be compared with the unfiltered run.
    if (salesman == "全部") {
      QStringList direct = directSums(dbs->business, "业务员");
      QStringList built;
      // IDs 1 to 4 are the four salesperson texts, the empty one included; ID 5 is the total,
      // which directSums does not return.
      for (const QString& r : rows(dbs->work, "select 仓库, 金额 from Ackhz where ID > 0 and ID < 5 order by ID"))
        built << QString(r).remove(',');
      QCOMPARE(built, direct);
    }
  }

  void customerCombo() {
    auto* f = testing::report("Khxshzb");
    auto* combo = testing::control<QComboBox>(f, "Combo1");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    QCOMPARE(items, QStringList({"", "宏达", "O'Neil", "退货客"}));   // in ID order
    QCOMPARE(combo->currentText(), "");
    // The form has to be unloaded first, so that the next one fills its combo from the emptied
    // table. With no customers even the leading blank item is missing, hence the count of 0.
    Forms::unload("Khxshzb");
    dbs->business.execute("delete from kehu");
    QCOMPARE(testing::control<QComboBox>(testing::report("Khxshzb"), "Combo1")->count(), 0);
  }

  // Widths are W ÷ 6500 of the outer width, set after every build and resize.
  void widths() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("Khxshzb"));
    f->layout()->setSizeConstraint(QLayout::SetNoConstraint);   // room to shrink below its contents
    QHeaderView* h = f->grid()->horizontalHeader();
    // The widths follow the outer width but resize() takes the inner one, so the frame is
    // subtracted.
    const int frame = f->frameGeometry().width() - f->width();
    // 975 pixels at 15 twips are 14625, and 14625 ÷ 6500 = 2.25, so base widths of 2000 and 1600
    // become 4500 and 3600. At 1300 pixels the factor is 3, which gives 6000 and 4800.
    f->resize(975 - frame, 400);   // W = 14625: 4500 and 3600 twips
    QCOMPARE(f->outerWidthTwips(), 14625);
    QCOMPARE(h->sectionSize(1), px(4500));
    QCOMPARE(h->sectionSize(2), px(3600));
    f->resize(1300 - frame, 400);   // W = 19500
    QCOMPARE(h->sectionSize(1), px(6000));
    QCOMPARE(h->sectionSize(2), px(4800));
    // Spoils the width by hand. The window keeps its size, so only the build started next can
    // bring back 6000.
    h->resizeSection(1, 10);
    testing::click(f, "Command4");
    QCOMPARE(h->sectionSize(1), px(6000));
    QCOMPARE(f->grid()->model()->headerData(1, Qt::Horizontal).toString(), "　　　　客户");
  }

  void printAndExport() {
    auto* f = testing::report("Khxshzb");
    Forms::show("Khxshzb");
    f->setPeriod(QDate(2024, 1, 1), QDate(2024, 1, 31));   // changed, not built: the rows shown count
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("客户销售汇总表"));
    // The printout carries May although the form now says January: the period is that of the rows
    // built. The exported file must do the same in E2.
    QVERIFY(driver->lastReportText.contains(QString::fromUtf8(kMay)));
    QVERIFY(driver->lastReportText.contains("-300.00"));
    QVERIFY(driver->lastReportText.contains("12,067.43"));

    testing::click(f, "Command2");
    QCOMPARE(driver->opened.size(), 1);
    // Headings are in row 3 and data starts in row 4. ID is visible in this report and takes
    // column A, so the customer is in B and the amount in C.
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    QCOMPARE(cells.value("D1").value, "客户销售汇总报表");
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("B3").value, "　　　　客户");
    QVERIFY(!cells.contains("D3"));   // no tim1
    QCOMPARE(cells.value("B4").value, "退货客");
    QCOMPARE(cells.value("C4").value.toDouble(), -300.0);
    QVERIFY(cells.value("C4").number);
  }

  // Each row makes another step of the build fail. Whichever it is, both tables must keep their
  // rows, so a failure at Akhhz must also leave the lines in xs_temp as they were.
  void failedBuildLeavesTheTables_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("emptying xs_temp") << "^delete from xs_temp";
    QTest::newRow("writing xs_temp") << "^insert into xs_temp";
    QTest::newRow("emptying Akhhz") << "^delete from Akhhz";
    QTest::newRow("writing Akhhz") << "^insert into Akhhz";
    // Not anchored, unlike the others, so it matches inside a longer statement: here the read of
    // the invoices fails, not a write.
    QTest::newRow("reading the lines") << "from xskd where";
  }
  void failedBuildLeavesTheTables() {
    QFETCH(QString, statement);
    auto* f = testing::report("Khxshzb");
    const QStringList akhhz = summary();
    const QStringList lines = rows(dbs->work, "select * from xs_temp order by ID");
    const QStringList before = shown(f);
    // A new sale for a new customer, so that a build that went through would add a line and a sum.
    // Without it the tables could look the same after a successful rebuild, and the comparisons
    // would prove nothing.
    addLine(dbs->business, {"xskd", "KD-2024/05/09-0001", "2024/05/09", "新客", "", "1", 1, 1});
    // Comes after opening and after addLine, so that the failure hits the build started by the
    // click.
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(f, "Command4");
    QVERIFY(faultShown("数据汇总失败："));
    QCOMPARE(driver->messages.last().title, "提示");
    QCOMPARE(summary(), akhhz);
    QCOMPARE(rows(dbs->work, "select * from xs_temp order by ID"), lines);
    QCOMPARE(shown(f), before);
  }
};

QTEST_MAIN(SalesSummaryTest)

}  // namespace sales_summary_test

#include "SalesSummaryTest.moc"
