// LORVAN_DB_TEST
// The goods purchase reports: the summary per goods in the base unit (units trimmed) against
// direct SQL, its drill-down to one goods' lines with the refresh through the summary, the detail
// grouped by goods, documents, print and export after each other's builds (a build failing at any
// statement: the report-builds harness run).
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/StatusPanel.h"
#include "reports/GoodsFixture.h"
#include "shell/MenuTable.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/report/PeriodShortcutPanel.h"

namespace goods_purchase_test {

using namespace goodsfixture;

// Drives the three goods purchase windows by their controls and compares the work tables,
// messages, prints and exports with rows worked out from the goods fixture. The windows share
// tables: the summary Spcghzb numbers its source lines in CSsp_temp and totals them in Acghz, the
// drill-down Spcgmxbb writes one goods' lines to cssp_tempa, and the grouped detail Spcgminxi
// refills both CSsp_temp and cssp_tempa. A table therefore shows the latest build, not a
// particular window's. init() seeds the data and fixes the clock at 31 May 2024 before a test
// opens a window.
class GoodsPurchaseTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;
  // Filled as prefix|date|number by the opener of watchDocuments and emptied in init(), so a test
  // sees its own clicks.
  QStringList openedDocuments;

  QStringList summary() { return rows(dbs->work, "select ID, 货品编码, 品名规格, 单位, 数量, 金额 from Acghz order by ID"); }
  // cssp_tempa is written by the drill-down and by the grouped detail, so this returns the rows of
  // whichever was built last.
  QStringList detail() {
    return rows(dbs->work, "select ID, 货品编码, 单号, 供应商, 单位, 单价, 数量, 采购金额 from cssp_tempa order by ID");
  }
  void watchDocuments(ReportWindow* w) {
    // Records the request and returns no window, so a test can check what would be opened without
    // the document forms.
    w->setDocumentOpener([this](const QString& prefix, const QDate& date, const QString& number) {
      openedDocuments << prefix + '|' + date.toString("yyyy/MM/dd") + '|' + number;
      return nullptr;
    });
  }
  // The summary shown on the row of `code` (the total row for ""), and its drill-down by "明细帐".
  ReportWindow* drill(const QString& code) {
    auto* s = qobject_cast<ReportWindow*>(Forms::show("Spcghzb"));
    // The total row has an empty goods code, which is why "" selects it.
    for (int r = 0; r < s->rowCount(); ++r)
      if (s->cell(r, "货品编码").toString() == code)
        s->grid()->setCurrentIndex(s->grid()->model()->index(r, 1));
    testing::click(s, "Command5");
    auto* d = testing::loadedReport("Spcgmxbb");
    if (d) watchDocuments(d);
    return d;
  }

private slots:
  void init() {
    startForms();
    // Sets the fixed clock as well as the data, so it has to run before a window picks its opening
    // period.
    start(dbs->business);
    exportgrid::setFolder(exports.path());
    openedDocuments.clear();
  }

