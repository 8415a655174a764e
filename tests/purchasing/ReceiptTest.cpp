// LORVAN_DB_TEST
// The purchase receipt: its save in one transaction (stock, lines, order completion, index row,
// payable, log), failures that leave every table as it was, and the form's line entry and buttons.
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "core/DocumentSteps.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/ReceiptService.h"
#include "purchasing/shouhuo.h"
#include "support/FormTest.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/XlsxCells.h"
#include "support/Widgets.h"

using purchasing::ReceiptLine;

namespace {

// The open editor of the count column.
QLineEdit* countEditor(QTableWidget* grid) {
  // Matches on the "column" property each editor carries. An editor without it reads as 0 and is
  // passed over, and nullptr means no count editor is open yet, so callers have to poll.
  for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
    if (e->property("column").toInt() == 3) return e;
  return nullptr;
}

}  // namespace

// The expected figures rest on what the fixture supplies: a current day of 2024/05/07, 10 of each
// of G1 to G3 in 原料仓 and none in 成品仓, G1 at 1.50 with twelve to a box, and no 成品仓 row for G5. A
// change to that data shifts the numbers in nearly every test here.
class ReceiptTest : public testing::FormTest {
  Q_OBJECT
private slots:
  // Qt Test calls this before each test function and again before each data row, so no case sees
  // the stock, numbers or messages left by the one before.
  void init() { fixture::start(dbs, driver); }

  void savedReceiptRowByRow() {
    auto& c = dbs->business;
    const QString order = QStringLiteral("CD-2024/05/06-0001");
    // The insert order matters: the rows get IDs 1, 2 and 3, and the checks on 完成数量 below pick the
    // two G1 lines by those IDs.
    for (const auto& [code, qty] : QList<QPair<QString, double>>{{"G1", 100}, {"G1", 50}, {"G2", 10}})
      c.execute("insert into CgddB (单号, 货品编码, 数量, 完成数量) values (?, ?, ?, 0)", {order, code, qty});
    // Only this line names an order, so only it may complete one. The G2 line of the same order
    // stays open although G2 is received too.
    ReceiptLine boxes = fixture::receiptLine("G1", "螺丝 M6", 24, 1.5, order);
    boxes.count = 2;
    // The last line has no goods code. It must be dropped without an error and without using a
    // line number, so the saved rows are numbered 1 to 3.
    const QList<ReceiptLine> lines{boxes, fixture::receiptLine("G2", "垫片", 1000, 0.25), fixture::receiptLine("G3", "钢板 2mm", 10, 120),
                                   fixture::receiptLine("", "", 0, 0)};
    // The blank after the supplier's name is deliberate: the receipt lines and the payable keep
    // it, while the index row is expected without it.
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金 ", "成品仓", "李四", "箱", "张三"};
    const docs::SaveOutcome out =
        purchasing::saveReceipt(c, h, "SH-2024/05/07-0001", lines, [](const QString&) { return true; });
    QCOMPARE(out.status, docs::SaveOutcome::Saved);

    // Amounts are quantity times price: 24 × 1.5 = 36, 1000 × 0.25 = 250 and 10 × 120 = 1200.
    // Their sum, 1486, is what the index row and the payable must carry.
    QCOMPARE(fixture::dump(c, {"Csouhuo"}),
             QStringList({"Csouhuo: 成品仓|G1|螺丝 M6|五金|原材料|个|1.5|2|24|36|华丰五金 |2024/05/07|SH-2024/05/07-0001||箱|李四|0|"
                          "CD-2024/05/06-0001|1",
                          "Csouhuo: 成品仓|G2|垫片|五金|原材料|个|0.25||1000|250|华丰五金 |2024/05/07|SH-2024/05/07-0001||箱|李四|0||2",
                          "Csouhuo: 成品仓|G3|钢板 2mm|五金|原材料|个|120||10|1200|华丰五金 |2024/05/07|SH-2024/05/07-0001||箱|李四|0||3"}));
    // Stock rises by the same amount in the goods total and in the receiving warehouse only.
    for (const auto& [code, qty] : QList<QPair<QString, double>>{{"G1", 24}, {"G2", 1000}, {"G3", 10}}) {
      // The goods total starts at 10, so G1 ends at 10 + 24 = 34, while 成品仓 starts at 0 and ends
      // at 24.
      QCOMPARE(fixture::stockOf(c, code), 10 + qty);
      QCOMPARE(fixture::stockOf(c, code, "成品仓"), qty);
      QCOMPARE(fixture::stockOf(c, code, "原料仓"), 10.0);
    }
    // The first order line of the goods takes the received quantity; the second stays.
    QCOMPARE(fixture::dump(c, {"CgddB"}).join(';').count("|24|"), 1);
    QCOMPARE(c.scalar("select 完成数量 from CgddB where ID = 1").toDouble(), 24.0);
    QCOMPARE(c.scalar("select 完成数量 from CgddB where ID = 2").toDouble(), 0.0);

    QSqlQuery idx = c.select("select 日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 仓库, 已付金额, 已退金额, 未付款, 合同号, "
                             "收款期限, 执行完毕 from SearchDG");
    QVERIFY(idx.next());
    // 金额 is a plain number, but 未付款 is text with a thousands separator, so the same 1486 reads
    // differently in the two columns.
    const QStringList want{"2024/05/07", "采购收货", "SH-2024/05/07-0001", "华丰五金", "1486", "", "Csouhuo", "李四",
                           "成品仓", "0", "0", "1,486.00", "", "", "否"};
    for (int i = 0; i < want.size(); ++i) QCOMPARE(idx.value(i).toString(), want[i]);
    QCOMPARE(idx.value(4).metaType().id(), int(QMetaType::Double));   // a number, not text
    // However many lines the receipt has, it gets a single index row.
    QVERIFY(!idx.next());

    QCOMPARE(fixture::dump(c, {"YFKminxi"}),
             QStringList{"YFKminxi: 1|华丰五金 |2024/05/07|SH-2024/05/07-0001|采购收货|1486|0|0|0"});
    QSqlQuery log = c.select("select 操作人, 对象, 属性, 单据 from Rzhi");
    QVERIFY(log.next());
    QCOMPARE(QStringList({log.value(0).toString(), log.value(1).toString(), log.value(2).toString(), log.value(3).toString()}),
             QStringList({"张三", "采购收货", "保存", "SH-2024/05/07-0001"}));
  }

