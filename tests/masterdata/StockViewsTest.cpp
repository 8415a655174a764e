// LORVAN_DB_TEST
// The per-warehouse stock view (search, process columns, prints) and the stock alarm (who is
// listed, marks, prints of the marked goods).
#include <QComboBox>
#include <QStackedLayout>
#include <QTableView>
#include <QtTest>

#include "masterdata/FCkuchun.h"
#include "masterdata/KcBaoJin.h"
#include "platform/Clock.h"
#include "widgets/form/Forms.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

namespace {

// Gives "warehouse/code" for each row in the order of the result, so comparing the list checks the
// sorting as well as the filter.
QStringList rowsOf(const QueryModel& rs) {
  QStringList out;
  for (int i = 0; i < rs.rowCount(); ++i)
    out << rs.value(i, QStringLiteral("分仓库名")).toString() + QLatin1Char('/') + rs.value(i, QStringLiteral("货品编码")).toString();
  return out;
}

// The field name is put into the SQL text because it cannot be bound, while the code is. A null
// and an empty mark both come back as an empty string.
QString column(db::Connection& c, const QString& code, const QString& field) {
  return c.scalar(QStringLiteral("select %1 from kuchun where 货品编码 = ?").arg(field), {code}).toString();
}

}  // namespace

// Shows the two stock windows over a small fixed set of rows and compares their grids, titles and
// printed text with the tables. The per-warehouse view is searched directly or through its find
// dialog, and its prints follow the last search. The alarm test adds its own goods to kuchun and
// follows the marks from the grid into the table and on to the report.
class StockViewsTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Qt Test calls this before each test function and again for each data row, so a search never
  // depends on the one before it.
  void init() {
    startForms();
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    db::Connection& b = dbs->business;
    // Slots 1 and 3 have a process and slot 2 has none; the tests of the process columns depend on
    // that gap.
    b.execute(QStringLiteral("insert into gxset (eef, 工序名称, mincen) values (1, '打磨', 'A1'), (3, '喷漆', 'A3')"));
    b.execute(QStringLiteral("insert into shop (仓库名) values ('一号仓'), ('二号仓')"));
    b.execute(QStringLiteral("insert into leibie (货品类别, tree) values ('五金', '1001'), ('螺丝', '10011001'), ('工具', '1002')"));
    const QString insert = QStringLiteral(
        "insert into FCkuchun (分仓库名, 货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量, 借出, A1, A2, A3) "
        "values (?, ?, ?, 1.5, ?, '个', ?, ?, ?, ?, ?, 0)");
    // The last four values are plain stock, lent, A1 and A2: G1 in 一号仓 has 10 in stock, 5 lent and
    // 2 in process 打磨.
    b.execute(insert, {"一号仓", "G1", "螺丝M8", "螺丝", "原材料", 10, 5, 2, 0});
    b.execute(insert, {"二号仓", "G1", "螺丝M8", "螺丝", "原材料", 4, 0, 0, 0});
    b.execute(insert, {"一号仓", "G2", "扳手", "工具", "辅助材料", 1, 0, 0, 0});
    // The 7 lies in A2, the slot without a process, so it must appear neither in a column nor in
    // the total.
    b.execute(insert, {"二号仓", "G3", "O'Ring", "五金", "生产产品", 0, 0, 0, 7});
  }
  void searchFilters_data() {
    QTest::addColumn<QStringList>("criteria");   // warehouse, category, code, name, attribute
    QTest::addColumn<QStringList>("expected");
    const QString W = QStringLiteral("<全部仓库>"), C = QStringLiteral("<全部货品类别>");
    // Sorted by name first, O'Ring precedes 扳手 and 螺丝M8, which puts G3 before G2 and G1. The two
    // G1 rows tie on name and code, and the warehouse decides.
    QTest::newRow("unfiltered, by name, code, warehouse")
        << QStringList{W, C, "", "", ""} << QStringList{"二号仓/G3", "一号仓/G2", "一号仓/G1", "二号仓/G1"};
    QTest::newRow("one warehouse") << QStringList{"一号仓", C, "", "", ""} << QStringList{"一号仓/G2", "一号仓/G1"};
    QTest::newRow("a code in every warehouse") << QStringList{W, C, "G1", "", ""} << QStringList{"一号仓/G1", "二号仓/G1"};
    // The subtree is found through the codes: 螺丝 (10011001) lies below 五金 (1001), while 工具 (1002)
    // does not, so G2 drops out.
    QTest::newRow("category with its subtree") << QStringList{W, "五金", "", "", ""}
                                               << QStringList{"二号仓/G3", "一号仓/G1", "二号仓/G1"};
    // The leading blanks must be removed before the category is looked up; otherwise it would
    // count as unknown and filter nothing, as in the next row.
    QTest::newRow("indented category") << QStringList{W, "    螺丝", "", "", ""} << QStringList{"一号仓/G1", "二号仓/G1"};
    QTest::newRow("unknown category filters nothing")
        << QStringList{W, "无此类", "", "", ""} << QStringList{"二号仓/G3", "一号仓/G2", "一号仓/G1", "二号仓/G1"};
    QTest::newRow("attribute trimmed") << QStringList{W, C, "", "", " 原材料 "} << QStringList{"一号仓/G1", "二号仓/G1"};
    QTest::newRow("name with an apostrophe") << QStringList{W, C, "", "O'Ring", ""} << QStringList{"二号仓/G3"};
    // A prefix or substring match on "G" would return all four rows.
    QTest::newRow("code matches exactly") << QStringList{W, C, "G", "", ""} << QStringList{};
  }

  void searchFilters() {
    QFETCH(QStringList, criteria);
    QFETCH(QStringList, expected);
    auto* view = static_cast<FCkuchun*>(Forms::show(QStringLiteral("FCkuchun")));
    view->search(criteria[0], criteria[1], criteria[2], criteria[3], criteria[4]);
    QCOMPARE(rowsOf(view->result()), expected);
    QCOMPARE(view->windowTitle(), QStringLiteral(" 分仓库－库存信息 －* 共: %1 条产品记录 *－").arg(expected.size()));
    auto* grid2 = testing::control<QTableView>(view, QStringLiteral("MSHFlexGrid2"));
    // The second grid is visible exactly when the search finds nothing.
    QCOMPARE(grid2->isVisible(), expected.isEmpty());
  }

  void processColumnsShowWhereStockIs() {
    auto* view = static_cast<FCkuchun*>(Forms::show(QStringLiteral("FCkuchun")));
    auto* grid = testing::control<QTableView>(view, QStringLiteral("MSHFlexGrid1"));
    view->search(QStringLiteral("<全部仓库>"), QStringLiteral("<全部货品类别>"), {}, {}, {});
    // Slot n sits in grid column n + 8. The header is the process name where gxset has one, and
    // otherwise the plain column name, as for A2.
    QCOMPARE(grid->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("打磨"));
    QCOMPARE(grid->model()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("A2"));
    QCOMPARE(grid->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("喷漆"));
    QVERIFY(!grid->isColumnHidden(9));
    QVERIFY(grid->isColumnHidden(10));   // no process holds slot 2, stock or not
    QVERIFY(grid->isColumnHidden(11));   // a process with no stock anywhere in the result
    // The total adds the processes' stock, never the lent quantity or an empty slot.
    const QueryModel& rs = view->result();
    // Row 2 is G1 in 一号仓: 10 + 2 = 12, without the 5 lent. Row 0 is G3, whose 7 in the unused slot
    // leaves the total at 0.
    QCOMPARE(rs.value(2, QStringLiteral("合计数量")).toDouble(), 12.0);
    QCOMPARE(rs.value(0, QStringLiteral("合计数量")).toDouble(), 0.0);
    view->search(QStringLiteral("二号仓"), QStringLiteral("<全部货品类别>"), {}, {}, {});
    // In 二号仓 neither G1 nor G3 has stock in A1, so 打磨 is hidden again: visibility is decided anew
    // for each result.
    QVERIFY(grid->isColumnHidden(9));
  }

  void searchThroughTheFindDialogAndPrint() {
    QWidget* view = Forms::show(QStringLiteral("FCkuchun"));
    testing::click(view, QStringLiteral("Command1"));
    QWidget* find = Forms::find(QStringLiteral("Find_KC"));
    QVERIFY(find);
    QCOMPARE(find->windowTitle(), QStringLiteral("查找分仓货品"));
    auto* warehouses = testing::control<QComboBox>(find, QStringLiteral("Combo1"));
    // Three entries: the one for all warehouses and the two from shop.
    QCOMPARE(warehouses->count(), 3);
    QCOMPARE(warehouses->currentText(), QStringLiteral("<全部仓库>"));
    testing::choose(find, QStringLiteral("Combo1"), QStringLiteral("一号仓"));
    testing::click(find, QStringLiteral("Command1"));
    // Lets pending events run before the test checks that the dialog is gone and the view shows
    // the new result.
    QCoreApplication::processEvents();
    QVERIFY(!Forms::find(QStringLiteral("Find_KC")));
    QVERIFY2(view->windowTitle().contains(QStringLiteral("共: 2 条")), qPrintable(view->windowTitle()));

    testing::click(view, QStringLiteral("Command3"));
    QCOMPARE(driver->reportTitles.value(0), QStringLiteral("分仓库存报表"));
    QString text = driver->lastReportText;
    QVERIFY(text.contains(QStringLiteral("分仓库存表")) && text.contains(QStringLiteral("螺丝M8")) &&
            text.contains(QStringLiteral("扳手")) && text.contains(QStringLiteral("第1页，共1页")));
    // The print holds only what the search left, here the two rows of 一号仓.
    QVERIFY(!text.contains(QStringLiteral("二号仓")));

    testing::click(view, QStringLiteral("Command4"));
    QCOMPARE(driver->reportTitles.value(1), QStringLiteral("库存盘点准备报表"));
    text = driver->lastReportText;
    QVERIFY(text.contains(QStringLiteral("库存盘点准备表")) && text.contains(QStringLiteral("盘点数量数量")) &&
            text.contains(QStringLiteral("差额")) && text.contains(QStringLiteral("G2")));
    QVERIFY(!text.contains(QStringLiteral("扳手")));   // the count sheet has no name column
    QVERIFY(!text.contains(QStringLiteral("二号仓")));
  }

  void alarmListsGoodsOutsideTheirLimits() {
    db::Connection& b = dbs->business;
    const QString insert = QStringLiteral(
        "insert into kuchun (货品编码, 品名规格, 单位, 货品属性, 单价, 库存数量, 库存下限, 库存上限, 选择) values (?, ?, '个', '原材料', 1, ?, ?, ?, '')");
    // Goods are listed when stock is below the lower limit, or above an upper limit other than 0.
    // Equal to a limit is still within it, so A (5 of 5) and D (10 of 10) stay out, while C (11
    // over 10) and E (2 under 3) are in. B shows that a lower limit of 0 still catches -1, and F
    // that an upper limit of 0 means none.
    b.execute(insert, {"A", "at the lower limit", 5, 5, 0});
    b.execute(insert, {"B", "negative, no lower limit", -1, 0, 0});
    b.execute(insert, {"C", "above the upper limit", 11, 0, 10});
    b.execute(insert, {"D", "at the upper limit", 10, 0, 10});
    b.execute(insert, {"E", "below the lower limit", 2, 3, 100});
    b.execute(insert, {"F", "no upper limit", 50, 0, 0});
    QWidget* alarm = Forms::show(QStringLiteral("KcBaoJin"));
    auto* grid = testing::control<QTableView>(alarm, QStringLiteral("MSHFlexGrid1"));
    QAbstractItemModel* m = grid->model();
    QStringList listed;
    for (int r = 0; r < m->rowCount(); ++r) listed << m->index(r, 0).data().toString();
    QCOMPARE(listed, (QStringList{"B", "C", "E"}));
    QCOMPARE(m->index(0, 7).data().toString(), QStringLiteral(" "));   // no upper limit shows blank
    QCOMPARE(m->index(2, 7).data().toString(), QStringLiteral("100"));

    auto clickCell = [&](int row, int col) {
      // Setting the current index does not emit clicked, so the signal is sent by hand to reach
      // the window's click handling.
      grid->setCurrentIndex(m->index(row, col));
      emit grid->clicked(m->index(row, col));
    };
    auto printed = [&] {
      testing::click(alarm, QStringLiteral("Command1"));
      QStringList codes;
      // Looks for each code on a line of its own, since a single letter would also turn up inside
      // other words of the report.
      for (const QString& code : QStringList{"A", "B", "C", "D", "E", "F"})
        if (driver->lastReportText.contains(QStringLiteral("\n%1\n").arg(code))) codes << code;
      return codes;
    };

    clickCell(1, 0);   // not the mark column: nothing changes
    QCOMPARE(column(b, "C", QStringLiteral("选择")), QString());
    // Column 8 holds the mark. A click writes it to the grid and to kuchun at once, and a second
    // click takes it away again.
    clickCell(1, 8);
    QCOMPARE(m->index(1, 8).data().toString(), QStringLiteral("√"));
    QCOMPARE(column(b, "C", QStringLiteral("选择")), QStringLiteral("√"));
    QCOMPARE(printed(), QStringList{"C"});
    QCOMPARE(driver->reportTitles.last(), QStringLiteral("库存报警报表"));
    QVERIFY(driver->lastReportText.contains(QStringLiteral("库存报警表")));
    QVERIFY(!driver->lastReportText.contains(QStringLiteral("above the upper limit")));   // no name column
    clickCell(1, 8);
    QCOMPARE(column(b, "C", QStringLiteral("选择")), QString());

    testing::click(alarm, QStringLiteral("Command2"));
    // Marks everything in the list, so A, D and F, which are not listed, stay out of the print.
    QCOMPARE(printed(), (QStringList{"B", "C", "E"}));
    // Back within its limits: keeps its mark, but is no longer printed.
    b.execute(QStringLiteral("update kuchun set 库存数量 = 5 where 货品编码 = 'E'"));
    // Printing checks the quantity in the table again and not the one loaded: E now has 5, between
    // its limits 3 and 100.
    QCOMPARE(printed(), (QStringList{"B", "C"}));
    QCOMPARE(column(b, "E", QStringLiteral("选择")), QStringLiteral("√"));
    testing::click(alarm, QStringLiteral("Command3"));
    // The previous report contained B and C, so an empty list also shows that a new report took
    // its place.
    QCOMPARE(printed(), QStringList{});
    // The list keeps the goods it loaded, so E is cleared too.
    QCOMPARE(b.scalar(QStringLiteral("select count(*) from kuchun where 选择 = '√'")).toInt(), 0);
  }

private:
};

QTEST_MAIN(StockViewsTest)
#include "StockViewsTest.moc"
