// The grid printout in the print preview: title, period line, the grid's shown columns with their
// captions and texts, numbers to the right, a list wider than a portrait page kept within the
// page, and an empty list showing nothing.
#include <QtTest>

#include <QStandardItemModel>
#include <QTableView>

#include "payroll/PrintGrid.h"
#include "PreviewDriver.h"

namespace {

// Checks the print preview from both ends. Hand-made printouts go through PrintGrid, and the tests
// then read back what the preview driver recorded: titles, text, alignment and overhang.
// Separately, a small table view goes through gridContents, which shows how hidden columns, widths
// and empty cells reach the printout. A new driver is made before each test and each data row, so
// titles and messages from one run don't reach the next.
payroll::GridPrintout sheet(int rows, int columns = 3) {
  payroll::GridPrintout p;
  p.title = QStringLiteral("工 资 报 表");
  for (int c = 0; c < columns; ++c) {
    p.captions << (c == 0 ? QStringLiteral("　　部门　") : QStringLiteral("　项目%1　").arg(c));
    p.widths << (c == 0 ? 1200 : 1000);
    p.right << (c > 0);
  }
  for (int r = 0; r < rows; ++r) {
    QStringList row{QStringLiteral("生产部%1").arg(r)};
    // The first amount of the first row stays empty, so a blank cell in a right-aligned column is
    // printed too.
    for (int c = 1; c < columns; ++c) row << (c == 1 && r == 0 ? QString() : QStringLiteral("1,234,567.89"));
    p.rows << row;
  }
  p.from = QDate(2024, 5, 1);
  p.to = QDate(2024, 5, 31);
  return p;
}

}  // namespace

class PrintGridTest : public QObject {
  Q_OBJECT
  testing::PreviewDriver* driver = nullptr;

private slots:
  void init() { driver = new testing::PreviewDriver; }
  void cleanup() { delete driver; }

  void previewShowsTheListWithinThePage_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("a few columns") << 3 << 3;
    QTest::newRow("a page and one") << 41 << 3;
    // 21 columns ask for 1200 + 20 × 1000 = 21200 units of width, which must be brought within the
    // page.
    QTest::newRow("every pay item") << 5 << 21;
  }
  void previewShowsTheListWithinThePage() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    payroll::PrintGrid(sheet(rows, columns));
    QCOMPARE(driver->reportTitles, QStringList{"工 资 报 表"});
    const QString& text = driver->lastReportText;
    QVERIFY(text.contains(QStringLiteral("日期：2024/05/01  至  2024/05/31")));
    // The last column's caption and the last row's label must both appear; with 41 rows that label
    // is 生产部40.
    QVERIFY(text.contains(QStringLiteral("　项目%1　").arg(columns - 1)));
    QVERIFY(text.contains(QStringLiteral("生产部%1").arg(rows - 1)));
    QCOMPARE(driver->reportAlignment(QStringLiteral("1,234,567.89")) & Qt::AlignRight, Qt::AlignRight);
    QCOMPARE(driver->overhang, 0.0);
    QVERIFY(driver->messages.isEmpty());
  }

  void takesWhatTheGridShows() {
    QStandardItemModel m(2, 3);
    m.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("　部门"), QStringLiteral("　金额")});
    m.setData(m.index(0, 0), 7);
    m.setData(m.index(0, 2), QStringLiteral("1,000.00"));
    m.setData(m.index(0, 2), QVariant::fromValue(Qt::Alignment(Qt::AlignRight)), Qt::TextAlignmentRole);
    m.setData(m.index(1, 1), QStringLiteral("生产部"));
    QTableView grid;
    grid.setModel(&m);
    grid.setColumnWidth(1, 80);
    grid.setColumnWidth(2, 60);
    grid.setColumnHidden(0, true);
    const payroll::GridPrintout p = payroll::gridContents(&grid);
    QCOMPARE(payroll::shownColumns(&grid), (QList<int>{1, 2}));
    QCOMPARE(p.captions, (QStringList{"　部门", "　金额"}));
    // Pixels times 15: 80 gives 1200 and 60 gives 900. The hidden ID column adds no width, caption
    // or cell.
    QCOMPARE(p.widths, (QList<int>{1200, 900}));
    QCOMPARE(p.right, (QList<bool>{false, true}));
    QCOMPARE(p.rows, (QList<QStringList>{{"", "1,000.00"}, {"生产部", ""}}));
    QCOMPARE(payroll::printedText(1000.0), QStringLiteral("1000"));
    QCOMPARE(payroll::printedText(QVariant()), QString());
  }

  // The printout still has its title, captions and dates; having no rows is enough to stop the
  // preview, and no message box explains it.
  void emptyListShowsNothing() {
    payroll::PrintGrid(sheet(0));
    QVERIFY(driver->reportTitles.isEmpty());
    QVERIFY(driver->messages.isEmpty());
  }
};

QTEST_MAIN(PrintGridTest)
#include "PrintGridTest.moc"
