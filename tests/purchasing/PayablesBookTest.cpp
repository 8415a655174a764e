// LORVAN_DB_TEST
// The payables book: each supplier's balances against the postings, the total row, the screen
// against the print and the export, the drill-down to the detail, and a build that fails.
#include <QtTest>

#include <QDir>
#include <QTableView>

#include "core/Ledger.h"
#include "core/StatusPanel.h"
#include "shell/MenuTable.h"
#include "platform/Clock.h"
#include "purchasing/LedgerFixture.h"
#include "purchasing/Payables.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"

using namespace ledgerfixture;

class PayablesBookTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  QStringList book() {
    return rows(dbs->work, "select 供应商, 期初结存, 本期增加应付款, 本期承付应付款, 期末应付款, ID, 原期初结存 from YfzbT order by ID");
  }

private slots:
  void init() {
    startForms();
    start(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  // Opened from its menu item, the book covers the first of the month to today: May 2024.
  void sumsOfTheLedger() {
    openMenuItem(*menuItem("yfzb"));
    QVERIFY(Forms::find("YFzanbo"));
    QCOMPARE(status::text(), "完成");
    QCOMPARE(book(), QStringList({"华丰五金|600|300|200|700|1|100",   // April before the period, June left out
                                  "大成钢材|0|0|80|-80|2|0",          // "abc" counts 0
                                  "O'Brien|-20|-30|0|-50|3|-20",
                                  "东方|30|0|0|30|4|30",              // "30元" counts 30
                                  "无名商|0|40|0|40|5|0",             // no supplier row: a row of its own
                                  " 合\u3000计 |610|310|280|640|6|"}));
  }

  void periods_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("huafeng");
    QTest::newRow("ends inclusive") << QDate(2024, 5, 1) << QDate(2024, 5, 1) << "600|300|0|900|1|100";
    QTest::newRow("before any posting") << QDate(2024, 1, 1) << QDate(2024, 3, 31) << "100|0|0|100|1|100";
    QTest::newRow("from after to") << QDate(2024, 6, 1) << QDate(2024, 5, 1) << "900|0|0|900|1|100";
    QTest::newRow("the whole year") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << "100|1799|200|1699|1|100";
  }
  void periods() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, huafeng);
    auto* f = testing::report("YFzanbo");
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(from);
    testing::control<QDateEdit>(f, "DTPicker2")->setDate(to);
    testing::click(f, "Command4");
    QCOMPARE(book().first(), "华丰五金|" + huafeng);
  }

  // Negative amounts show unsigned in red; the model, the print and the export keep the sign.
  void negativesOnScreenInPrintAndExport() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("YFzanbo"));
    QAbstractItemModel* m = f->grid()->model();
    const QModelIndex closing = m->index(1, 4);   // 大成钢材 期末应付款 -80
    QCOMPARE(m->data(closing, Qt::DisplayRole).toString(), "80.00");
    QCOMPARE(m->data(closing, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(m->data(closing, Qt::EditRole).toDouble(), -80.0);
    QVERIFY(!m->data(m->index(0, 4), Qt::ForegroundRole).isValid());
    QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "　　 本期增加应付款");

    testing::click(f, "Command2");
    QVERIFY(driver->lastReportText.contains("-80.00"));
    QVERIFY(driver->lastReportText.contains("应付款帐薄"));

    testing::click(f, "Command5");
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    QCOMPARE(cells.value("D1").value, "应付款帐薄");
    // Row 3 heads the columns; 大成钢材 is the second data row.
    QCOMPARE(cells.value("A5").value, "大成钢材");
    QCOMPARE(cells.value("E5").value.toDouble(), -80.0);
    QVERIFY(cells.value("E5").number);
  }

  // A click anywhere in a row chooses its supplier; the detail opens with it, the opening
  // balance and the period; asked again while open it only comes to the front.
  void drillDown() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("YFzanbo"));
    const QModelIndex amountCell = f->grid()->model()->index(0, 3);
    QTest::mouseClick(f->grid()->viewport(), Qt::LeftButton, {}, f->grid()->visualRect(amountCell).center());
    QCOMPARE(f->chosenKey(), "华丰五金");
    testing::click(f, "Command1");
    auto* detail = testing::loadedReport("YFliusui");
    QVERIFY(detail);
    QCOMPARE(detail->key("供应商"), "华丰五金");
    QCOMPARE(testing::control<QDateEdit>(detail, "DTPicker1")->date(), QDate(2024, 5, 1));
    QCOMPARE(rows(dbs->work, "select 期末结存金额 from yfkmx_temp where ID = 0"), QStringList{"600"});

    f->MSHFlexGrid1_Click(1);
    testing::click(f, "Command1");
    QCOMPARE(testing::loadedReport("YFliusui")->key("供应商"), "华丰五金");
  }

  // The recorded opening balance rides along in every row for the detail, out of sight, also once
  // the window has fitted its columns.
  void keptOpeningBalanceIsOutOfSight() {
    auto* f = qobject_cast<ReportWindow*>(Forms::show("YFzanbo"));
    QCoreApplication::processEvents();
    const int kept = 6;
    QCOMPARE(f->grid()->model()->headerData(kept, Qt::Horizontal).toString(), "原期初结存");
    QVERIFY(!f->grid()->isColumnHidden(kept));
    QVERIFY2(f->grid()->columnWidth(kept) <= 1, qPrintable(QString::number(f->grid()->columnWidth(kept))));
  }

  void noDrillDownFromTheTotalRow() {
    auto* f = testing::report("YFzanbo");
    f->MSHFlexGrid1_Click(5);
    testing::click(f, "Command1");
    QVERIFY(!Forms::find("YFliusui"));
  }

  void emptyMasterAndLedgerGiveAnEmptyBook() {
    dbs->business.execute("delete from gonyin");
    dbs->business.execute("delete from YFKminxi");
    auto* f = testing::report("YFzanbo");
    QCOMPARE(book(), QStringList());
    QCOMPARE(f->grid()->model()->rowCount(), 0);
  }

  // A build that stops part-way leaves the work table and the grid as they were.
  void failedBuildKeepsTheLastBook() {
    auto* f = testing::report("YFzanbo");
    const QStringList before = book();
    dbs->business.execute("update YFKminxi set 应付金额 = 1000 where ID = 2");
    db::Connection::failMatching(QRegularExpression("^insert into YfzbT"));
    testing::click(f, "Command4");
    db::Connection::disarmFaults();
    QVERIFY(db::Connection::faultFired());
    QVERIFY(driver->lastText().startsWith("汇总失败：模拟故障"));
    QCOMPARE(book(), before);
    QCOMPARE(f->grid()->model()->rowCount(), 6);
    QCOMPARE(f->grid()->model()->data(f->grid()->model()->index(0, 4)).toString(), "700.00");
  }

  void leadingNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1234.5" << 1234.5;
    QTest::newRow("blanks and sign") << "  -12.25 " << -12.25;
    QTest::newRow("unit after it") << "30元" << 30.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("fraction only") << ".5" << 0.5;
  }
  void leadingNumbers() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ledger::leadingNumber(text), value);
  }

  // Set LORVAN_SCREENSHOTS to a folder for a picture of the book as a clerk sees it.
  void picture() {
    const QString folder = qEnvironmentVariable("LORVAN_SCREENSHOTS");
    if (folder.isEmpty()) QSKIP("pictures only on request");
    openMenuItem(*menuItem("yfzb"));
    QWidget* book = Forms::find("YFzanbo");
    QVERIFY(book);
    QCoreApplication::processEvents();
    QDir().mkpath(folder);
    QWidget* frame = book->parentWidget() && book->parentWidget()->inherits("QMdiSubWindow") ? book->parentWidget() : book;
    QVERIFY(frame->grab().save(QDir(folder).filePath("payables-book.png")));
  }
};

QTEST_MAIN(PayablesBookTest)
#include "PayablesBookTest.moc"