  void saveOfADeletedNumberWaitsBeforeTakingStock() {
    // The test depends on two connections blocking each other on row locks, so it runs only
    // against PostgreSQL.
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    const QString number = QStringLiteral("SH-2024/05/07-0001");
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "李四", "箱", "张三"};
    const QList<ReceiptLine> lines{fixture::receiptLine("G1", "螺丝 M6", 5, 1)};
    const auto yes = [](const QString&) { return true; };
    QCOMPARE(purchasing::saveReceipt(c, h, number, lines, yes).status, docs::SaveOutcome::Saved);
    // One workstation deletes the receipt (its index row locked first, then the stock); another
    // saves a receipt under the same number meanwhile. The second must wait before it takes any
    // stock row, or each would wait on the other.
    docs::SaveOutcome second;
    std::atomic<bool> started{false};
    // Holds the lock on the index row from the next line until the commit below. The second save
    // has to run into that lock.
    db::Transaction tx(c);
    QCOMPARE(docs::lockIndexRow(c, number, QStringLiteral("采购收货")).rows, 1);
    QThread* t = QThread::create([&] {
      db::Connection other;   // a connection lives in the thread that opened it
      dbs->openAnother(other);
      started = true;
      second = purchasing::saveReceipt(other, h, number, lines, yes);
    });
    t->start();
    // The flag only says that the second connection is open. The pause after it gives the save
    // time to reach the lock, and a thread still running by then is taken as waiting.
    QTRY_VERIFY(started.load());
    QTest::qWait(300);
    QVERIFY(!t->isFinished());
    // Runs inside the open transaction and needs the G1 stock rows. Had the second save already
    // taken them, the two would now be waiting on each other.
    purchasing::eraseReceipt(c, number, QStringLiteral("张三"));
    tx.commit();
    // The time limit turns a deadlock into a failed test instead of a hang.
    QVERIFY(t->wait(20000));
    delete t;
    QCOMPARE(second.status, docs::SaveOutcome::Saved);
    QCOMPARE(second.number, number);   // freed by the delete
    // The first save adds 5, the delete takes it back and the second save adds 5 again: 5 in the
    // warehouse and 10 + 5 = 15 in total. A delete that left the stock alone would give 10 and 20.
    QCOMPARE(fixture::stockOf(c, "G1", "成品仓"), 5.0);
    QCOMPARE(fixture::stockOf(c, "G1"), 15.0);
  }

  void saveWaitingOnItsNumberHoldsNoStock() {
    if (!testing::onPostgres()) QSKIP("needs a server shared by two workstations");
    auto& c = dbs->business;
    const QString number = QStringLiteral("SH-2024/05/07-0001");
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "李四", "箱", "张三"};
    const auto yes = [](const QString&) { return true; };
    // One workstation is saving the number, its writes done but not committed; another saves the
    // same number meanwhile, with other goods. That one must wait before it takes its stock rows: a
    // delete of the number, once the first commits, would lock the number and then want them.
    std::atomic<bool> inside{false}, release{false};
    docs::SaveOutcome first, second;
    QThread* w = QThread::create([&] {
      db::Connection other;
      dbs->openAnother(other);
      // Uses saveNumbered directly because its callback runs after the number is assigned and
      // before the commit. Parking the thread there keeps the number and the G2 rows written but
      // uncommitted.
      first = docs::saveNumbered(other, *docs::typeByPrefix(QStringLiteral("SH")), h.date, number, yes, [&](const QString& n) {
        purchasing::ReceiptHeader numbered = h;
        numbered.number = n;
        purchasing::writeReceipt(other, numbered, {fixture::receiptLine("G2", "垫片", 3, 1)});
        inside = true;
        while (!release) QThread::msleep(10);
      });
    });
    w->start();
    QTRY_VERIFY(inside.load());
    QThread* z = QThread::create([&] {
      db::Connection other;
      dbs->openAnother(other);
      // Saves G1 where the first save wrote G2, so the two share no goods and the number is what
      // makes this one wait.
      second = purchasing::saveReceipt(other, h, number, {fixture::receiptLine("G1", "螺丝 M6", 5, 1)}, yes);
    });
    z->start();
    QTest::qWait(300);
    QVERIFY(!z->isFinished());
    // The result is kept in a flag and checked only after both threads have ended, so a locked row
    // does not leave the test while the first thread is still parked.
    bool free = true;
    try {
      db::Transaction tx(c);
      // With nowait a locked row raises an error at once instead of waiting, which makes this a
      // probe: DbError means that the waiting save already holds its G1 stock row.
      c.select(QStringLiteral("select 库存数量 from FCkuchun where 货品编码 = 'G1' and 分仓库名 = '成品仓' for update nowait"));
    } catch (const db::DbError&) {
      free = false;
    }
    // Must come before the waits: the first thread loops until this is set, and the second cannot
    // go on until the first has committed.
    release = true;
    QVERIFY(w->wait(20000));
    QVERIFY(z->wait(20000));
    delete w;
    delete z;
    QVERIFY(free);
    QCOMPARE(first.number, number);
    QCOMPARE(second.status, docs::SaveOutcome::Saved);
    // Once the first save commits, the wanted number is taken, so the second receipt moves on to
    // the next one of the day.
    QCOMPARE(second.number, QStringLiteral("SH-2024/05/07-0002"));
  }

  void failedSaveLeavesEveryTableAsItWas_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("fifth line has no warehouse row") << "stock" << "该货品在分仓中没找到或错误！";
    QTest::newRow("index row refused") << "index" << "保存失败：";
    QTest::newRow("no line with goods") << "empty" << "没有满足条件的记录要保存！";
  }
  void failedSaveLeavesEveryTableAsItWas() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto& c = dbs->business;
    // The goods that can fail stand in the fifth line, behind four good ones, so a save that kept
    // its earlier work would show up in the dump. In the other cases the fifth line is a second G1
    // line.
    QList<ReceiptLine> lines{fixture::receiptLine("G1", "螺丝 M6", 1, 1.5), fixture::receiptLine("G2", "垫片", 2, 0.25),
                             fixture::receiptLine("G3", "钢板 2mm", 3, 120), fixture::receiptLine("G4", "胶水", 4, 12.35),
                             fixture::receiptLine(fault == "stock" ? "G5" : "G1", "油漆", 5, 30)};
    // A name without a code does not count as goods, so neither of these lines can be saved.
    if (fault == "empty") lines = {fixture::receiptLine("", "螺丝 M6", 1, 1.5), fixture::receiptLine("", "", 0, 0)};
    const QStringList before = fixture::dump(c, fixture::businessTables());
    // Armed after the first dump, and anchored to the start of the statement so that only the
    // insert into the index fails and not queries that merely mention the table.
    if (fault == "index") db::Connection::failMatching(QRegularExpression("^insert into SearchDG"));
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "", "", "张三"};
    const docs::SaveOutcome out =
        purchasing::saveReceipt(c, h, "SH-2024/05/07-0001", lines, [](const QString&) { return true; });
    fixture::verifyNotSaved(out, message);
    QCOMPARE(fixture::dump(c, fixture::businessTables()), before);
  }

  void freshFormRemembersTheCountingUnit() {
    // Has to precede show(): the form takes the unit from this row when it opens and uses it as
    // the heading of the count column.
    dbs->work.execute("update JiyiZL set CS = ?", {QStringLiteral("箱")});
    QWidget* f = Forms::show("shouhuo");
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("0.00"));
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SH-2024/05/07-0001"));
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QStringLiteral("箱"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("采购收货"));
    testing::control<QComboBox>(f, "Combo4")->setEditText(QStringLiteral("个"));
    // Unloading is what writes the edited unit back to the work database, so the check has to
    // follow it.
    Forms::unload("shouhuo");
    QCOMPARE(dbs->work.scalar("select CS from JiyiZL").toString(), QStringLiteral("个"));
  }

  void linesTypedIntoTheGridAndSaved() {
    dbs->work.execute("update JiyiZL set CS = ?", {QStringLiteral("箱")});
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText(QStringLiteral("华丰五金"));
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    auto cell = [&](int r, int c) { return grid->item(r, c)->text(); };
    // Columns: 0 code, 1 name, 2 unit, 3 count, 4 quantity, 5 price, 6 amount, 7 remark, 8 order.
    f->enterCell(0, 0, "G1");
    QCOMPARE(QStringList({cell(0, 1), cell(0, 2), cell(0, 4), cell(0, 5), cell(0, 6)}),
             QStringList({"螺丝 M6", "个", "0", "1.50", "0.00"}));
    f->enterCell(0, 3, "2");   // two boxes of twelve
    QCOMPARE(QStringList({cell(0, 3), cell(0, 4), cell(0, 6)}), QStringList({"2", "24", "36.00"}));
    f->enterCell(1, 0, "G4");
    f->enterCell(1, 4, "10");
    // The price is rounded to two places before it is multiplied: 12.346 becomes 12.35 and ten of
    // them make 123.50, not 123.46. With the 36.00 above, the total is 159.50.
    f->enterCell(1, 5, "12.346");
    QCOMPARE(QStringList({cell(1, 5), cell(1, 6)}), QStringList({"12.35", "123.50"}));
    f->enterCell(1, 7, "急用");
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("159.50"));

    // Refusals: a line without goods, numbers that are not numbers, an unknown code.
    driver->clear();
    f->enterCell(2, 4, "5");
    f->enterCell(1, 4, "abc");
    f->enterCell(1, 5, "x1");
    f->enterCell(2, 3, "1");
    QCOMPARE(driver->texts(), QStringList({"你没有选择货品！", "数量不是数字！", "成本价格不是数字！", "你没有选择产品！"}));
    // An unknown code leaves the name empty. The check after it shows that the refused "abc" left
    // the earlier quantity of 10 in place.
    f->enterCell(2, 0, "NOPE");
    QCOMPARE(cell(2, 1), QString());
    QCOMPARE(cell(1, 4), QStringLiteral("10"));

    // This button saves and keeps the form open, unlike Command1 in the later tests.
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select 金额 from SearchDG").toDouble(), 159.5);
    QCOMPARE(dbs->business.scalar("select 数量 from Csouhuo where 货品编码 = 'G1'").toDouble(), 24.0);
    QCOMPARE(dbs->business.scalar("select 备注 from Csouhuo where 货品编码 = 'G4'").toString(), QStringLiteral("急用"));
    // The form starts the next receipt of the same day with the same header.
    QCOMPARE(testing::control<QLineEdit>(f, "Text1")->text(), QStringLiteral("SH-2024/05/07-0002"));
    // After a save the total is blank, whereas a newly opened form shows 0.00.
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QString());
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(cell(0, 0), QString());
    QCOMPARE(testing::control<QLineEdit>(f, "Text4")->text(), QStringLiteral("成品仓"));
  }

  void typingAndEnterInACell() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    grid->setCurrentCell(0, 0);
    // The cell editor is created as a child of the viewport, which is where the next line looks
    // for it.
    grid->editItem(grid->item(0, 0));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "G2");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("垫片"));
    QTRY_COMPARE(grid->currentColumn(), 3);   // on to the count
    // Letters never reach a count cell.
    QLineEdit* count = nullptr;
    // The count editor opens by itself after the move, so the lookup is repeated while events are
    // processed; the pointer is assigned inside the condition.
    QTRY_VERIFY((count = countEditor(grid)));
    QTest::keyClicks(count, "a3b");
    QCOMPARE(count->text(), QStringLiteral("3"));
  }

  void picksFillTheFirstFreeLinesAndGrow() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    for (int i = 1; i <= 9; ++i)
      f->Addg(fixture::picked(QStringLiteral("G%1").arg(i % 4 + 1), QStringLiteral("货品%1").arg(i), 3, 1.005));
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    // A new form has eight lines, so the ninth pick has to add one.
    QCOMPARE(grid->rowCount(), 9);
    QCOMPARE(grid->item(8, 1)->text(), QStringLiteral("货品9"));
    QCOMPARE(QStringList({grid->item(0, 4)->text(), grid->item(0, 5)->text(), grid->item(0, 6)->text()}),
             QStringList({"3", "1.01", "3.03"}));   // the quantity as typed in the picker
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("27.27"));
  }

  void deletingLinesKeepsTheLineCount() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    for (int r = 0; r < 4; ++r) f->enterCell(r, 0, QStringLiteral("G%1").arg(r + 1));
    // Drops any selection left by the entries, so that exactly rows 1 and 2 are marked for
    // deletion.
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 0), true);
    testing::click(f, "Command3");
    // Two lines go, G4 moves up to row 1, and blank lines at the end bring the grid back to eight.
    QCOMPARE(grid->rowCount(), 8);
    QCOMPARE(QStringList({grid->item(0, 0)->text(), grid->item(1, 0)->text(), grid->item(2, 0)->text()}),
             QStringList({"G1", "G4", ""}));
  }

  // The export writes quantities, prices and amounts as numbers in their display patterns, so the
  // workbook sums to the document's total.
  void exportWritesNumbersThatSumToTheTotal() {
    QTemporaryDir dir;
    exportgrid::setFolder(dir.path());
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "480");
    f->enterCell(1, 0, "G3");
    f->enterCell(1, 4, "34.4");
    f->enterCell(2, 0, "G4");
    f->enterCell(2, 4, "10");
    f->enterCell(2, 5, "12.346");
    // 480 × 1.50 = 720, 34.4 × 120 = 4128 and 10 × 12.35 = 123.50 add up to 4,971.50.
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), QStringLiteral("4,971.50"));
    testing::click(f, "Label13");
    // The temporary directory is deleted when this test ends, so the export must not go on
    // pointing at it.
    exportgrid::setFolder(QString());
    QCOMPARE(driver->opened.size(), 1);
    QCOMPARE(driver->lastText(), "已导出到：" + QDir::toNativeSeparators(driver->opened.first().toLocalFile()));

    const QMap<QString, testing::Cell> cells = testing::readCells(driver->opened.first().toLocalFile());
    QHash<QString, QString> columnOf;   // heading -> column letter
    int headingRow = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
      if (QStringList{"数量", "单价", "金额"}.contains(it.value().value)) {
        // Splits a cell key such as "C3" into column and row, which works only while the headings
        // stand in single-letter columns.
        columnOf.insert(it.value().value, it.key().left(1));
        headingRow = it.key().mid(1).toInt();
      }
    QCOMPARE(columnOf.size(), 3);
    const QHash<QString, QString> patterns{{"数量", "##0.####"}, {"单价", "##0.00"}, {"金额", "#,##0.00"}};
    double sum = 0;
    for (int row = headingRow + 1; row <= headingRow + 3; ++row) {
      for (const QString& heading : patterns.keys()) {
        const testing::Cell c = cells.value(columnOf.value(heading) + QString::number(row));
        QVERIFY2(c.number && !c.value.isEmpty(), qPrintable(heading + " " + c.value));
        // A whole quantity takes the pattern's whole part, so the spreadsheet shows no point.
        const bool whole = heading == QStringLiteral("数量") && c.value.toDouble() == std::trunc(c.value.toDouble());
        QVERIFY2(c.format == (whole ? QStringLiteral("##0") : patterns.value(heading)), qPrintable(heading + " [" + c.value + "] " + c.format));
      }
      sum += cells.value(columnOf.value("金额") + QString::number(row)).value.toDouble();
    }
    QCOMPARE(cells.value(columnOf.value("数量") + QString::number(headingRow + 1)).value, QStringLiteral("480"));
    QCOMPARE(sum, 4971.5);
  }

  void saveButton_data() {
    QTest::addColumn<QList<int>>("answers");   // ui::Answer values in order
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closed");
    QTest::newRow("no closes without saving") << QList<int>{int(ui::Answer::No)} << false << true;
    QTest::newRow("yes saves and closes") << QList<int>{int(ui::Answer::Yes)} << true << true;
  }
  void saveButton() {
    QFETCH(QList<int>, answers);
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText(QStringLiteral("华丰五金"));
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "5");
    // The answers are queued before the click because the question is asked and answered while the
    // click is being handled.
    for (int a : answers) driver->answers.enqueue(ui::Answer(a));
    testing::click(f, "Command1");
    QCOMPARE(driver->messages.first().text, QStringLiteral("你是否要保存"));
    // QTEST compares with the named column of the current data row, so the same lines serve both
    // answers.
    QTEST(dbs->business.scalar("select count(*) from SearchDG").toInt() == 1, "saved");
    QTEST(Forms::find("shouhuo") == nullptr, "closed");
  }

  void saveRefusedByStockKeepsFormAndLines() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText(QStringLiteral("华丰五金"));
    f->enterCell(0, 0, "G5");   // no row in 成品仓
    f->enterCell(0, 4, "5");
    testing::click(f, "Command1");
    // Takes the last message because Command1 first asks whether to save; the refusal comes after
    // that.
    QCOMPARE(driver->texts().last(), QStringLiteral("该货品在分仓中没找到或错误！"));
    // The form would have closed after a successful save. Here it must stay open with its line, so
    // that the user can correct the entry.
    QVERIFY(Forms::find("shouhuo"));
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0)->text(), QStringLiteral("G5"));
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 0);
  }
};

// Supplies a main with an application object, which the widgets need. The moc file has to be
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ReceiptTest)
#include "ReceiptTest.moc"
