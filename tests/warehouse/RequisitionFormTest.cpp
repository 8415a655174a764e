// LORVAN_DB_TEST
// The requisition form and its lines: numbering, blank lines, the remembered unit, department and
// staff, line entry from the picker and by typed codes, counts, processes, deleting lines, hostile
// input and the export.
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "support/FormTest.h"
#include "warehouse/MaterialFixture.h"
#include "warehouse/linliao.h"
#include "widgets/form/ExportGrid.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"

namespace requisition_form_test {

using testing::control;

namespace {
// Positions of the grid columns, from Code at 0 to Remark at 6, as enterCell and cell take them.
// RequisitionTest passes the same positions as bare numbers, so a column put in between changes
// both.
enum Column { Code, Name, Process, Unit, Count, Quantity, Remark };
}

class RequisitionFormTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // QtTest calls this before each test function and each data row, so no row sees lines or stock
  // left by the one before.
  void init() { fixture::start(dbs, driver, fixture::seedMaterial); }

  // The serial goes on from the same day and the same kind of document: 0041 gives 0042, while
  // 0077 of the day before and 0099 of another kind are passed over. The blanks stored around the
  // unit are trimmed on loading.
  void aNewRequisition() {
    auto& c = dbs->business;
    // The date column is cut out of the number itself: ten characters after the three of "LL-"
    // give 2024/05/07.
    for (const char* n : {"LL-2024/05/07-0041", "LL-2024/05/06-0077"})
      c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号) values (?, '领料', ?)"),
                {QString::fromLatin1(n).mid(3, 10), QString::fromLatin1(n)});
    c.execute(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号) values ('2024/05/07', '退料', 'TL-2024/05/07-0099')"));
    dbs->work.execute(QStringLiteral("update JiyiZL set LL = ' 盒 '"));
    auto* f = form();
    QCOMPARE(control<QLineEdit>(f, "Text1")->text(), QStringLiteral("LL-2024/05/07-0042"));
    QCOMPARE(ids(), QList<qint64>({1, 2, 3, 4}));
    QCOMPARE(control<QComboBox>(f, "Combo1")->currentText(), QStringLiteral("盒"));
    QCOMPARE(grid()->horizontalHeaderItem(Count)->text(), QStringLiteral("盒"));
    // isVisibleTo asks whether the widget would show with its form, so the result doesn't depend
    // on the form being on screen.
    QVERIFY(!control<QWidget>(f, "C_jine")->isVisibleTo(f));

    // A department refills the staff list; the person typed stays.
    control<QLineEdit>(f, "Text2")->setText(QStringLiteral("外人"));
    testing::choose(f, "List1", QStringLiteral("车间一"));
    QCOMPARE(control<QLineEdit>(f, "Text9")->text(), QStringLiteral("车间一"));
    auto* staff = control<QComboBox>(f, "sg");
    QCOMPARE(staff->count(), 2);
    QCOMPARE(staff->itemText(1), QStringLiteral("赵六"));
    QCOMPARE(control<QLineEdit>(f, "Text2")->text(), QStringLiteral("外人"));
    testing::choose(f, "sg", QStringLiteral("王五"));
    QCOMPARE(control<QLineEdit>(f, "Text2")->text(), QStringLiteral("王五"));

    // A unit typed that is not in the list is remembered.
    control<QComboBox>(f, "Combo1")->setEditText(QStringLiteral("托"));
    // Unloading is what writes the unit back, so it has to come before JiyiZL is read.
    Forms::unload("linliao");
    QCOMPARE(dbs->work.scalar("select LL from JiyiZL").toString(), QStringLiteral("托"));
  }

  void lineEntry_data() {
    QTest::addColumn<QString>("code");     // typed into row 0 first ("" none, "pick" the picker's G2)
    QTest::addColumn<QString>("unit");     // counting unit
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("row0"); // code, name, count, quantity, then the message
    QTest::newRow("picked fills the first free line") << "pick" << "个" << -1 << "" << QStringList{"G2", "垫片", "", "3", ""};
    QTest::newRow("known code") << "" << "个" << int(Code) << "G1" << QStringList{"G1", "螺丝 M6", "", "0", ""};
    QTest::newRow("unknown code") << "" << "个" << int(Code) << "ZZ" << QStringList{"", "", "", "", ""};
    // The check also meets the code's own line: typing G1 again over G1, even with a blank behind
    // it, is refused, and the line stays as it was.
    QTest::newRow("duplicate code") << "G1" << "个" << int(Code) << "G1 " << QStringList{"G1", "螺丝 M6", "", "0", "货品重复!"};
    QTest::newRow("count, base unit") << "G1" << "个" << int(Count) << "2.5" << QStringList{"G1", "螺丝 M6", "2.5", "2.5", ""};
    // A count is converted to the base unit for the quantity: 2.5 boxes of G1 give 30, at 12 to
    // the box.
    QTest::newRow("count, boxes") << "G1" << "箱" << int(Count) << "2.5" << QStringList{"G1", "螺丝 M6", "2.5", "30", ""};
    QTest::newRow("empty count") << "G1" << "个" << int(Count) << " " << QStringList{"G1", "螺丝 M6", "", "0", ""};
    QTest::newRow("count not a number") << "G1" << "个" << int(Count) << "2..5" << QStringList{"G1", "螺丝 M6", "", "0", "请输入数字！"};
    QTest::newRow("count without goods") << "" << "个" << int(Count) << "2" << QStringList{"", "", "", "", "你没有选择产品！"};
    QTest::newRow("count without rule") << "G2" << "箱" << int(Count) << "2" << QStringList{"G2", "垫片", "", "0", "G2单位换算不成立！"};
    QTest::newRow("quantity") << "G1" << "个" << int(Quantity) << "7.125" << QStringList{"G1", "螺丝 M6", "", "7.125", ""};
    QTest::newRow("quantity not a number") << "G1" << "个" << int(Quantity) << "x" << QStringList{"G1", "螺丝 M6", "", "0", "数量不是数字！"};
    QTest::newRow("quantity without goods") << "" << "个" << int(Quantity) << "1" << QStringList{"", "", "", "", "你没有选择货品！"};
    // 1e308 still parses as a double, but twelve times as much does not fit one. The line keeps
    // its old count and quantity.
    QTest::newRow("huge count") << "G1" << "箱" << int(Count) << "1e308" << QStringList{"G1", "螺丝 M6", "", "0", "数字太大！"};
    // Refused in the base unit too, although a double could hold it, so the limit lies well below
    // the overflow of the type.
    QTest::newRow("thirty digits") << "G1" << "个" << int(Count) << QString(30, '9') << QStringList{"G1", "螺丝 M6", "", "0", "数字太大！"};
  }
  void lineEntry() {
    QFETCH(QString, code);
    QFETCH(QString, unit);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, row0);
    auto* f = form();
    control<QComboBox>(f, "Combo1")->setEditText(unit);
    if (code == QLatin1String("pick")) f->Addg(fixture::picked("G2", "垫片", 3, 0.25));
    else if (!code.isEmpty()) f->enterCell(0, Code, code);
    // Drops what the preparation may have said, so the text compared below comes from the typed
    // value alone.
    driver->clear();
    if (column >= 0) f->enterCell(0, column, typed);
    // takeLast also shortens row0 to the four cell texts that the next comparison needs, so these
    // two checks can't change places.
    QCOMPARE(driver->lastText(), row0.takeLast());
    QCOMPARE(QStringList({cell(0, Code), cell(0, Name), cell(0, Count), cell(0, Quantity)}), row0);
    QCOMPARE(ids().size(), 4);
  }

  void aProcessIsChosenWithoutChangingTheQuantity() {
    auto* f = form();
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Quantity, "3");
    f->processButton_Click(0);
    auto* list = control<QListWidget>(Forms::find("SellGx"), "List1");
    QCOMPARE(list->count(), 1);
    // Emits the list's signal directly in place of a mouse click.
    list->itemClicked(list->item(0));
    QCOMPARE(cell(0, Process), QStringLiteral("打磨"));
    QCOMPARE(cell(0, Quantity), QStringLiteral("3"));
    // A blank line opens no picker.
    f->processButton_Click(1);
    QVERIFY(!Forms::find("SellGx"));
  }

  void deletingLinesKeepsTheirNumber() {
    auto* f = form();
    for (int r = 0; r < 4; ++r) f->enterCell(r, Code, QStringLiteral("G%1").arg(r + 1));
    // Only the first press is answered with Cancel, and the four lines must survive it. The second
    // press finds the queue empty and goes through on the driver's default answer, with the
    // selection still in place.
    driver->answers.enqueue(ui::Answer::Cancel);
    grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 3, 0), true);
    testing::click(f, "Command3");
    QCOMPARE(ids(), QList<qint64>({1, 2, 3, 4}));
    testing::click(f, "Command3");
    QCOMPARE(driver->messages.first().text, QStringLiteral("你确认要删除吗？"));
    // Three lines at most go per press; as many blank lines come back at the end.
    QCOMPARE(ids(), QList<qint64>({4, 5, 6, 7}));
    QCOMPARE(cell(0, Code), QStringLiteral("G4"));
  }

  // Typed text is matched and kept as plain text: as a code it finds no goods and the cell goes
  // blank, as a remark it stays whole, quotes included. Neither entry may touch the business
  // tables, because lines wait in the work database until saved.
  void hostileTextStaysOutOfTheBusinessDatabase() {
    auto* f = form();
    const QStringList before = fixture::dump(dbs->business, fixture::materialTables());
    const QString quoted = QStringLiteral("x' or '1'='1") + QString(190, QLatin1Char('"'));
    f->enterCell(0, Code, quoted);
    QCOMPARE(cell(0, Code), QString());
    f->enterCell(0, Code, "G1");
    f->enterCell(0, Remark, quoted);
    QCOMPARE(cell(0, Remark), quoted);
    QCOMPARE(fixture::dump(dbs->business, fixture::materialTables()), before);
  }

  void theExportHasItsHeaderAndFooterAndVisibleColumnsOnly() {
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    auto* f = form();
    testing::choose(f, "Combo2", QStringLiteral("原料仓"));
    testing::choose(f, "List1", QStringLiteral("车间二"));
    control<QLineEdit>(f, "Text2")->setText(QStringLiteral("钱七"));
    f->enterCell(0, Code, "G3");
    f->enterCell(0, Quantity, "2");
    testing::click(f, "Label15");
    // The folder setting outlives this function, so it is reset before the temporary directory
    // goes.
    exportgrid::setFolder(QString());
    QCOMPARE(driver->opened.size(), 1);
    const auto cells = testing::readCells(driver->opened.first().toLocalFile());
    QStringList texts;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) texts << it.value().value;
    for (const QString& t : {QStringLiteral("领　料　单　据"), QStringLiteral("单号:LL-2024/05/07-0001"), QStringLiteral("领料仓:原料仓"),
                             QStringLiteral("生产批次："), QStringLiteral("用料计划单编号："), QStringLiteral("领料人:钱七"),
                             QStringLiteral("领料部门：车间二"), QStringLiteral("产品名称"), QStringLiteral("钢板 2mm")})
      QVERIFY2(texts.contains(t), qPrintable(t));
    // The filter looks inside longer cells as well, so a price heading or total joined to other
    // text is also caught.
    for (const QString& t : {QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("240.00"), QStringLiteral("合 计:")})
      QVERIFY2(!texts.contains(t) && !texts.filter(t).size(), qPrintable(t));
  }

private:
  linliao* form() { return static_cast<linliao*>(Forms::show("linliao")); }
  // Looks up the form already open, so form() has to be called first.
  QTableWidget* grid() { return control<QTableWidget>(Forms::find("linliao"), "MSHFlexGrid1"); }
  // A cell without an item reads as empty text, the same as a blank one.
  QString cell(int row, int column) {
    auto* item = grid()->item(row, column);
    return item ? item->text() : QString();
  }
  // Reads the buffer table, not the grid, so it shows which lines were really removed or added.
  QList<qint64> ids() {
    QList<qint64> out;
    QSqlQuery q = dbs->work.select("select ID from ClinliaoA order by ID");
    while (q.next()) out << q.value(0).toLongLong();
    return out;
  }
};

QTEST_MAIN(RequisitionFormTest)

}  // namespace requisition_form_test

#include "RequisitionFormTest.moc"
