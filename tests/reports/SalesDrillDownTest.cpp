// LORVAN_DB_TEST
// The customer and salesperson drill-downs of the summaries: one key's lines under a heading with
// their total against xs_temp, the refresh that rebuilds the summary first in one transaction,
// an open drill-down only coming forward, the documents of the lines, and the signs on screen,
// paper and in the export.
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "core/StatusPanel.h"
#include "reports/SalesFixture.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/report/PeriodShortcutPanel.h"

namespace sales_drill_down_test {

using namespace salesfixture;

class SalesDrillDownTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;
  QStringList openedDocuments;

  QStringList detail() { return rows(dbs->work, "select ID, 客户, 仓库, 单号, 类型, 单价, 数量, 金额 from xs_tempa order by ID"); }

  // The summary shown, on the row of `key`, and its drill-down opened by "明细帐".
  ReportWindow* drill(const char* summary, const QString& key) {
    auto* s = qobject_cast<ReportWindow*>(Forms::show(summary));
    for (int r = 0; r < s->rowCount(); ++r)
      if (s->cell(r, s->definition().drills.first().keys.first()).toString() == key)
        s->grid()->setCurrentIndex(s->grid()->model()->index(r, 1));
    testing::click(s, "Command5");
    auto* d = testing::loadedReport(s->definition().drills.first().report);
    if (d)
      d->setDocumentOpener([this](const QString& prefix, const QDate& date, const QString& number) {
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

  void customerLines() {
    ReportWindow* d = drill("Khxshzb", "宏达");
    QVERIFY(d);
    QCOMPARE(testing::control<QLabel>(d, "Label3")->text(), "宏达");
    QCOMPARE(d->from(), QDate(2024, 5, 1));
    QCOMPARE(status::text(), "完成");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(detail(), QStringList({"-11|||客户:宏达||||",
                                    "1|||KD-2024/05/02-0001|销售开单|2.00|10|20.00",
                                    "2|||KD-2024/05/03-0001|销售开单|0.33|1|0.33",
                                    "5|||XT-2024/05/04-0001|销售退货|2.00|-2|-4.00",
                                    "6|||  合  计 ||||16.33"}));
    // The same lines straight from xs_temp.
    QCOMPARE(rows(dbs->work, "select ID from xs_temp where 客户 = '宏达' order by ID"), QStringList({"1", "2", "5"}));
    QCOMPARE(d->currentRow(), 4);   // the last row

    // Quantity and amount unsigned and red on screen, signed in the model; the price keeps its sign.
    QAbstractItemModel* m = d->grid()->model();
    QCOMPARE(m->index(3, 8).data().toString(), "2");
    QCOMPARE(m->index(3, 9).data().toString(), "4.00");
    QCOMPARE(m->index(3, 9).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(m->index(3, 9).data(Qt::EditRole).toDouble(), -4.0);
    QVERIFY(!m->index(1, 9).data(Qt::ForegroundRole).isValid());
    QVERIFY(d->grid()->horizontalHeader()->isSectionHidden(0));
    QVERIFY(d->grid()->horizontalHeader()->isSectionHidden(10));

    testing::click(d, "Command1");
    QVERIFY(driver->lastReportText.contains("销售明细表"));
    QVERIFY(driver->lastReportText.contains("-4.00"));
    testing::click(d, "Command2");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, "客户销售明细表");
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QCOMPARE(cells.value("B4").value, "客户:宏达");
    QCOMPARE(cells.value("H7").value.toDouble(), -4.0);   // signed, as a number
    QVERIFY(cells.value("H7").number);
  }

  void salespersonLinesAndNoData() {
    ReportWindow* d = drill("CKxshzbb", "张三 ");
    QVERIFY(d);
    QCOMPARE(d->definition().columns.at(4).heading, "类型 ");
    // By salesperson descending: 李四, "张三 ", 张三, "". The line rows carry the salesperson, as typed.
    QCOMPARE(detail(), QStringList({"-11|||业务员:张三 ||||", "5||张三 |XT-2024/05/08-0001|销售退货|0.00|-3|-300.00",
                                    "6|||  合  计 ||||-300.00"}));
    Forms::unload("Ckxsmxbb");
    // The summary's total row names no one: the single row "无记录".
    auto* s = testing::loadedReport("CKxshzbb");
    s->grid()->setCurrentIndex(s->grid()->model()->index(s->rowCount() - 1, 1));
    testing::click(s, "Command5");
    QCOMPARE(detail(), QStringList({"-9|||无记录||||"}));
  }

  void anOpenDrillDownOnlyComesForward() {
    ReportWindow* d = drill("Khxshzb", "宏达");
    const QStringList before = detail();
    ReportWindow* again = drill("Khxshzb", "O'Neil");
    QCOMPARE(again, d);
    QCOMPARE(testing::control<QLabel>(d, "Label3")->text(), "宏达");
    QCOMPARE(detail(), before);
  }

  // The refresh writes its period into the summary and rebuilds both; the summary's own filter
  // holds. A shortcut does the same.
  void refreshRebuildsTheSummary() {
    ReportWindow* d = drill("Khxshzb", "宏达");
    auto* s = testing::loadedReport("Khxshzb");
    d->setPeriod(QDate(2024, 5, 3), QDate(2024, 5, 31));
    testing::click(d, "Command4");
    QCOMPARE(s->from(), QDate(2024, 5, 3));
    QCOMPARE(detail(), QStringList({"-11|||客户:宏达||||", "1|||KD-2024/05/03-0001|销售开单|0.33|1|0.33",
                                    "4|||XT-2024/05/04-0001|销售退货|2.00|-2|-4.00", "5|||  合  计 ||||-3.67"}));
    QCOMPARE(rows(dbs->work, "select 客户, 金额 from Akhhz where ID = 2"), QStringList{"宏达|-3.67"});
    QCOMPARE(s->grid()->model()->headerData(1, Qt::Horizontal).toString(), "　　　　客户");

    testing::control<QComboBox>(s, "Combo1")->setEditText("O'Neil");
    testing::click(d, "Command4");
    QCOMPARE(detail(), QStringList({"-9|||无记录||||"}));

    testing::control<QComboBox>(s, "Combo1")->setEditText("");
    d->periodPanel()->choose(PeriodShortcutPanel::LastMonth);   // 上月份: April
    QCOMPARE(s->to(), QDate(2024, 4, 30));
    QCOMPARE(rows(dbs->work, "select count(*) from xs_tempa"), QStringList{"1"});
  }

  // A summary closed meanwhile is loaded again for the refresh.
  void refreshReloadsAClosedSummary() {
    ReportWindow* d = drill("Khxshzb", "宏达");
    Forms::unload("Khxshzb");
    testing::click(d, "Command4");
    QVERIFY(testing::loadedReport("Khxshzb"));
    QCOMPARE(detail().size(), 5);
    QVERIFY(driver->messages.isEmpty());
  }

  void documents_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opened");
    QTest::newRow("header") << 0 << "";
    QTest::newRow("invoice") << 1 << "KD|2024/05/02|KD-2024/05/02-0001";
    QTest::newRow("return") << 3 << "XT|2024/05/04|XT-2024/05/04-0001";
    QTest::newRow("total") << 4 << "";
  }
  void documents() {
    QFETCH(int, row);
    QFETCH(QString, opened);
    ReportWindow* d = drill("Khxshzb", "宏达");
    d->grid()->setCurrentIndex(d->grid()->model()->index(row, 3));
    testing::click(d, "Command5");
    QCOMPARE(openedDocuments.join(','), opened);
  }

  void cashSaleDocumentByDoubleClick() {
    ReportWindow* d = drill("CKxshzbb", "");
    QVERIFY(!d);   // the empty salesperson row names no one to drill into
    d = drill("Khxshzb", "O'Neil");
    const QModelIndex cash = d->grid()->model()->index(3, 3);
    d->grid()->setCurrentIndex(cash);
    emit d->grid()->doubleClicked(cash);
    QCOMPARE(openedDocuments, QStringList{"XK|2024/05/05|XK-2024/05/05-0001"});
  }

  void failedRefreshLeavesEveryTable_data() {
    QTest::addColumn<QString>("statement");
    QTest::newRow("the summary's lines") << "^insert into xs_temp";
    QTest::newRow("the summary") << "^insert into Akhhz";
    QTest::newRow("its own rows") << "^insert into xs_tempa";
  }
  void failedRefreshLeavesEveryTable() {
    QFETCH(QString, statement);
    ReportWindow* d = drill("Khxshzb", "宏达");
    const QStringList tables[] = {rows(dbs->work, "select * from xs_temp order by ID"), rows(dbs->work, "select * from Akhhz order by ID"),
                                  detail()};
    d->setPeriod(QDate(2024, 5, 3), QDate(2024, 5, 31));
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(d, "Command4");
    QVERIFY(faultShown("数据汇总失败："));
    QCOMPARE(rows(dbs->work, "select * from xs_temp order by ID"), tables[0]);
    QCOMPARE(rows(dbs->work, "select * from Akhhz order by ID"), tables[1]);
    QCOMPARE(detail(), tables[2]);
    QCOMPARE(d->rowCount(), 5);
  }
};

QTEST_MAIN(SalesDrillDownTest)

}  // namespace sales_drill_down_test

#include "SalesDrillDownTest.moc"
