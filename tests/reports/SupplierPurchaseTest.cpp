// LORVAN_DB_TEST
// The supplier purchase reports: the summary per supplier against direct SQL with the supplier
// box as a table, its drill-down with the refresh through the summary, the detail grouped by
// supplier, documents, print and export (a build failing at any statement: the report-builds
// harness run).
#include <QtTest>

#include <QComboBox>
#include <QLabel>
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

namespace supplier_purchase_test {

using namespace goodsfixture;

// The slots drive the report windows through their controls, then read the result back from the
// work tables Agyshz, CS_temp and CS_tempa, so wrong figures show up apart from any grid
// formatting. The summary fills CS_temp with purchase lines, and the drill-down picks one
// supplier's lines from them, which is why several checks depend on what the summary last built.
class SupplierPurchaseTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  // Ordered by ID, so a comparison also covers the sequence in which the report numbered its rows.
  QStringList summary() { return rows(dbs->work, "select ID, 供应商, 金额 from Agyshz order by ID"); }
  QStringList detail() { return rows(dbs->work, "select ID, 供应商, 单号, 品名规格, 单位, 单价, 数量, 金额 from CS_tempa order by ID"); }
  // Selects the supplier's row in the summary and follows it to the drill-down. Without a matching
  // row the current cell stays where it was and the button is clicked all the same, so the name
  // must equal the cell text exactly, inner blanks included.
  ReportWindow* drill(const QString& supplier) {
    auto* s = qobject_cast<ReportWindow*>(Forms::show("Gysghhzb"));
    for (int r = 0; r < s->rowCount(); ++r)
      if (s->cell(r, "供应商").toString() == supplier) s->grid()->setCurrentIndex(s->grid()->model()->index(r, 1));
    testing::click(s, "Command5");
    return testing::loadedReport("Gysghmxb");
  }

private slots:
  // Runs before each data row too, so no case sees tables or windows left by the one before.
  void init() {
    startForms();
    start(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  void summaryOfMay() {
    openMenuItem(*menuItem("Gysghhzb1"));
    auto* f = testing::loadedReport("Gysghhzb");
    QVERIFY(f);
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(testing::control<QLabel>(f, "Label15")->text(), "供应商销售汇总");
    auto* combo = testing::control<QComboBox>(f, "Combo1");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    // The blank entry stands for no restriction. 无货商 is offered although it has no purchases in
    // May.
    QCOMPARE(items, QStringList({"", "华丰", "O'Brien", "无货商"}));
    // 华丰 is 40 + 9 + 3 = 52 and O'Brien 5 + 0 = 5, from the lines checked below. The total is
    // stored as a numbered row of its own.
    QCOMPARE(summary(), QStringList({"1|华丰|52.00", "2|O'Brien|5.00", "3|总  　　计|57.00"}));
    QStringList built;
    // Drops the total row and the ID, leaving "华丰|52.00", the form the direct SQL is compared in.
    for (const QString& r : summary().mid(0, 2)) built << r.section('|', 1, 2);
    QCOMPARE(built, directPurchaseSums(dbs->business, "供应商"));
    // Receipts come before returns whatever the supplier. These IDs reappear in the drill-down.
    QCOMPARE(rows(dbs->work, "select ID, 供应商, 单号, 类型, 单位, 单价, 数量, 金额 from CS_temp order by ID"),
             QStringList({"1|华丰|SH-2024/05/02-0001|采购收货|箱 |20|2|40", "2|华丰|SH-2024/05/03-0001|采购收货|个|1.5|6|9",
                          "3|O'Brien|SH-2024/05/31-0001|采购收货|个|1|5|5", "4|华丰|TH-2024/05/01-0001|采购退货|个|1.5|2|3",
                          "5|O'Brien|TH-2024/05/04-0001|采购退货|件|2|-1|0"}));
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("供应商供货汇总表"));
    QVERIFY(driver->lastReportText.contains("57.00"));
  }

  void supplierAndPeriod_data() {
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    const QDate first(2024, 5, 1), last(2024, 5, 31);
    QTest::newRow("all") << "" << first << last << QStringList({"1|华丰|52.00", "2|O'Brien|5.00", "3|总  　　计|57.00"});
    QTest::newRow("a quote") << "O'Brien" << first << last << QStringList({"1|O'Brien|5.00", "2|总  　　计|5.00"});
    QTest::newRow("typed with trailing blanks") << "华丰  " << first << last << QStringList({"1|华丰|52.00", "2|总  　　计|52.00"});
    // Nothing found still gives a total row, with ID 0 and a bare 0.
    QTest::newRow("unknown") << "无货商" << first << last << QStringList({"0|总   　计|0"});
    // 43 is the receipt of 2 May, 40, plus the return of 1 May, 3: both end dates count.
    QTest::newRow("one day, both ends") << "" << QDate(2024, 5, 1) << QDate(2024, 5, 2)
                                        << QStringList({"1|华丰|43.00", "2|总  　　计|43.00"});
    QTest::newRow("start after end") << "" << last << first << QStringList({"0|总   　计|0"});
  }
  void supplierAndPeriod() {
    QFETCH(QString, supplier);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    auto* f = testing::report("Gysghhzb");
    // Set as typed text, since a value with trailing blanks is not among the entries.
    testing::control<QComboBox>(f, "Combo1")->setEditText(supplier);
    f->setPeriod(from, to);
    testing::click(f, "Command4");
    QCOMPARE(summary(), expected);
    QCOMPARE(f->rowCount(), int(expected.size()));
  }

  void drillDown() {
    ReportWindow* d = drill("华丰");
    QVERIFY(d);
    QCOMPARE(testing::control<QLabel>(d, "Label3")->text(), "华丰");
    // The heading gets -11 so that it sorts ahead of the lines. Lines keep their ID from CS_temp,
    // hence the gap at 3, and the total takes the last ID plus one.
    QCOMPARE(detail(), QStringList({"-11||供应商:华丰|||||", "1||SH-2024/05/02-0001|螺丝|箱 |20.00|2|40.00",
                                    "2||SH-2024/05/03-0001|螺丝|个|1.50|6|9.00", "4||TH-2024/05/01-0001|螺丝|个|1.50|2|3.00",
                                    "5||  合  计 |||||52.00"}));
    QStringList opened;
    // Records the request in place of opening a document window.
    d->setDocumentOpener([&opened](const QString& prefix, const QDate& date, const QString& number) {
      opened << prefix + '|' + date.toString("yyyy/MM/dd") + '|' + number;
      return nullptr;
    });
    // The heading, the return and the total: just the return has a document to open.
    for (int row : {0, 3, 4}) {
      d->grid()->setCurrentIndex(d->grid()->model()->index(row, 3));
      testing::click(d, "Command5");
    }
    QCOMPARE(opened, QStringList{"TH|2024/05/01|TH-2024/05/01-0001"});

    // The refresh rebuilds the summary first, with its supplier, even when it was closed.
    auto* s = testing::loadedReport("Gysghhzb");
    testing::control<QComboBox>(s, "Combo1")->setEditText("O'Brien");
    d->setPeriod(QDate(2024, 5, 2), QDate(2024, 5, 31));
    testing::click(d, "Command4");
    // The period travels from the drill-down to the summary, while the supplier box of the summary
    // keeps its own value.
    QCOMPARE(s->from(), QDate(2024, 5, 2));
    QCOMPARE(summary(), QStringList({"1|O'Brien|5.00", "2|总  　　计|5.00"}));
    // The drill-down still asks for 华丰, but the summary now holds O'Brien's lines alone.
    QCOMPARE(detail(), QStringList({"-9||无记录|||||"}));
    Forms::unload("Gysghhzb");
    testing::click(d, "Command4");
    QVERIFY(testing::loadedReport("Gysghhzb"));
    // The reloaded summary has no supplier restriction, so 华丰 is back: heading, two receipts and
    // total. Its return of 1 May lies before the period.
    QCOMPARE(detail().size(), 4);

    // The quoted name, and the total row: "无记录".
    Forms::unload("Gysghmxb");
    drill("O'Brien");
    // The period still starts on 2 May, so 华丰's return is missing and O'Brien's return moves up
    // from ID 5 to 4.
    QCOMPARE(detail(), QStringList({"-11||供应商:O'Brien|||||", "3||SH-2024/05/31-0001|垫片|个|1.00|5|5.00",
                                    "4||TH-2024/05/04-0001|无库存|件|2.00|-1|0.00", "5||  合  计 |||||5.00"}));
    Forms::unload("Gysghmxb");
    drill("总  　　计");
    QCOMPARE(detail(), QStringList({"-9||无记录|||||"}));
  }

  void detailBySupplier() {
    openMenuItem(*menuItem("Gysghmxb1"));
    // The menu entry Gysghmxb1 leads to Gysminxib, a different window from the drill-down
    // Gysghmxb.
    auto* f = testing::loadedReport("Gysminxib");
    QVERIFY(f);
    QCOMPARE(status::text(), "完成");
    // Here IDs run on without gaps: heading, lines, subtotal and an empty row per supplier, then
    // 52 + 5 = 57.
    QCOMPARE(detail(), QStringList({"1|华丰|供应商:华丰|||||", "2|华丰|SH-2024/05/02-0001|螺丝|箱 |20.00|2|40.00",
                                    "3|华丰|SH-2024/05/03-0001|螺丝|个|1.50|6|9.00", "4|华丰|TH-2024/05/01-0001|螺丝|个|1.50|2|3.00",
                                    "5||  小　　　计|||||52.00", "6|||||||", "7|O'Brien|供应商:O'Brien|||||",
                                    "8|O'Brien|SH-2024/05/31-0001|垫片|个|1.00|5|5.00",
                                    "9|O'Brien|TH-2024/05/04-0001|无库存|件|2.00|-1|0.00", "10||  小　　　计|||||5.00", "11|||||||",
                                    "12||  总　　　计|||||57.00"}));
    // Row 8 counts from zero, so this is ID 9, O'Brien's return. Its -1 is shown without the sign,
    // in red.
    QCOMPARE(f->grid()->model()->index(8, 7).data().toString(), "1");
    QCOMPARE(f->grid()->model()->index(8, 7).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("采购明细表"));
    QVERIFY(driver->lastReportText.contains("供应商:O'Brien"));
    // The period is printed once, not once per supplier.
    QCOMPARE(driver->lastReportText.count(QString::fromUtf8(kMay)), 1);
    testing::click(f, "Command2");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("G12").value.toDouble(), -1.0);   // O'Brien's return: signed numbers
    QVERIFY(cells.value("G12").number);

    f->setPeriod(QDate(2024, 5, 31), QDate(2024, 5, 1));
    testing::click(f, "Command4");
    // Reversed dates are no error: the report is built with a single zero total.
    QCOMPARE(detail(), QStringList({"0||  合　计　|||||0"}));
  }

};

QTEST_MAIN(SupplierPurchaseTest)

}  // namespace supplier_purchase_test

#include "SupplierPurchaseTest.moc"
