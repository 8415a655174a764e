// The grid export: where the title, the header and footer lines, the headings and the rows land
// in the workbook, read back from the written .xlsx file.
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/Xlsx.h"
#include "widgets/form/ExportGrid.h"
#include "support/FullDisk.h"
#include "support/ScriptedDriver.h"
#include "support/XlsxCells.h"

using testing::Cell;
using testing::readCells;

// Runs ExportGrid on small grids built in memory while a ScriptedDriver answers the dialogs and
// records messages and opened files. The path of the finished workbook comes from driver.opened,
// so the driver is created before the export starts. init() points the export at the shared folder
// before a test function or data row runs, so a test may redirect that setting and leave it
// changed. Where no workbook should result, the tests check that nothing was opened and look at
// what was said.
class ExportGridTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    exportgrid::setFolder(dir.path());
  }

  void cellsLandWhereTheyBelong_data() {
    QTest::addColumn<QStringList>("lines");   // "index=text"
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");   // "address=text"; "address=" for an empty cell
    // The headings on row 4 put the three grid rows on 5 to 7; rows 8 and 9 stay blank and both
    // footer lines share row 10. "C5==1+1" is cut at its first '=', so the expected text is
    // "=1+1".
    QTest::newRow("document with three lines")
        << QStringList{"3=单号:SH-1", "4=仓库:一号仓", "5=供应商:甲", "10=业务员:张", "12=合 计:6.00"} << 3
        << QStringList{"D1=导出表", "E2=单号:SH-1", "A3=仓库:一号仓", "C3=供应商:甲", "A4=编码", "B4=数量", "C4=备注",
                       "A5=G1", "B5=1", "C5==1+1", "A7=G3", "A8=", "A9=", "A10=业务员:张", "E10=合 计:6.00"};
    QTest::newRow("line 2 alone goes under the title")
        << QStringList{"2=二"} << 1 << QStringList{"C2=二", "A3=编码", "A4=G1"};
    QTest::newRow("line 5 without line 4 goes to the row of lines 1 to 3")
        << QStringList{"1=一", "2=二", "3=三", "5=五"} << 1 << QStringList{"A3=一", "C3=五", "E3=三", "A4=编码", "A5=G1"};
    QTest::newRow("footer 12 alone") << QStringList{"12=合计"} << 2
                                     << QStringList{"A3=编码", "A5=G2", "A6=", "E7=合计", "A7="};
    QTest::newRow("empty grid: title, lines and headings")
        << QStringList{"1=一", "10=十"} << 0
        << QStringList{"D1=导出表", "A3=一", "A4=编码", "B4=数量", "C4=备注", "A5=", "A6=", "A7=十"};
  }

  void cellsLandWhereTheyBelong() {
    QFETCH(QStringList, lines);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    ExportLines around;
    for (const QString& l : lines) around[l.section('=', 0, 0).toInt()] = l.section('=', 1);

    // Column 1 is hidden, so the columns after it close up.
    QTableWidget grid(rows, 4);
    grid.setHorizontalHeaderLabels({"编码", "隐藏", "数量", "备注"});
    grid.setColumnHidden(1, true);
    for (int r = 0; r < rows; ++r) {
      grid.setItem(r, 0, new QTableWidgetItem(QStringLiteral("G%1").arg(r + 1)));
      grid.setItem(r, 1, new QTableWidgetItem(QStringLiteral("secret")));
      auto* n = new QTableWidgetItem;
      // Setting a double as the display data keeps the cell numeric; a text item here would fail
      // the number check on column B below.
      n->setData(Qt::DisplayRole, double(r + 1));
      grid.setItem(r, 2, n);
      // A spreadsheet would calculate this text if it were written as a formula, so it has to
      // arrive as the plain text "=1+1".
      grid.setItem(r, 3, new QTableWidgetItem(QStringLiteral("=1+1")));
    }
    testing::ScriptedDriver driver;
    ExportGrid(QStringLiteral("导出表"), &grid, around);
    QCOMPARE(driver.opened.size(), 1);
    QCOMPARE(driver.texts(), QStringList{"已导出到：" + QDir::toNativeSeparators(driver.opened.first().toLocalFile())});
    const QMap<QString, Cell> cells = readCells(driver.opened.first().toLocalFile());
    for (const QString& e : expected) {
      // An address missing from the map yields a default Cell, so "A8=" passes whether the cell is
      // absent or present but empty.
      const QString address = e.section('=', 0, 0), value = e.section('=', 1);
      QVERIFY2(cells.value(address).value == value, qPrintable(e + " but found " + cells.value(address).value));
    }
    for (const Cell& c : cells) {
      QVERIFY(c.value != QLatin1String("secret"));
      QVERIFY(!c.formula);
    }
    // Numbers stay numbers, text stays text.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
      if (it.value().value != QStringLiteral("数量"))
        QCOMPARE(it.value().number, it.key().startsWith('B') && it.value().value.toInt() > 0);
    // The three visible columns fill A to C. Asking contains() instead of comparing values also
    // rules out an empty cell left in D for the hidden column.
    QVERIFY(!cells.contains(QStringLiteral("D4")) && !cells.contains(QStringLiteral("D5")));
  }

  void twoExportsAreTwoWorkbooks() {
    QTableWidget grid(1, 1);
    testing::ScriptedDriver driver;
    // The slash in the title could not stand in a file name. Both exports use the same title and
    // folder, so the second must choose another path or it would overwrite the first.
    ExportGrid(QStringLiteral("表/1"), &grid);
    ExportGrid(QStringLiteral("表/1"), &grid);
    QCOMPARE(driver.opened.size(), 2);
    QVERIFY(driver.opened.at(0) != driver.opened.at(1));
  }

  // The export reads the rows without moving through them: the current row stays where it was.
  void exportLeavesTheCurrentRow() {
    QTableWidget grid(3, 2);
    // The middle row is chosen because a walk through the grid that ended on the first or last row
    // would then be noticed.
    grid.setCurrentCell(1, 0);
    testing::ScriptedDriver driver;
    ExportGrid(QStringLiteral("表"), &grid);
    QCOMPARE(driver.opened.size(), 1);
    QCOMPARE(grid.currentRow(), 1);
    QCOMPARE(grid.currentColumn(), 0);
  }

  // Cancelling the save dialog writes nothing and says nothing.
  void cancelledDialogWritesNothing() {
    // A folder of its own, since the shared one may already hold workbooks from earlier tests and
    // the check below needs it empty.
    QTemporaryDir empty;
    exportgrid::setFolder(empty.path());
    QTableWidget grid(1, 1);
    testing::ScriptedDriver driver;
    // The null file name queued here is the dialog's answer when the person cancels.
    driver.files.enqueue(QString());
    ExportGrid(QStringLiteral("表"), &grid);
    QVERIFY(driver.opened.isEmpty());
    QVERIFY(driver.messages.isEmpty());
    QVERIFY(QDir(empty.path()).isEmpty());
  }

  void aWorkbookThatCannotBeWrittenIsReported() {
    // An ordinary file takes the place of a parent folder, so "file/sub" can be neither created
    // nor written to.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    exportgrid::setFolder(dir.filePath(QStringLiteral("file/sub")));
    QTableWidget grid(1, 1);
    testing::ScriptedDriver driver;
    ExportGrid(QStringLiteral("表"), &grid);
    QVERIFY(driver.opened.isEmpty());
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY(driver.lastText().startsWith(QStringLiteral("导出Excel失败：")));
  }

  // A workbook the disk has no room for, or past the limit on a file's size, is told by that reason
  // and leaves nothing in the folder.
  void aWorkbookWithoutRoomIsToldSo_data() {
    QTest::addColumn<bool>("sizeLimit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << false << "磁盘空间不足";
    QTest::newRow("size limit") << true << "文件超过系统允许的大小";
  }
  void aWorkbookWithoutRoomIsToldSo() {
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    QTemporaryDir into;
    exportgrid::setFolder(into.path());
    // 600 different texts make a workbook well over the 1000 bytes allowed below, even when
    // compressed.
    QTableWidget grid(200, 3);
    for (int r = 0; r < grid.rowCount(); ++r)
      for (int c = 0; c < 3; ++c) grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("货品 %1-%2").arg(r).arg(c)));
    testing::ScriptedDriver driver;
    {
      // Just one of the two restrictions is put in place for a data row. Both optionals end with
      // this block, so the restriction is lifted before the folder and messages are checked, while
      // the driver outside keeps its records.
      std::optional<testing::FullDisk> full;
      std::optional<testing::FileSizeLimit> limit;
      if (sizeLimit)
        limit.emplace(1000);
      else
        full.emplace(into.path() + QLatin1Char('/'), 1000);
      ExportGrid(QStringLiteral("表"), &grid);
    }
    QVERIFY(driver.opened.isEmpty());
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY2(driver.lastText().startsWith(QStringLiteral("导出Excel失败：") + reason), qPrintable(driver.lastText()));
    QVERIFY2(driver.lastText().contains(into.path()), qPrintable(driver.lastText()));   // where the person saves
    // Hidden and system files are listed too, so a partly written temporary file with a dotted
    // name would also be caught.
    QVERIFY(QDir(into.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
  }

private:
  // Lives as long as the test object, so workbooks from successive tests gather here until it is
  // destroyed.
  QTemporaryDir dir;
};

QTEST_MAIN(ExportGridTest)
#include "ExportGridTest.moc"
