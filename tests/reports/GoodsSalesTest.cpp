// LORVAN_DB_TEST
// The goods sales reports: the summary per goods in the base unit against direct SQL, its filters
// and period, the base-unit factor as a table, the drill-down to one goods' lines with its
// refresh, the detail grouped by goods, print and export after each other's builds (a build failing
// at any statement: the report-builds harness run).
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "core/StatusPanel.h"
#include "reports/GoodsFixture.h"
#include "reports/GoodsLines.h"
#include "reports/SalesFixture.h"
#include "shell/MenuTable.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/report/PeriodShortcutPanel.h"

namespace goods_sales_test {

using namespace goodsfixture;

// Drives the goods sales windows through their buttons and compares the work tables they leave
// behind, read back as rows joined by '|'. The summary window fills Axshz from the lines gathered
// in xssp_temp. The drill-down and the detail by goods both write xssp_tempa, so a read of that
// table shows whichever of them was built last. Selecting a summary row comes before opening its
// drill-down, and a drill-down's refresh in turn rebuilds the summary. The unit factors are also
// checked directly on goodslines, then once more through a summary built from a single line.
class GoodsSalesTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;
  // Filled by the opener that drill() installs, as "prefix|date|number", and emptied in init()
  // because the test object outlives a single slot.
  QStringList openedDocuments;

  // Reads the table and not the grid, so signs and stored text are compared as built. The total is
  // an ordinary row with an empty 货品编码 and sorts last because it has the highest ID.
  QStringList summary() { return rows(dbs->work, "select ID, 货品编码, 品名规格, 单位, 数量, 金额 from Axshz order by ID"); }
  // Ordering by ID puts the special rows in place: a drill-down's heading has ID -11 and comes
  // first, its total takes the last line's ID plus one.
  QStringList detail() {
    return rows(dbs->work, "select ID, 货品编码, 单号, 客户名称, 单位, 单价, 数量, 销售金额 from xssp_tempa order by ID");
  }
  // Texts only, in the order they were shown. Titles and buttons are left out of the comparison.
  QStringList messages() const {
    QStringList out;
    for (const auto& m : driver->messages) out << m.text;
    return out;
  }
  // Both filters are written each time, so an empty argument clears what an earlier build left in
  // the box. Filters and period must stand before Command4, which starts the build.
  void build(ReportWindow* f, const QString& code, const QString& name, const QDate& from = {2024, 5, 1},
             const QDate& to = {2024, 5, 31}) {
    testing::control<QLineEdit>(f, "Text1")->setText(code);
    testing::control<QLineEdit>(f, "Text2")->setText(name);
    f->setPeriod(from, to);
    testing::click(f, "Command4");
  }
  // The summary shown on the row of `code`, and its drill-down opened by "明细帐".
  ReportWindow* drill(const QString& code) {
    auto* s = qobject_cast<ReportWindow*>(Forms::show("Spxshzb"));
    // An empty code asks for the total row, hence the extra test for the last row: other rows with
    // an empty code would be passed over. Column 1 is 货品编码, after the ID in column 0. A code that
    // is not found leaves the current row as it was.
    for (int r = 0; r < s->rowCount(); ++r)
      if (s->cell(r, "货品编码").toString() == code && (!code.isEmpty() || r == s->rowCount() - 1))
        s->grid()->setCurrentIndex(s->grid()->model()->index(r, 1));
    testing::click(s, "Command5");
    auto* d = testing::loadedReport("Spxsmxb");
    // The opener only records the request and returns nullptr, so no document window appears
    // during the test. It is installed on each call because the drill-down may have been unloaded
    // and loaded anew in between.
    if (d) d->setDocumentOpener([this](const QString& prefix, const QDate& date, const QString& number) {
        openedDocuments << prefix + '|' + date.toString("yyyy/MM/dd") + '|' + number;
        return nullptr;
      });
    return d;
  }

private slots:
  void init() {
    startForms();
    start(dbs->business);
    exportgrid::setFolder(exports.path());
    openedDocuments.clear();
  }

