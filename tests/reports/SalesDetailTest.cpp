// LORVAN_DB_TEST
// The customer and salesperson details opened from the menu: every line of the period grouped by
// key with headings, subtotals, blank rows and the total, against direct SQL; the salesperson
// filter; the forms (status, buttons, colours, widths, hidden columns, reopening); documents,
// print and export; and a build that fails at any statement.
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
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

namespace sales_detail_test {

using namespace salesfixture;

// Drives the customer detail (Khxsminxi) and the salesperson detail (Ckminxibb) through their
// windows and compares the work tables, grid, printout and exported file with expected rows.
// Before each test init fixes the day and inserts the sales lines. Opening a report then builds
// May at once, and a click on Command4 rebuilds it with the period and filter entered by then. A
// build writes the sale lines to xs_temp and the grouped rows to xs_tempa, which detail() reads
// back. The failure tests rely on that first build: its rows are what a failed second one must
// leave.
class SalesDetailTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  // The grouped rows, cells joined by '|'. The order by ID matters, since the tests compare the
  // list position by position.
  QStringList detail() { return rows(dbs->work, "select ID, 客户, 仓库, 单号, 数量, 金额 from xs_tempa order by ID"); }
  // Sorts by x position and returns the captions, so the result is the order on screen, whatever
  // the order of creation. x() counts from the parent widget, so the buttons must share one
  // parent. Command4, the refresh, is left out.
  QStringList buttonOrder(QWidget* f) {
    QList<QPushButton*> buttons = f->findChildren<QPushButton*>();
    buttons.removeIf([](QPushButton* b) { return !b->objectName().startsWith("Command") || b->objectName() == "Command4"; });
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList out;
    for (QPushButton* b : buttons) out << b->text();
    return out;
  }

private slots:
  void init() {
    startForms();
    // Has to run before a report opens: opening builds the month of the day fixed here, 31 May
    // 2024, from the lines inserted here.
    start(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  // Seventeen rows come from 7 sale lines, a heading, subtotal and blank row for each of 3
  // customers, and the total. The line of 30 April stays out. The last group has no successor, so
  // rows 15 and 16 keep O'Neil as their customer.
  void customerDetailOfMay() {
    openMenuItem(*menuItem("khxsmxb1"));
    auto* f = testing::loadedReport("Khxsminxi");
    QVERIFY(f);
    QCOMPARE(status::text(), "完成");
    QCOMPARE(f->from(), QDate(2024, 5, 1));
    QCOMPARE(f->to(), QDate(2024, 5, 31));
    // Groups by customer descending, each heading, its lines in ID order, subtotal and blank row
    // carrying the customer of the group that begins; the total last.
    QCOMPARE(detail(), QStringList({"1|退货客||客户:退货客||", "2|退货客||XT-2024/05/08-0001|-3|-300.00",
                                    "3|宏达||  小　　　计||-300.00", "4|宏达||||",
                                    "5|宏达||客户:宏达||", "6|宏达||KD-2024/05/02-0001|10|20.00",
                                    "7|宏达||KD-2024/05/03-0001|1|0.33", "8|宏达||XT-2024/05/04-0001|-2|-4.00",
                                    "9|O'Neil||  小　　　计||16.33", "10|O'Neil||||",
                                    "11|O'Neil||客户:O'Neil||", "12|O'Neil||KD-2024/05/03-0002|1000|12,345.60",
                                    "13|O'Neil||XT-2024/05/06-0001|2|3.00", "14|O'Neil||XK-2024/05/05-0001|1|2.50",
                                    "15|O'Neil||  小　　　计||12,351.10", "16|O'Neil||||",
                                    "17|||  合　　　计||12,067.43"}));
    // Subtotals and the total against the sources.
    QStringList direct = directSums(dbs->business, "客户");
    QStringList built;
    const QStringList subtotals = rows(dbs->work, "select 金额 from xs_tempa where 单号 = '  小　　　计' order by ID");
    // A subtotal row names the next group's customer (row 3 holds 宏达 beside the -300.00 of 退货客),
    // so the keys are listed here in group order instead of being read from the table.
    const QStringList keys = {"退货客", "宏达", "O'Neil"};
    // The table holds amounts with thousands separators; 12,351.10 becomes 12351.10, the form
    // directSums returns.
    for (int i = 0; i < subtotals.size(); ++i) built << keys.at(i) + '|' + QString(subtotals.at(i)).remove(',');
    QCOMPARE(built, direct);
    QCOMPARE(rows(dbs->work, "select count(distinct tim1) from xs_tempa"), QStringList{"1"});
    // The customer detail leaves 仓库 blank in xs_temp, whereas the customer summary stores 一号库 in
    // the same table.
    QCOMPARE(rows(dbs->work, "select count(*) from xs_temp where 仓库 <> ''"), QStringList{"0"});
  }

  // Twenty rows for 全部: 7 lines, 4 groups of heading, subtotal and blank row, and the total. "张三 "
  // with its trailing blank is a group apart from 张三, and the lines without a salesperson form the
  // last group, here under the bare heading "业务员:".
  void salespersonDetail_data() {
    QTest::addColumn<QString>("salesman");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("全部 typed with blanks")
        << " 全部  "
        << QStringList({"1||李四|业务员:李四||", "2||李四|KD-2024/05/03-0001|1|0.33", "3||李四|XT-2024/05/06-0001|2|3.00",
                        "4||张三 |  小　　　计||3.33", "5||张三 |||", "6||张三 |业务员:张三 ||",
                        "7||张三 |XT-2024/05/08-0001|-3|-300.00", "8||张三|  小　　　计||-300.00", "9||张三|||",
                        "10||张三|业务员:张三||", "11||张三|KD-2024/05/02-0001|10|20.00",
                        "12||张三|KD-2024/05/03-0002|1000|12,345.60", "13||张三|XT-2024/05/04-0001|-2|-4.00",
                        "14|||  小　　　计||12,361.60", "15|||||", "16|||业务员:||", "17|||XK-2024/05/05-0001|1|2.50",
                        "18|||  小　　　计||2.50", "19|||||", "20|||  合　　　计||12,067.43"});
    // Only lines without a salesperson: one group without a heading.
    QTest::newRow("the empty item") << "" << QStringList({"1|||XK-2024/05/05-0001|1|2.50", "2|||  小　　　计||2.50", "3|||||",
                                                          "4|||  合　　　计||2.50"});
    // 0.33 + 3.00 gives 3.33 as both subtotal and total. With no group following, the subtotal and
    // blank row keep 李四.
    QTest::newRow("one name")
        << "李四" << QStringList({"1||李四|业务员:李四||", "2||李四|KD-2024/05/03-0001|1|0.33", "3||李四|XT-2024/05/06-0001|2|3.00",
                                  "4||李四|  小　　　计||3.33", "5||李四|||", "6|||  合　　　计||3.33"});
    // Without a matching line the table gets a single total row, with ID -9 and a plain 0 instead
    // of 0.00.
    QTest::newRow("nobody") << "O'Hara" << QStringList({"-9|||  合　　　计||0"});
  }
  // Opening has already built the rows of 全部, so the text is entered first and the click on
  // Command4 rebuilds with it. setEditText also takes a name that need not be among the items,
  // such as O'Hara.
  void salespersonDetail() {
    QFETCH(QString, salesman);
    QFETCH(QStringList, expected);
    openMenuItem(*menuItem("Ckxsmxb1"));
    auto* f = testing::loadedReport("Ckminxibb");
    QVERIFY(f);
    auto* combo = testing::control<QComboBox>(f, "Combo1");
    QCOMPARE(combo->currentText(), "全部");
    QCOMPARE(combo->count(), 4);
    combo->setEditText(salesman);
    testing::click(f, "Command4");
    QVERIFY(driver->messages.isEmpty());
    QCOMPARE(status::text(), "完成");
    QCOMPARE(detail(), expected);
  }

  void emptyPeriodRows() {
    auto* c = testing::report("Khxsminxi");
    c->setPeriod(QDate(2024, 6, 1), QDate(2024, 6, 30));
    testing::click(c, "Command4");
    QCOMPARE(detail(), QStringList({"-9|||  总　　　计||0"}));
    QCOMPARE(rows(dbs->work, "select count(*) from xs_temp"), QStringList{"0"});
  }

  void theForms() {
    auto* c = qobject_cast<ReportWindow*>(Forms::show("Khxsminxi"));
    auto* s = qobject_cast<ReportWindow*>(Forms::show("Ckminxibb"));
    QCOMPARE(buttonOrder(c), QStringList({"打印", "导出Excel", "单据", "关闭"}));
    QCOMPARE(buttonOrder(s), QStringList({"打印", "单据", "导出Excel", "关闭"}));
    QVERIFY(c->grid()->styleSheet().contains("selection-background-color: #00c0c0"));
    QVERIFY(s->grid()->styleSheet().contains("selection-background-color: #ffffff"));
    QVERIFY(s->grid()->styleSheet().contains("selection-color: #0000ff"));

    // Widths: 日期 at 1000, the others W ÷ 7600 of the outer width, narrowed in proportion where
    // they would pass the grid's edge, none below its heading or text; 客户, 仓库, ID and tim1
    // hidden, after every refresh.
    c->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    QHeaderView* h = c->grid()->horizontalHeader();
    // resize() sets the size without the window frame, while the column widths follow the outer
    // width, so the frame is subtracted below.
    const int frame = c->frameGeometry().width() - c->width();
    // At 15 twips a pixel these outer widths give W = 11400 and 31350, factors of 1.5 and 4.125
    // over 7600. The ratio check below is cross-multiplied to stay in integers; its margin of 2 *
    // 2250 equals two pixels of rounding in column 3.
    for (const int outer : {760, 2090}) {
      c->resize(outer - frame, 400);
      testing::click(c, "Command4");
      QVERIFY(h->isSectionHidden(0) && h->isSectionHidden(2) && h->isSectionHidden(10) && h->isSectionHidden(11));
      QVERIFY2(h->length() <= c->grid()->viewport()->width(), qPrintable(QString::number(h->length())));
      QVERIFY(h->sectionSize(1) >= px(1000));
      // 品名规格 : 单号 as 2250 : 2100 where neither is held by its text.
      QVERIFY(std::abs(h->sectionSize(5) * 2100 - h->sectionSize(3) * 2250) <= 2 * 2250);
      QVERIFY(h->sectionSize(6) >= h->sectionSizeHint(6));
    }
    QCOMPARE(c->grid()->model()->headerData(3, Qt::Horizontal).toString(), "单号");

    // The menu while open only brings it forward; reopening builds the current month again.
    c->setPeriod(QDate(2024, 6, 1), QDate(2024, 6, 30));
    // June has no sales, which leaves one row. The menu call that follows must keep it at one; a
    // rebuild for May would bring back 17.
    testing::click(c, "Command4");
    openMenuItem(*menuItem("khxsmxb1"));
    QCOMPARE(testing::loadedReport("Khxsminxi"), c);
    QCOMPARE(c->rowCount(), 1);
    Forms::unload("Khxsminxi");
    openMenuItem(*menuItem("khxsmxb1"));
    QCOMPARE(testing::loadedReport("Khxsminxi")->rowCount(), 17);
  }

  // The row is the grid index, one less than the ID: row 13 is ID 14, the cash sale
  // XK-2024/05/05-0001.
  void documents_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opened");
    QTest::newRow("header") << 0 << "";
    QTest::newRow("return") << 1 << "XT|2024/05/08|XT-2024/05/08-0001";
    QTest::newRow("subtotal") << 2 << "";
    QTest::newRow("blank") << 3 << "";
    QTest::newRow("invoice") << 5 << "KD|2024/05/02|KD-2024/05/02-0001";
    QTest::newRow("cash sale") << 13 << "XK|2024/05/05|XK-2024/05/05-0001";
    QTest::newRow("total") << 16 << "";
  }
  void documents() {
    QFETCH(int, row);
    QFETCH(QString, opened);
    auto* f = testing::report("Khxsminxi");
    QStringList calls;
    // Records the call in place of opening a document. Heading, subtotal, blank and total rows
    // must leave the list empty, and a document opened twice would show as two entries joined by a
    // comma.
    f->setDocumentOpener([&calls](const QString& prefix, const QDate& date, const QString& number) {
      calls << prefix + '|' + date.toString("yyyy/MM/dd") + '|' + number;
      return nullptr;
    });
    f->grid()->setCurrentIndex(f->grid()->model()->index(row, 3));
    testing::click(f, "Command5");
    QCOMPARE(calls.join(','), opened);
  }

  void printAndExport() {
    auto* f = testing::report("Ckminxibb");
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("销售明细表"));
    QVERIFY(driver->lastReportText.contains("-300.00"));
    QVERIFY(driver->lastReportText.contains("业务员:张三"));
    testing::click(f, "Command2");
    // The title is in row 1, the period in row 2 and the headings in row 3, so the row with ID n
    // lands in sheet row n + 3: ID 7 in row 10.
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, "业务员销售明细表");
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    QStringList headings;
    // I3 is read as well to show that nothing follows 金额: the hidden columns are not exported.
    for (const char* col : {"A3", "B3", "C3", "D3", "E3", "F3", "G3", "H3", "I3"}) headings << cells.value(col).value;
    QCOMPARE(headings, QStringList({"日期", "单号", "类型", "品名规格", "单位", "单价", "数量", "金额", ""}));
    // Row 10 is "张三 "'s return: signed numbers.
    QCOMPARE(cells.value("B10").value, "XT-2024/05/08-0001");
    QCOMPARE(cells.value("G10").value.toDouble(), -3.0);
    QCOMPARE(cells.value("H10").value.toDouble(), -300.0);
    QVERIFY(cells.value("H10").number);
  }

  void failedBuildLeavesTheTables_data() {
    QTest::addColumn<QString>("statement");
    // The closing $ here, and the blank after xs_temp in the next pattern, keep these from
    // matching the statements on xs_tempa, whose name begins the same way.
    QTest::newRow("emptying xs_temp") << "^delete from xs_temp$";
    QTest::newRow("writing xs_temp") << "^insert into xs_temp ";
    QTest::newRow("emptying xs_tempa") << "^delete from xs_tempa";
    QTest::newRow("writing xs_tempa") << "^insert into xs_tempa";
  }
  void failedBuildLeavesTheTables() {
    QFETCH(QString, statement);
    auto* f = testing::report("Ckminxibb");
    const QStringList lines = rows(dbs->work, "select * from xs_temp order by ID");
    const QStringList before = detail();
    // Starting on 3 May would drop KD-2024/05/02-0001 and its 20.00, so a build that went through
    // would change both tables and the comparisons below would notice.
    f->setPeriod(QDate(2024, 5, 3), QDate(2024, 5, 31));
    // Set only after the report is open, because opening runs the same build and would already
    // fail.
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(f, "Command4");
    QVERIFY(faultShown("数据汇总失败："));
    QCOMPARE(rows(dbs->work, "select * from xs_temp order by ID"), lines);
    QCOMPARE(detail(), before);
    QCOMPARE(f->rowCount(), 20);
  }
};

QTEST_MAIN(SalesDetailTest)

}  // namespace sales_detail_test

#include "SalesDetailTest.moc"
