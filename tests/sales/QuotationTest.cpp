// LORVAN_DB_TEST
// The quotation sheet: ten blank lines kept between openings until "关 闭", picks and entries, the
// line delete in one transaction, and a print and export that change no business table.
#include <QtTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include "db/Schema.h"
#include "sales/BaojiaD.h"
#include "sales/SalesFixture.h"
#include "support/FormTest.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/ExportGrid.h"

namespace quotation_test {

// Drives the quotation form through its widgets and checks what the user sees against what the
// databases hold. Picks go in through Addg and typed cells through enterCell; lines() and total()
// read the result back from the grid and the total label, while the work table Xsbjb is queried
// directly where persistence matters. Messages, answers, printed text and opened files are
// observed through the scripted driver. Fresh fixtures surround every test function and data row,
// so no test relies on lines left by another.
class QuotationTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver, fixture::seedSales); }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  // The first pick and nine more fill the ten blank lines, so the eleventh pick has to add a row.
  // Forms::unloadAll() then ends the life of the first form, which is why later steps go through
  // open() or Forms::find and not through f.
  void linesKeptUntilClosed() {
    auto* f = open();
    QCOMPARE(lines(f).size(), 10);
    QCOMPARE(total(f), QStringLiteral("0.00"));
    f->Addg(fixture::picked("G1", "螺丝 M6", 4, 12.5));
    for (int i = 0; i < 9; ++i) f->Addg(fixture::picked("G2", "垫片", 1, 0.25));
    f->Addg(fixture::picked("G3", "钢板 2mm", 10, 123.45));   // no free line: one more
    const QStringList all = lines(f);
    QCOMPARE(all.size(), 11);
    QCOMPARE(all.first(), QStringLiteral("G1|螺丝 M6|个|12.50|4|50.00|库存商品"));
    QCOMPARE(all.last(), QStringLiteral("G3|钢板 2mm|个|123.45|10|1,234.50|库存商品"));
    // The total adds the rounded line amounts: 50.00 + 9 × 0.25 + 1,234.50 = 1,286.75.
    QCOMPARE(total(f), QStringLiteral("1,286.75"));

    // The close box keeps the lines, as does a restart; "关 闭" empties them.
    Forms::unloadAll();
    QCOMPARE(lines(open()), all);
    testing::click(Forms::find("BaojiaD"), "Command1");
    QVERIFY(!Forms::find("BaojiaD"));
    // The buffer table itself must be empty here, before the next opening puts ten blank lines
    // back and hides whether the old ones were removed.
    QCOMPARE(dbs->work.scalar("select count(*) from Xsbjb").toInt(), 0);
    QCOMPARE(lines(open()).size(), 10);
  }

  void entries_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    // Price is column 3 and quantity column 4. A typed price is rounded to two decimals, 12.345 to
    // 12.35, and with quantity 0 the amount stays 0.00.
    QTest::newRow("price") << 3 << "12.345" << "" << "G1|螺丝 M6|个|12.35|0|0.00|库存商品";
    // The quantity keeps its decimals, and the amount follows from the price that came with the
    // code: 2.5 × 1.50 = 3.75.
    QTest::newRow("quantity") << 4 << "2.5" << "" << "G1|螺丝 M6|个|1.50|2.5|3.75|库存商品";
    const QString unchanged = QStringLiteral("G1|螺丝 M6|个|1.50|0|0.00|库存商品");
    // Misplaced thousands separators are refused just like letters; dropping the commas and
    // accepting 123 would fail these rows.
    for (const char* bad : {"abc", "1,2,3"}) {
      QTest::newRow(qPrintable(QStringLiteral("price ") + bad)) << 3 << bad << "单价不是数字！" << unchanged;
      QTest::newRow(qPrintable(QStringLiteral("quantity ") + bad)) << 4 << bad << "数量不是数字！" << unchanged;
    }
    // Twenty digits are refused as too large, as in every line grid.
    QTest::newRow("price 20 digits") << 3 << "12345678901234567890" << "数字太大！" << unchanged;
    QTest::newRow("quantity 20 digits") << 4 << "12345678901234567890" << "数字太大！" << unchanged;
  }
  void entries() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, line);
    auto* f = open();
    // Entering the code first gives the line its name, unit and price 1.50, so a refused entry can
    // be recognised by the line staying at exactly those values.
    f->enterCell(0, 0, "G1");
    f->enterCell(0, column, typed);
    // An accepted entry must show no message, hence the empty expected text in the first two rows.
    QCOMPARE(driver->lastText(), message);
    QCOMPARE(lines(f).first(), line);
  }

  void codesAndBlankLines() {
    auto* f = open();
    f->enterCell(0, 3, "5");
    QCOMPARE(driver->lastText(), QStringLiteral("你没有选择货品！"));
    f->enterCell(0, 0, "G1 ");   // a trailing blank finds nothing
    f->enterCell(0, 0, "NOPE");
    QCOMPARE(lines(f).first(), QStringLiteral("||||||库存商品"));
    // Blank lines are real rows in the buffer and carry the default 货品属性, so neither failed code
    // may have added, removed or altered one.
    QCOMPARE(dbs->work.scalar("select count(*) from Xsbjb where 货品属性 = '库存商品'").toInt(), 10);
  }

  // At most nine selected lines go per press, as many blank ones come back; Cancel keeps all; a
  // delete failing part-way leaves the lines as they were.
  void deletingLines() {
    auto* f = open();
    // The codes repeat after G4, but the quantities run from 1 to 12, which keeps the lines
    // distinguishable when positions are compared below.
    for (int i = 0; i < 12; ++i) f->Addg(fixture::picked(QStringLiteral("G%1").arg(i % 4 + 1), "货品", i + 1, 1));
    const QStringList before = lines(f);
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 11, 0), true);
    driver->answers.enqueue(ui::Answer::Cancel);
    testing::click(f, "Command3");
    QCOMPARE(driver->lastText(), QStringLiteral("你确认要删除吗？"));
    QCOMPARE(lines(f), before);

    // The fault hits the insert of the replacement blank lines, so the removal of the selected
    // lines has to be undone with it. Nothing disarms it before the last press, which must
    // succeed, so the test counts on the fault being spent after one hit.
    db::Connection::failMatching(QRegularExpression("insert into Xsbjb"));
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 11, 0), true);
    testing::click(f, "Command3");
    // Without this check the unchanged lines would prove nothing, since a press that never reached
    // the insert would leave them unchanged too.
    QVERIFY(db::Connection::faultFired());
    QCOMPARE(lines(f), before);

    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 11, 0), true);
    testing::click(f, "Command3");
    const QStringList after = lines(f);
    QCOMPARE(after.size(), 12);
    QCOMPARE(after.mid(0, 3), before.mid(9, 3));
    QCOMPARE(after.last(), QStringLiteral("||||||库存商品"));
  }

  // Printed and exported as typed; only the print header's own columns change, no business table
  // (on either engine).
  void printAndExport() {
    auto* f = open();
    // The leading equals sign would make a spreadsheet cell a formula, the apostrophe would end an
    // SQL literal, and the percent sign is a LIKE wildcard; the name must come through print and
    // export unchanged.
    const QString customer = QStringLiteral("=O'Brien 100%");
    testing::control<QLineEdit>(f, "Text3")->setText(customer);
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 6, 1));
    testing::control<QComboBox>(f, "Combo3")->setEditText("李四");
    testing::control<QLineEdit>(f, "Text5")->setText("含税");
    f->Addg(fixture::picked("G1", "螺丝 M6", 4, 12.5));
    f->Addg(fixture::picked("G2", "垫片", 2, 1));
    QStringList tables;
    for (const db::TableDef& t : db::allTables())
      if (t.store == db::Store::Business) tables << t.name;
    const QStringList business = fixture::dump(dbs->business, tables);
    // The print row table prin is left out of this snapshot because printing is expected to write
    // to it; it is compared column by column further down.
    const QStringList work = fixture::dump(dbs->work, {"JiyiZL", "Xsbjb", "XsbjbB"});
    // What an earlier print of another form left in the print row stays.
    dbs->work.execute("update prin set 单号 = 'KD-2024/05/07-0001', Gs = '上次的公司', 进货仓 = '原料仓'");
    const QVariantMap prinBefore = prinRow();

    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"报价单"});
    const QString printed = driver->lastReportText;
    for (const QString& s : {QStringLiteral("销售报价单"), QStringLiteral("示例机械厂"), customer, QStringLiteral("2024/06/01"),
                             QStringLiteral("业务员:李四"), QStringLiteral("备注:含税")})
      QVERIFY2(printed.contains(s), qPrintable(s));
    QVERIFY(printed.indexOf("螺丝 M6") < printed.indexOf("垫片"));
    // The two lines add up to 4 × 12.50 + 2 × 1.00 = 52.00, a figure that the export shows and the
    // print must not.
    QVERIFY(!printed.contains("52.00"));    // no total
    QVERIFY(!printed.contains("第1页"));    // no page footer
    QCOMPARE(fixture::dump(dbs->business, tables), business);
    QCOMPARE(fixture::dump(dbs->work, {"JiyiZL", "Xsbjb", "XsbjbB"}), work);
    QCOMPARE(dbs->work.scalar("select 客户 from prin").toString(), customer);
    QCOMPARE(dbs->work.scalar("select 交货日期 from prin").toString(), QStringLiteral("2024/06/01"));
    QVariantMap prinAfter = prinRow();
    // These six columns may change, so their earlier values are put back before the comparison. A
    // print that touches another column, such as the 单号 set above, still fails.
    for (const char* written : {"交货日期", "客户", "合计", "货品属性", "备注", "业务员"})
      prinAfter.insert(QString::fromUtf8(written), prinBefore.value(QString::fromUtf8(written)));
    QCOMPARE(prinAfter, prinBefore);
    // Blank lines print as empty rows: all ten buffer lines in ID order.
    QCOMPARE(dataenv::fetch("KhbjdP").first().lines.rows.size(), 10);

    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    testing::click(f, "Command5");
    // The folder setting outlives this function while the temporary directory does not, so it is
    // reset before any check that could return early.
    exportgrid::setFolder(QString());
    const ExportLines exported = f->exportLines();
    QCOMPARE(exported[1], QStringLiteral("客户:") + customer);
    QCOMPARE(exported[3], QStringLiteral("业务员:李四"));
    QCOMPARE(exported[12], QStringLiteral("合 计:52.00"));
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, QStringLiteral("销售报价单"));
    QCOMPARE(cells.value("A3").value, QStringLiteral("客户:") + customer);
    QVERIFY(!cells.value("A3").formula);
    QStringList headings;
    // Collecting both headings in one list proves two things at once: 货品属性 appears in exactly one
    // cell, and the buffer's ID column is not exported.
    for (const auto& c : cells)
      if (c.value == QStringLiteral("货品属性") || c.value == QStringLiteral("ID")) headings << c.value;
    QCOMPARE(headings, QStringList{"货品属性"});
    QCOMPARE(fixture::dump(dbs->business, tables), business);
  }

private:
  BaojiaD* open() { return static_cast<BaojiaD*>(Forms::show("BaojiaD")); }
  // Reads the first row of prin keyed by field name, so the comparison does not depend on column
  // order; with no row the map is empty.
  QVariantMap prinRow() {
    QSqlQuery q = dbs->work.select("select * from prin");
    QVariantMap row;
    if (q.next())
      for (int i = 0; i < q.record().count(); ++i) row.insert(q.record().fieldName(i), q.value(i));
    return row;
  }
  static QString total(QWidget* f) { return testing::control<QLabel>(f, "C_jine")->text(); }
  // Every buffer line in ID order as the grid's seven columns.
  QStringList lines(QWidget* f) {
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList cells;
      // Blank cells must hold an item with empty text, because a cell without an item would give a
      // null pointer here.
      for (int c = 0; c < grid->columnCount(); ++c) cells << grid->item(r, c)->text();
      out << cells.join('|');
    }
    return out;
  }
};

QTEST_MAIN(QuotationTest)

}  // namespace quotation_test

#include "QuotationTest.moc"