  void summaryOfMay() {
    // Opening from the menu already builds the report: the messages and rows below are there
    // without a click on Command4.
    openMenuItem(*menuItem("spxshzb1"));
    auto* f = testing::loadedReport("Spxshzb");
    QVERIFY(f);
    // One message per line concerned, in the order of the pass: code descending, then ID.
    QCOMPARE(messages(), QStringList({"库存没找到［'无库存'］", "单位［'吨'］有错误"}));
    // Quantities are in the base unit: for G1, 10 个 + 2 箱 x 12 + 1 吨 x 0 - 1 盒 x 100 + 1 个 = -65.
    // The unit without a rule adds nothing to the quantity, yet its amount still counts: 20 + 48 +
    // 1 - 150 + 2.5 = -78.50. The total has an amount but no quantity.
    QCOMPARE(summary(), QStringList({"1|X9|无库存|件|2|3.00", "2|G1|螺丝 新|个|-65|-78.50", "3|A'1|垫片|个|4|6.00",
                                     "4||　总  　　计|||-69.50"}));
    QCOMPARE(rows(dbs->work, "select distinct tim1 from Axshz"), QStringList{kMay});
    // The amounts straight from the sources.
    QStringList built;
    // mid(0, 3) drops the total row. Sections 1 and 5 are the code and the amount, giving for
    // example "G1|-78.50"; a comma in the amount would be removed so that it compares with the
    // plain sums. The order of the goods is compared too.
    for (const QString& r : summary().mid(0, 3)) built << r.section('|', 1, 1) + '|' + QString(r.section('|', 5, 5)).remove(',');
    QCOMPARE(built, salesfixture::directSums(dbs->business, "货品编码"));
    // The lines keep their own units here; conversion happens only in the summary. These IDs come
    // back in the drill-down, where G1 has 1, 2, 3, 5 and 7.
    QCOMPARE(rows(dbs->work, "select ID, 客户名称, 货品编码, 单号, 类型, 单位, 单价, 数量, 销售金额 from xssp_temp order by ID"),
             QStringList({"1|宏达|G1|KD-2024/05/02-0001|销售开单|个|2|10|20", "2|宏达|G1|KD-2024/05/03-0001|销售开单|箱|24|2|48",
                          "3|宏达|G1|KD-2024/05/06-0001|销售开单|吨|1|1|1", "4|O'Neil|A'1|KD-2024/05/31-0001|销售开单|个|1.5|4|6",
                          "5|宏达|G1|XT-2024/05/04-0001|销售退货|盒|150|-1|-150",
                          "6|O'Neil|X9|XT-2024/05/01-0001|销售退货|件|1.5|2|3",
                          "7|散客|G1|XK-2024/05/05-0001|现款销售|个|2.5|1|2.5"}));
    // ID shown, tim1 hidden, the first row's code current; a rebuild agrees and tells again.
    QCOMPARE(f->grid()->model()->headerData(5, Qt::Horizontal).toString(), "　　销售金额");
    QVERIFY(f->grid()->isColumnHidden(6));
    QCOMPARE(f->grid()->currentIndex().column(), 1);
    const QStringList first = summary();
    // Without this the count below would include the two messages of the first build.
    driver->clear();
    testing::click(f, "Command4");
    QCOMPARE(summary(), first);
    QCOMPARE(messages().size(), 2);
  }

