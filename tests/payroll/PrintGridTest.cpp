// The grid printout on the recording printer: header and rows at their places, the page breaks
// of both lists, what a grid gives (captions, widths, hidden columns), empty values and lists,
// and a printer that is missing or fails.
#include <QtTest>

#include <QStandardItemModel>
#include <QTableView>

#include "payroll/PrintGrid.h"
#include "platform/PagePrinter.h"
#include "support/ScriptedDriver.h"

namespace {

payroll::GridPrintout sheet(int rows, int perPage = 30) {
  payroll::GridPrintout p;
  p.title = QStringLiteral("工 资 报 表");
  p.titleX = 5000;
  p.captions = {QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("金额"), QStringLiteral("ID")};
  p.widths = {1000, 0, 1200, 500};
  p.printed = {0, 1, 2};
  for (int r = 0; r < rows; ++r) p.rows << QVariantList{QStringLiteral("D%1").arg(r), QVariant(), 1234.5, r};
  p.from = QDate(2024, 5, 1);
  p.to = QDate(2024, 5, 31);
  p.recordsPerPage = perPage;
  return p;
}

}  // namespace

class PrintGridTest : public QObject {
  Q_OBJECT
  printer::Recording rec;
  testing::ScriptedDriver* driver = nullptr;

private slots:
  void init() {
    rec = {};
    printer::record(&rec);
    driver = new testing::ScriptedDriver;
  }
  void cleanup() {
    printer::record(nullptr);
    delete driver;
  }

  void headerAndRowsAtTheirPlaces() {
    payroll::PrintGrid(sheet(30));
    QCOMPARE(rec.pages.size(), 1);
    QVERIFY(rec.ended);
    QCOMPARE(rec.sizes.first(), std::make_pair(25000, 25000));
    const QList<printer::Drawn>& page = rec.pages.first();
    QCOMPARE(page.at(0).text, QStringLiteral("工 资 报 表"));
    QCOMPARE(std::make_tuple(page.at(0).x, page.at(0).y, page.at(0).points, page.at(0).bold), std::make_tuple(5000, 800, 16, true));
    QCOMPARE(page.at(1).text, QStringLiteral("日期：2024/05/01  至  2024/05/31"));
    QCOMPARE(std::make_tuple(page.at(1).x, page.at(1).y, page.at(1).points, page.at(1).bold), std::make_tuple(7000, 1600, 10, false));
    QCOMPARE(rec.line(0, 2000), (QStringList{"部门", "姓名", "金额"}));   // ID is not printed
    QCOMPARE(rec.line(0, 2200), QStringList(3, QString(25, '_')));
    // A column of width 0 adds nothing: 姓名 starts where 金额 does.
    QList<int> xs;
    for (const printer::Drawn& d : page)
      if (d.y == 2000) xs << d.x;
    QCOMPARE(xs, (QList<int>{800, 1800, 1800}));
    // The empty 姓名 leaves its place blank; numbers print plain.
    QCOMPARE(rec.line(0, 2600), (QStringList{"D0", "1234.5"}));
    QCOMPARE(rec.line(0, 14200), (QStringList{"D29", "1234.5"}));
    QCOMPARE(driver->messages.size(), 0);
  }

  void pageBreaks_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QList<int>>("recordsOnPages");
    QTest::newRow("sheet 31") << 31 << 30 << QList<int>{30, 1};
    QTest::newRow("sheet 60") << 60 << 30 << QList<int>{30, 30};
    QTest::newRow("other wages 29") << 29 << 29 << QList<int>{29};
    QTest::newRow("other wages 30") << 30 << 29 << QList<int>{29, 1};
  }
  void pageBreaks() {
    QFETCH(int, rows);
    QFETCH(int, perPage);
    QFETCH(QList<int>, recordsOnPages);
    payroll::PrintGrid(sheet(rows, perPage));
    QCOMPARE(rec.pages.size(), recordsOnPages.size());
    QCOMPARE(rec.finished, int(recordsOnPages.size()));
    int first = 0;
    for (int p = 0; p < rec.pages.size(); ++p) {
      QCOMPARE(rec.line(p, 800), QStringList{"工 资 报 表"});   // the header repeats
      QCOMPARE(rec.line(p, 2000).size(), 3);
      QCOMPARE(rec.line(p, 2600).first(), QStringLiteral("D%1").arg(first));
      const int last = 2600 + 400 * (recordsOnPages[p] - 1);
      QCOMPARE(rec.line(p, last).first(), QStringLiteral("D%1").arg(first + recordsOnPages[p] - 1));
      QVERIFY(rec.line(p, last + 400).isEmpty());
      first += recordsOnPages[p];
    }
  }

  void takesWhatTheGridShows() {
    QStandardItemModel m(2, 3);
    m.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("　部门"), QStringLiteral("　|>金额")});
    m.setData(m.index(0, 2), 1000.0);
    m.setData(m.index(1, 1), QStringLiteral("生产部"));
    QTableView grid;
    grid.setModel(&m);
    grid.setColumnWidth(1, 80);
    grid.setColumnWidth(2, 60);
    grid.setColumnHidden(0, true);
    const payroll::GridPrintout p = payroll::gridContents(&grid);
    QCOMPARE(p.captions, (QStringList{"ID", "　部门", "　|>金额"}));
    QCOMPARE(p.widths, (QList<int>{0, 1200, 900}));
    QCOMPARE(payroll::printedText(p.rows[0][2]), QStringLiteral("1000"));
    QCOMPARE(payroll::printedText(p.rows[0][1]), QString());
  }

  void emptyListPrintsNothing() {
    payroll::PrintGrid(sheet(0));
    QCOMPARE(rec.calls, 0);
    QCOMPARE(driver->messages.size(), 0);
  }

  void failureStopsAndSays_data() {
    QTest::addColumn<bool>("noPrinter");
    QTest::addColumn<int>("failAt");
    QTest::newRow("no printer") << true << 0;
    QTest::newRow("page size") << false << 1;
    QTest::newRow("a row") << false << 20;
    // The page size, eight header texts and two texts a row: the break comes at call 70.
    QTest::newRow("new page") << false << 1 + 8 + 30 * 2 + 1;
    QTest::newRow("end") << false << 70 + 1 + 8 + 2 + 1;
  }
  void failureStopsAndSays() {
    QFETCH(bool, noPrinter);
    QFETCH(int, failAt);
    rec.noPrinter = noPrinter;
    rec.failAt = failAt;
    payroll::PrintGrid(sheet(31));
    QCOMPARE(driver->texts(), QStringList{"送入打印机发生意外或调整过大！"});
    QCOMPARE(driver->messages.last().title, QStringLiteral("错误"));
    QVERIFY(!rec.ended);
    if (!noPrinter) QCOMPARE(rec.calls, failAt);
  }
};

QTEST_MAIN(PrintGridTest)
#include "PrintGridTest.moc"
