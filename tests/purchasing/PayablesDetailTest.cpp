// LORVAN_DB_TEST
// The supplier payables detail: running balances stored for that supplier only, the opening row,
// the period's ends, the document button, postings saved while it is open, and a build that
// fails part-way.
#include <QtTest>

#include <QDateEdit>
#include <QLabel>
#include <QTableView>

#include "platform/Clock.h"
#include "purchasing/LedgerFixture.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

using namespace ledgerfixture;

class PayablesDetailTest : public testing::FormTest {
  Q_OBJECT
  QStringList opened;   // documents the document button asked for

  ReportWindow* open(const QString& supplier, double opening, const QDate& from, const QDate& to) {
    auto* f = testing::report("YFliusui");
    f->setDocumentOpener([this](const QString& prefix, const QDate& date, const QString& number) {
      opened << prefix + "|" + date.toString("yyyy/MM/dd") + "|" + number;
      return nullptr;
    });
    f->showFor({{"供应商", supplier}, {"原期初结存", opening}}, from, to);
    return f;
  }
  QStringList detail() {
    return rows(dbs->work, "select 供应商, 记帐日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额, 期末结存金额, ID, tim1, tim2 "
                           "from yfkmx_temp order by ID");
  }
  QStringList balances() { return rows(dbs->business, "select ID, 期末结存金额 from YFKminxi order by ID"); }

private slots:
  void init() {
    startForms();
    start(dbs->business);
    opened.clear();
  }

  void ledgerOfThePeriod() {
    auto* f = open(" 华丰五金 ", 100, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Every posting of the supplier gets its balance, whatever its date; the others keep theirs.
    QCOMPARE(balances(), QStringList({"1|600", "2|900", "3|700", "4|1699", "5|7", "6|7", "7|7"}));
    QCOMPARE(detail(),
             QStringList({"华丰五金||期初结存|||||600|0|2024/05/01|2024/05/31",
                          "华丰五金|2024/05/01|采购收货|SH-2024/05/01-0001||300.00||900.00|2|2024/05/01|2024/05/31",
                          "华丰五金|2024/05/31|采购付款|FK-2024/05/31-0001|||200.00|700.00|3|2024/05/01|2024/05/31"}));
    QCOMPARE(testing::control<QLabel>(f, "Label2")->text(), "供应商: 华丰五金 ");
    QCOMPARE(f->grid()->model()->rowCount(), 3);

    // The print groups by supplier and period and sums the three amounts.
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("供应商:华丰五金"));
    QVERIFY(driver->lastReportText.contains("合计:"));
    QVERIFY(driver->lastReportText.contains("300.00"));
    QVERIFY(driver->lastReportText.contains("900.00"));
  }

  // A negative opening shows unsigned and red; the table keeps it signed.
  void negativeBalances() {
    auto* f = open("大成钢材", 0, QDate(2024, 5, 1), QDate(2024, 5, 31));
    QCOMPARE(detail().last(), "大成钢材|2024/05/10|采购付款|FK-2024/05/10-0001|80.00|||-80.00|5|2024/05/01|2024/05/31");
    QAbstractItemModel* m = f->grid()->model();
    QCOMPARE(m->data(m->index(1, 7)).toString(), "80.00");
    QCOMPARE(m->data(m->index(1, 7), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(m->data(m->index(1, 7), Qt::EditRole).toDouble(), -80.0);
  }

  void emptyPeriodHasNoOpeningRow() {
    auto* f = open("华丰五金", 100, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QCOMPARE(detail(), QStringList());
    QCOMPARE(f->grid()->model()->rowCount(), 0);
    QCOMPARE(balances().first(), "1|600");
  }

  void documentButton() {
    auto* f = open("华丰五金", 100, QDate(2024, 5, 1), QDate(2024, 5, 31));
    testing::click(f, "Command5");   // after a rebuild: the last row
    f->grid()->setCurrentIndex(f->grid()->model()->index(0, 2));
    testing::click(f, "Command5");   // the opening row: nothing
    f->grid()->setCurrentIndex(f->grid()->model()->index(1, 5));
    testing::click(f, "Command5");
    QCOMPARE(opened, QStringList({"FK|2024/05/31|FK-2024/05/31-0001", "SH|2024/05/01|SH-2024/05/01-0001"}));
  }

  // Postings saved while the detail is open get their balances at the next rebuild.
  void postingsSavedWhileOpen() {
    auto* f = open("华丰五金", 100, QDate(2024, 5, 1), QDate(2024, 5, 31));
    addPosting(dbs->business, {"华丰五金", "2024/05/20", "采购收货", "SH-2024/05/20-0001", 0, 50, 0});
    testing::click(f, "Command4");
    QCOMPARE(detail().last(), "华丰五金|2024/05/20|采购收货|SH-2024/05/20-0001||50.00||1749.00|8|2024/05/01|2024/05/31");
  }

  // Asked again while open (a shortcut here): the supplier stays; the period follows the panel.
  void shortcutRebuildsForTheSameSupplier() {
    auto* f = open("华丰五金", 100, QDate(2024, 5, 1), QDate(2024, 5, 31));
    QTest::mouseClick(testing::control<QWidget>(f, "Label14"), Qt::LeftButton);   // 上 年 份
    QCOMPARE(f->from(), QDate(2023, 1, 1));
    QCOMPARE(detail(), QStringList());
    QTest::mouseClick(testing::control<QWidget>(f, "Label8"), Qt::LeftButton);    // 本 年 份
    QCOMPARE(detail().size(), 4);
    QCOMPARE(detail().at(1).section('|', 7, 7), "600.00");
  }

  // A build failing part-way leaves the stored balances and the work table as they were.
  void failedBuildChangesNothing() {
    open("大成钢材", 0, QDate(2024, 5, 1), QDate(2024, 5, 31));
    const QStringList table = detail();
    Forms::unload("YFliusui");
    // The detail is written after the balances: both are undone.
    db::Connection::failMatching(QRegularExpression("^insert into yfkmx_temp"));
    open("华丰五金", 100, QDate(2024, 5, 1), QDate(2024, 5, 31));
    db::Connection::disarmFaults();
    QVERIFY(db::Connection::faultFired());
    QVERIFY(driver->lastText().startsWith("汇总失败：模拟故障"));
    QCOMPARE(balances(), QStringList({"1|7", "2|7", "3|7", "4|7", "5|-80", "6|7", "7|7"}));
    QCOMPARE(detail(), table);
  }
};

QTEST_MAIN(PayablesDetailTest)
#include "PayablesDetailTest.moc"