  // Each expected list holds the goods rows and then the total, which shares one tail apart from
  // its ID and amount.
  void filtersAndPeriod_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    const QDate first(2024, 5, 1), last(2024, 5, 31);
    const QString total = "||　总  　　计|||";
    // G1 and A'1 both contain "1", X9 does not: -78.50 + 6.00 = -72.50.
    QTest::newRow("code contains") << "1" << "" << first << last
                                   << QStringList({"1|G1|螺丝 新|个|-65|-78.50", "2|A'1|垫片|个|4|6.00", "3" + total + "-72.50"});
    QTest::newRow("a quote") << "'" << "" << first << last << QStringList({"1|A'1|垫片|个|4|6.00", "2" + total + "6.00"});
    // With nothing found a single row remains, with ID 0, an amount of plain 0 and a differently
    // spaced caption, so it cannot be built from the shared tail.
    QTest::newRow("letter case counts") << "g" << "" << first << last << QStringList({"0||　总   　计|||0"});
    // The name filter works on the lines, not on the goods: of G1's lines only the one named with
    // 新 stays, so the quantity is 1 and not -65.
    QTest::newRow("name") << "" << "新" << first << last << QStringList({"1|G1|螺丝 新|个|1|2.50", "2" + total + "2.50"});
    QTest::newRow("both must hold") << "G" << "垫" << first << last << QStringList({"0||　总   　计|||0"});
    QTest::newRow("both ends of one day") << "" << "" << last << last << QStringList({"1|A'1|垫片|个|4|6.00", "2" + total + "6.00"});
    QTest::newRow("start after end") << "" << "" << last << first << QStringList({"0||　总   　计|||0"});
  }
  void filtersAndPeriod() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    auto* f = testing::report("Spxshzb");
    build(f, code, name, from, to);
    QCOMPARE(summary(), expected);
    // The total is a row of the grid as well, so even an empty result shows one row.
    QCOMPARE(f->rowCount(), int(expected.size()));
  }

  // trim is false for the sales rules and true for the purchase rules, which cut blanks around the
  // unit first. A factor of 0 comes with a message; a missing goods row also gives a message but
  // keeps factor 1 and the line's own unit.
  void factor_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("base unit") << "G1" << "个" << false << 1.0 << "个" << "";
    QTest::newRow("base unit trimmed from kuchun") << "G2" << "个" << false << 1.0 << "个" << "";
    // 箱 is 12 for G1 but 10 for all goods, so 12 proves which rule was taken.
    QTest::newRow("the goods' rule before all goods'") << "G1" << "箱" << false << 12.0 << "个" << "";
    QTest::newRow("all goods") << "G1" << "盒" << false << 100.0 << "个" << "";
    // Two rules for the same goods and unit cancel each other, and the 10 comes from the rule for
    // all goods. Two rules at that last level leave nothing to fall back on, as the next case
    // shows.
    QTest::newRow("two goods rules: all goods decide") << "G2" << "箱" << false << 10.0 << "个" << "";
    QTest::newRow("two all-goods rules") << "G1" << "袋" << false << 0.0 << "个" << "单位［'袋'］有错误";
    QTest::newRow("换算数量 0") << "G1" << "包" << false << 0.0 << "个" << "单位［'包'］有错误";
    QTest::newRow("no rule") << "G1" << "吨" << false << 0.0 << "个" << "单位［'吨'］有错误";
    QTest::newRow("no goods row") << "X9" << "件 " << false << 1.0 << "件 " << "库存没找到［'名'］";
    QTest::newRow("a quote in the code") << "A'1" << "个" << false << 1.0 << "个" << "";
    // Nothing is trimmed for sales, so "个 " differs from the base unit 个 and has no rule either.
    // The same unit in a purchase gives factor 1.
    QTest::newRow("trailing blank: not the base unit") << "G1" << "个 " << false << 0.0 << "个" << "单位［'个 '］有错误";
    QTest::newRow("a rule's unit up to trailing blanks") << "G1" << "箱 " << false << 12.0 << "个" << "";
    QTest::newRow("a code up to trailing blanks") << "G1 " << "箱" << false << 12.0 << "个" << "";
    QTest::newRow("trailing blank trimmed (purchases)") << "G1" << "个 " << true << 1.0 << "个" << "";
    QTest::newRow("purchases: no goods row") << "X9" << " 件 " << true << 1.0 << "件" << "库存没找到［'名'］";
    QTest::newRow("purchases: trimmed rule") << "G1" << "箱 " << true << 12.0 << "个" << "";
  }
  void factor() {
    QFETCH(QString, code);
    QFETCH(QString, unit);
    QFETCH(bool, trim);
    QFETCH(double, factor);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    goodslines::BaseUnits units(dbs->business, trim);
    for (int i = 0; i < 2; ++i) {   // the cached answer is the first one
      const goodslines::Factor f = units.of(code, unit, "名");
      QCOMPARE(f.factor, factor);
      QCOMPARE(f.unit, shown);
      QCOMPARE(f.message, message);
    }
    // The summary built by the engine applies the same rule to a line of 3 in that unit.
    for (const char* t : {"xskd", "XStuihuo", "XKXSb", "Csouhuo", "Ctuihuo"}) dbs->business.execute(QStringLiteral("delete from ") + t);
    // The source tables were just emptied, so this line is the only one and its goods gets ID 1 in
    // the summary. The byte arrays made by toUtf8() live until the end of this statement, so the
    // pointers must not be kept beyond it.
    addLine(dbs->business, {trim ? "Csouhuo" : "xskd", "D-1", "2024/05/10", "宏达", code.toUtf8().constData(), "名", unit.toUtf8().constData(), 1, 3, 3});
    const QString table = trim ? "Acghz" : "Axshz";
    QStringList told;
    goodslines::buildGoodsSummary(dbs->business, dbs->work, trim ? goodslines::goodsPurchases() : goodslines::goodsSales(), table,
                                  {QDate(2024, 5, 1), QDate(2024, 5, 31)}, {}, [&](const QString& m) { told << m; });
    // Three units times the factor: 箱 at 12 gives 36, and a factor of 0 gives 0. The code is shown
    // as the line has it, trailing blank included.
    QCOMPARE(rows(dbs->work, QStringLiteral("select 货品编码, 单位, 数量 from %1 where ID = 1").arg(table)),
             QStringList{code + '|' + shown + '|' + QString::number(3 * factor)});
    // The single line may raise its message once at most, with the same text BaseUnits returned.
    QCOMPARE(told, message.isEmpty() ? QStringList() : QStringList{message});
  }

  void drillDown() {
    ReportWindow* d = drill("G1");
    QVERIFY(d);
    QCOMPARE(testing::control<QLabel>(d, "Label3")->text(), "G1");
    QCOMPARE(status::text(), "完成");
    // IDs 4 and 6 are missing because those lines belong to other goods. The total's ID is 7 + 1 =
    // 8, and its amount equals the -78.50 of the summary row.
    QCOMPARE(detail(), QStringList({"-11||螺丝|||||", "1||KD-2024/05/02-0001|宏达|个|2.00|10|20.00",
                                    "2||KD-2024/05/03-0001|宏达|箱|24.00|2|48.00", "3||KD-2024/05/06-0001|宏达|吨|1.00|1|1.00",
                                    "5||XT-2024/05/04-0001|宏达|盒|150.00|-1|-150.00",
                                    "7||XK-2024/05/05-0001|散客|个|2.50|1|2.50", "8||  合  计 |||||-78.50"}));
    // The table keeps -150.00, while the grid shows the amount without its sign and in red.
    QCOMPARE(d->grid()->model()->index(4, 9).data().toString(), "150.00");
    QCOMPARE(d->grid()->model()->index(4, 9).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    // 单据 opens the line's document; heading and total rows nothing.
    for (int row : {0, 1, 4, 5, 6}) {
      d->grid()->setCurrentIndex(d->grid()->model()->index(row, 1));
      testing::click(d, "Command5");
    }
    QCOMPARE(openedDocuments, QStringList({"KD|2024/05/02|KD-2024/05/02-0001", "XT|2024/05/04|XT-2024/05/04-0001",
                                           "XK|2024/05/05|XK-2024/05/05-0001"}));

    // Asked again for another goods, an open drill-down only comes forward.
    QCOMPARE(drill("A'1"), d);
    // Heading, five lines and total make 7 rows, so the table still holds G1; A'1 would give 3.
    QCOMPARE(detail().size(), 7);

    // The refresh moves the summary's period and rebuilds both, its filters kept.
    auto* s = testing::loadedReport("Spxshzb");
    // Typed without building the summary, so the rebuild started from the drill-down must read the
    // box itself.
    testing::control<QLineEdit>(s, "Text2")->setText("螺丝");
    d->setPeriod(QDate(2024, 5, 3), QDate(2024, 5, 31));
    testing::click(d, "Command4");
    QCOMPARE(s->from(), QDate(2024, 5, 3));
    // Starting on 05/03 drops the line of 05/02 with 10 个 and 20.00: -65 - 10 = -75 and -78.50 -
    // 20 = -98.50.
    QCOMPARE(rows(dbs->work, "select 货品编码, 数量, 金额 from Axshz order by ID"), QStringList({"G1|-75|-98.50", "||-98.50"}));
    QCOMPARE(detail(), QStringList({"-11||螺丝|||||", "1||KD-2024/05/03-0001|宏达|箱|24.00|2|48.00",
                                    "2||KD-2024/05/06-0001|宏达|吨|1.00|1|1.00", "3||XT-2024/05/04-0001|宏达|盒|150.00|-1|-150.00",
                                    "4||XK-2024/05/05-0001|散客|个|2.50|1|2.50", "5||  合  计 |||||-98.50"}));

    // Even with the summary closed: loaded again, as at opening.
    Forms::unload("Spxshzb");
    // Choosing a shortcut is enough to rebuild; Command4 is not clicked.
    d->periodPanel()->choose(PeriodShortcutPanel::LastMonth);   // April
    QVERIFY(testing::loadedReport("Spxshzb"));
    QCOMPARE(detail(), QStringList({"-11||螺丝|||||", "1||KD-2024/04/30-0001|宏达|个|1.00|99|99.00", "2||  合  计 |||||99.00"}));
  }

  void drillDownOnTheQuotedCodeAndTheTotal() {
    ReportWindow* d = drill("A'1");
    QCOMPARE(detail(), QStringList({"-11||垫片|||||", "4||KD-2024/05/31-0001|O'Neil|个|1.50|4|6.00", "5||  合  计 |||||6.00"}));
    // An open drill-down would keep its goods, so it has to be unloaded before another one can be
    // asked for.
    Forms::unload("Spxsmxb");
    d = drill("");   // the total row
    QVERIFY(d);
    // The total has no code to look for, which leaves one row with ID -9 saying 无记录.
    QCOMPARE(detail(), QStringList({"-9||无记录|||||"}));
  }

  void detailByGoods() {
    openMenuItem(*menuItem("spxsmxb1"));
    auto* f = testing::loadedReport("Spminxi");
    QVERIFY(f);
    QCOMPARE(status::text(), "完成");
    // The unit 吨 and the missing goods X9 raise messages in the summary but none here, where
    // quantities stay in the lines' own units.
    QVERIFY(driver->messages.isEmpty());
    // Each goods has a name row, its lines, a subtotal and a blank row. The subtotal and blank
    // rows already carry the next goods' code: row 3 says G1 but holds the 3.00 of X9. The last
    // group keeps its own code. The total of -69.50 agrees with the summary.
    QCOMPARE(detail(), QStringList({"1|X9|无库存|||||", "2|X9|XT-2024/05/01-0001|O'Neil|件|1.50|2|3.00", "3|G1|  小　　　计|||||3.00",
                                    "4|G1||||||", "5|G1|螺丝|||||", "6|G1|KD-2024/05/02-0001|宏达|个|2.00|10|20.00",
                                    "7|G1|KD-2024/05/03-0001|宏达|箱|24.00|2|48.00", "8|G1|KD-2024/05/06-0001|宏达|吨|1.00|1|1.00",
                                    "9|G1|XT-2024/05/04-0001|宏达|盒|150.00|-1|-150.00",
                                    "10|G1|XK-2024/05/05-0001|散客|个|2.50|1|2.50", "11|A'1|  小　　　计|||||-78.50", "12|A'1||||||",
                                    "13|A'1|垫片|||||", "14|A'1|KD-2024/05/31-0001|O'Neil|个|1.50|4|6.00",
                                    "15|A'1|  小　　　计|||||6.00", "16|A'1||||||", "17|A'1|  总　　　计|||||-69.50"}));
    QCOMPARE(f->grid()->model()->index(10, 9).data().toString(), "78.50");   // a negative subtotal unsigned
    f->setPeriod(QDate(2024, 6, 1), QDate(2024, 5, 31));
    testing::click(f, "Command4");
    QCOMPARE(detail(), QStringList({"-9||  合　计　|||||0"}));
  }

  // Each window prints and exports its own rows, whichever built xssp_tempa last.
  void printAndExportOwnRows() {
    // The drill-down must be built before the detail, so that the table no longer holds its rows
    // when it prints.
    ReportWindow* d = drill("A'1");
    auto* f = testing::report("Spminxi");   // rewrites xssp_temp and xssp_tempa
    testing::click(d, "Command1");
    QVERIFY(driver->lastReportText.contains("商品销售明细表"));
    QVERIFY(driver->lastReportText.contains("KD-2024/05/31-0001"));
    QVERIFY(!driver->lastReportText.contains("XT-2024/05/04-0001"));
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("-150.00"));   // signs printed
    QVERIFY(driver->lastReportText.contains("  总　　　计"));
    // The period heads a group of equal tim1 values; a row with another value would start a second
    // group and print it again.
    QCOMPARE(driver->lastReportText.count(QString::fromUtf8(kMay)), 1);   // one tim1 group
    auto* s = testing::loadedReport("Spxshzb");
    testing::click(s, "Command1");
    QVERIFY(driver->lastReportText.contains("商品销售汇总表"));
    QVERIFY(driver->lastReportText.contains("-78.50"));

    testing::click(f, "Command2");
    auto cells = testing::readCells(driver->opened.last().toLocalFile());
    // Data starts in sheet row 4, so table row n is in sheet row n + 3: the return in row 9 is in
    // H12, and G1, second in the summary, is in F5.
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("B4").value, "无库存");
    QCOMPARE(cells.value("H12").value.toDouble(), -150.0);
    // A number cell with its sign kept, unlike the unsigned text of the grid.
    QVERIFY(cells.value("H12").number);
    testing::click(s, "Command2");
    cells = testing::readCells(driver->opened.last().toLocalFile());
    QVERIFY(std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.value == "商品销售汇总报表"; }));
    QCOMPARE(cells.value("F5").value.toDouble(), -78.5);
    QVERIFY(cells.value("F5").number);
  }

};

QTEST_MAIN(GoodsSalesTest)

}  // namespace goods_sales_test

#include "GoodsSalesTest.moc"