  void summaryOfMay() {
    openMenuItem(*menuItem("Spcghzb1"));
    auto* f = testing::loadedReport("Spcghzb");
    QVERIFY(f);
    QCOMPARE(testing::control<QPushButton>(f, "Command4")->text(), "刷新");
    QCOMPARE(testing::control<QLabel>(f, "Label15")->text(), "商品采购汇总");
    QCOMPARE(driver->messages.size(), 1);
    QCOMPARE(driver->lastText(), "库存没找到［'无库存'］");
    // G1 in 个 is 2 箱 × 12 + 6, plus 2 from a return stored as -2 whose sign is turned: 32. Its
    // amount is 40 + 9 + 3 = 52.00. X9's return of 0.004 counts -1 piece and 0.00.
    QCOMPARE(summary(), QStringList({"1|X9|无库存|件|-1|0.00", "2|G1|螺丝|个|32|52.00", "3|A'1|垫片|个|5|5.00",
                                     "4||　总  　　计|||57.00"}));
    QStringList built;
    for (const QString& r : summary().mid(0, 3)) built << r.section('|', 1, 1) + '|' + r.section('|', 5, 5);
    // Both sides are brought to code|amount in descending code order. The first three rows leave
    // the total out, since the direct sums have none.
    QCOMPARE(built, directPurchaseSums(dbs->business, "货品编码"));
    // The source lines keep the unit as entered, with the blank after 箱, and the amounts are
    // already at cents, 40.004 as 40. Receipts are numbered before returns.
    QCOMPARE(rows(dbs->work, "select ID, 供应商, 货品编码, 单号, 类型, 单位, 单价, 数量, 采购金额 from CSsp_temp order by ID"),
             QStringList({"1|华丰|G1|SH-2024/05/02-0001|采购收货|箱 |20|2|40", "2|华丰|G1|SH-2024/05/03-0001|采购收货|个|1.5|6|9",
                          "3|O'Brien|A'1|SH-2024/05/31-0001|采购收货|个|1|5|5", "4|O'Brien|X9|TH-2024/05/04-0001|采购退货|件|2|-1|0",
                          "5|华丰|G1|TH-2024/05/01-0001|采购退货|个|1.5|2|3"}));

    // The filters, and the period's ends.
    testing::control<QLineEdit>(f, "Text1")->setText("1");
    testing::control<QLineEdit>(f, "Text2")->setText("螺");
    testing::click(f, "Command4");
    // The code text 1 matches G1 and A'1; the name text 螺 then drops A'1, which is 垫片.
    QCOMPARE(summary(), QStringList({"1|G1|螺丝|个|32|52.00", "2||　总  　　计|||52.00"}));
    testing::control<QLineEdit>(f, "Text1")->setText("");
    testing::control<QLineEdit>(f, "Text2")->setText("");
    // A start after the end matches no line, which leaves the single total row with ID 0.
    f->setPeriod(QDate(2024, 5, 31), QDate(2024, 5, 1));
    testing::click(f, "Command4");
    QCOMPARE(summary(), QStringList({"0||　总   　计|||0"}));

    // Printed from its own last build: the empty row's 0 as "0.00".
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("商品采购汇总表"));
    QVERIFY(driver->lastReportText.contains("0.00"));
  }

  void drillDown() {
    ReportWindow* d = drill("G1");
    QVERIFY(d);
    QCOMPARE(testing::control<QLabel>(d, "Label3")->text(), "G1");
    QCOMPARE(status::text(), "完成");
    // The lines keep their CSsp_temp IDs 1, 2 and 5. The goods name comes first through its
    // negative ID, and the total takes the last line's ID plus one.
    QCOMPARE(detail(), QStringList({"-11||螺丝|||||", "1||SH-2024/05/02-0001|华丰|箱 |20.00|2|40.00",
                                    "2||SH-2024/05/03-0001|华丰|个|1.50|6|9.00", "5||TH-2024/05/01-0001|华丰|个|1.50|2|3.00",
                                    "6||  合  计 |||||52.00"}));
    // Row 0 is the goods name and row 4 the total; neither has a document, so four clicks open
    // two.
    for (int row : {0, 1, 3, 4}) {
      d->grid()->setCurrentIndex(d->grid()->model()->index(row, 1));
      testing::click(d, "Command5");
    }
    QCOMPARE(openedDocuments, QStringList({"SH|2024/05/02|SH-2024/05/02-0001", "TH|2024/05/01|TH-2024/05/01-0001"}));
    // Asked again, it keeps its goods.
    QCOMPARE(drill("A'1"), d);
    QCOMPARE(testing::control<QLabel>(d, "Label3")->text(), "G1");

    // The refresh moves the summary's period and rebuilds both, even with the summary closed.
    auto* s = testing::loadedReport("Spcghzb");
    d->setPeriod(QDate(2024, 5, 2), QDate(2024, 5, 31));
    testing::click(d, "Command4");
    QCOMPARE(s->from(), QDate(2024, 5, 2));
    // The return of 1 May is now outside the period, so the total falls from 52.00 to 40 + 9 =
    // 49.00.
    QCOMPARE(detail(), QStringList({"-11||螺丝|||||", "1||SH-2024/05/02-0001|华丰|箱 |20.00|2|40.00",
                                    "2||SH-2024/05/03-0001|华丰|个|1.50|6|9.00", "3||  合  计 |||||49.00"}));
    Forms::unload("Spcghzb");
    d->periodPanel()->choose(PeriodShortcutPanel::LastMonth);
    QVERIFY(testing::loadedReport("Spcghzb"));
    // Last month is counted from the fixed clock in May, so it ends on 30 April, and the fixture's
    // one April line of 99 appears.
    QCOMPARE(testing::loadedReport("Spcghzb")->to(), QDate(2024, 4, 30));
    QCOMPARE(detail(), QStringList({"-11||螺丝|||||", "1||SH-2024/04/30-0001|华丰|个|1.00|99|99.00", "2||  合  计 |||||99.00"}));

    // The summary's total row: "无记录".
    Forms::unload("Spcgmxbb");
    // The drill-down was unloaded first because a loaded one keeps its goods and would not take up
    // the empty code.
    QVERIFY(drill(""));
    QCOMPARE(detail(), QStringList({"-9||无记录|||||"}));
  }

  void detailByGoods() {
    openMenuItem(*menuItem("Spcgmxb1"));
    auto* f = testing::loadedReport("Spcgminxi");
    QVERIFY(f);
    QCOMPARE(status::text(), "完成");
    QCOMPARE(rows(dbs->work, "select ID, 货品编码, 单号 from CSsp_temp order by ID"),
             QStringList({"1|A'1|SH-2024/05/31-0001", "2|G1|SH-2024/05/02-0001", "3|G1|SH-2024/05/03-0001",
                          "4|G1|TH-2024/05/01-0001", "5|X9|TH-2024/05/04-0001"}));
    // A subtotal row carries the code of the group that follows: row 3 is X9's 0.00 under G1, and
    // row 9 is G1's 52.00 under A'1. The last group has no follower and keeps its own code.
    QCOMPARE(detail(), QStringList({"1|X9|无库存|||||", "2|X9|TH-2024/05/04-0001|O'Brien|件|2.00|-1|0.00", "3|G1|  小　　　计|||||0.00",
                                    "4|G1||||||", "5|G1|螺丝|||||", "6|G1|SH-2024/05/02-0001|华丰|箱 |20.00|2|40.00",
                                    "7|G1|SH-2024/05/03-0001|华丰|个|1.50|6|9.00", "8|G1|TH-2024/05/01-0001|华丰|个|1.50|2|3.00",
                                    "9|A'1|  小　　　计|||||52.00", "10|A'1||||||", "11|A'1|垫片|||||",
                                    "12|A'1|SH-2024/05/31-0001|O'Brien|个|1.00|5|5.00", "13|A'1|  小　　　计|||||5.00",
                                    "14|A'1||||||", "15|A'1|  总　　　计|||||57.00"}));
    QCOMPARE(f->grid()->model()->index(1, 8).data().toString(), "1");   // a return's quantity unsigned
    QCOMPARE(f->grid()->model()->index(1, 8).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    watchDocuments(f);
    // Of these rows just 1 and 5 are document lines; the others are a goods name, a subtotal, a
    // blank row and the grand total.
    for (int row : {0, 1, 2, 3, 5, 14}) {
      f->grid()->setCurrentIndex(f->grid()->model()->index(row, 1));
      testing::click(f, "Command5");
    }
    QCOMPARE(openedDocuments, QStringList({"TH|2024/05/04|TH-2024/05/04-0001", "SH|2024/05/02|SH-2024/05/02-0001"}));

    f->setPeriod(QDate(2024, 5, 31), QDate(2024, 5, 1));
    testing::click(f, "Command4");
    QCOMPARE(detail(), QStringList({"-9||  合　计　|||||0"}));
  }

  // Each window prints and exports its own rows, whichever wrote cssp_tempa last; the drill-down
  // lists the summary's lines, not those the detail wrote into CSsp_temp.
  void eachPrintsItsOwnRows() {
    ReportWindow* d = drill("A'1");
    // Opening the grouped detail overwrites cssp_tempa and renumbers CSsp_temp, yet the print of
    // `d` below must still show A'1 alone.
    auto* f = testing::report("Spcgminxi");
    testing::click(d, "Command1");
    QVERIFY(driver->lastReportText.contains("商品采购明细表"));
    QVERIFY(driver->lastReportText.contains("SH-2024/05/31-0001"));
    QVERIFY(!driver->lastReportText.contains("SH-2024/05/02-0001"));
    testing::click(d, "Command4");
    QCOMPARE(detail(), QStringList({"-11||垫片|||||", "3||SH-2024/05/31-0001|O'Brien|个|1.00|5|5.00", "4||  合  计 |||||5.00"}));
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("  总　　　计"));
    // The print keeps the sign of the returned quantity, which the grid shows as a red 1.
    QVERIFY(driver->lastReportText.contains("-1"));
    QCOMPARE(driver->lastReportText.count(QString::fromUtf8(kMay)), 1);

    testing::click(f, "Command2");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("B4").value, "无库存");
    // Row 4 holds the name of X9, so row 5 is its return, exported as a signed number and not as
    // text.
    QCOMPARE(cells.value("G5").value.toDouble(), -1.0);
    QVERIFY(cells.value("G5").number);
    testing::click(testing::loadedReport("Spcghzb"), "Command2");
    const auto sums = testing::readCells(driver->opened.last().toLocalFile());
    QVERIFY(std::any_of(sums.begin(), sums.end(), [](const auto& c) { return c.value == "商品采购汇总报表"; }));
    // The sums start in row 4 with X9, which puts G1 and its 52.00 in row 5.
    QCOMPARE(sums.value("F5").value.toDouble(), 52.0);
    QVERIFY(sums.value("F5").number);
  }

};

QTEST_MAIN(GoodsPurchaseTest)

}  // namespace goods_purchase_test

#include "GoodsPurchaseTest.moc"
