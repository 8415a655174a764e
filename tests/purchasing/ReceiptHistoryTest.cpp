// LORVAN_DB_TEST
// Saved receipts: browsing back and forth, opening one by number, deleting one (everything it
// stored undone, refused once paid or returned) and printing one.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/Clock.h"
#include "platform/Transaction.h"
#include <QDateEdit>
#include <QComboBox>
#include "purchasing/PurchaseFixture.h"
#include "purchasing/ReceiptService.h"
#include "purchasing/shouhuo.h"
#include "support/FormTest.h"
#include "widgets/form/Forms.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

// Most tests store receipts through the service or the form, then drive the shouhuo form by its
// control names: Label9 steps back, Label10 forward, Command4 saves, Command5 deletes and Label11
// prints. The scripted driver records the messages and reports the form produces, and the tables
// are read directly to see what was stored.
class ReceiptHistoryTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }

  void browsingBothWays() {
    save("2024/05/06", "SH-2024/05/06-0001", "G1");
    save("2024/05/07", "SH-2024/05/07-0002", "G2");
    save("2024/05/07", "SH-2024/05/07-0005", "G3");
    save("2024/05/07", "SH-2024/05/07-0010", "G4");
    {
      // eraseReceipt works inside the caller's transaction, so the delete takes effect only with
      // the commit here.
      db::Transaction tx(dbs->business);
      purchasing::eraseReceipt(dbs->business, "SH-2024/05/07-0005", "张三");
      tx.commit();
    }
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    // A new receipt gets the day's highest serial plus one, 10 + 1 = 11; the gaps, among them the
    // deleted 5, are not filled.
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0011"));
    QStringList seen;
    // Four steps over three receipts: the last finds nothing earlier, stays on the first receipt
    // and gives the message. Serial 5 is passed over because it was deleted.
    for (int i = 0; i < 4; ++i) {
      testing::click(f, "Label9");
      seen << number(f) + " " + cellText(f, 0, 0);
    }
    QCOMPARE(seen, QStringList({"SH-2024/05/07-0010 G4", "SH-2024/05/07-0002 G2", "SH-2024/05/06-0001 G1",
                                "SH-2024/05/06-0001 G1"}));
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));
    // While a saved receipt is shown nothing can be saved; the delete takes the save's place.
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("已往收货货单"));
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"})
      QVERIFY(!testing::control<QPushButton>(f, b)->isEnabled());
    // isVisibleTo asks whether the button would show if the form did, so the check does not depend
    // on the form being on screen.
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isVisibleTo(f));
    QCOMPARE(testing::control<QLineEdit>(f, "Text4")->text(), QStringLiteral("成品仓"));
    // The receipt has one line; the grid is filled up with blank rows to 8.
    QCOMPARE(testing::control<QTableWidget>(f, "MSHFlexGrid1")->rowCount(), 8);

    seen.clear();
    // Two steps reach the later saved receipts, and the third goes past the last one to the new
    // receipt, with its message.
    for (int i = 0; i < 3; ++i) {
      testing::click(f, "Label10");
      seen << number(f);
    }
    QCOMPARE(seen, QStringList({"SH-2024/05/07-0002", "SH-2024/05/07-0010", "SH-2024/05/07-0011"}));
    QCOMPARE(driver->lastText(), QStringLiteral("已到最后单！"));
    QCOMPARE(testing::control<QLabel>(f, "Label1")->text(), QStringLiteral("采购收货"));
    QVERIFY(testing::control<QPushButton>(f, "Command4")->isEnabled());
    QVERIFY(!testing::control<QPushButton>(f, "Command5")->isVisibleTo(f));
    // The supplier of the receipt shown before must not carry over into the new one.
    QCOMPARE(testing::control<QLineEdit>(f, "Text3")->text(), QString());
  }

  // A shown receipt's grid holds its buffer's lines as they read back, row for row, blank lines too.
  void shownReceiptIsItsBuffer_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("fewer than the blank lines") << 3;
    QTest::newRow("more") << 11;
  }
  void shownReceiptIsItsBuffer() {
    QFETCH(int, lines);
    QList<purchasing::ReceiptLine> stored;
    // The codes repeat G1, G2, G3 while names and the first figure differ on every line, so rows
    // in the wrong order would be noticed even where the code is the same.
    for (int i = 0; i < lines; ++i)
      stored << fixture::receiptLine(QStringLiteral("G%1").arg(1 + i % 3), QStringLiteral("货品%1").arg(i), 1.5 + i, 2.25);
    const purchasing::ReceiptHeader h{QDate(2024, 5, 7), "华丰五金", "成品仓", "李四", "个", "张三"};
    QCOMPARE(purchasing::saveReceipt(dbs->business, h, "SH-2024/05/07-0001", stored, [](const QString&) { return true; }).status,
             docs::SaveOutcome::Saved);
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::click(f, "Label9");
    const QList<docs::Line> read = f->buffer().lines();
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    QCOMPARE(grid->rowCount(), std::max(lines, 8));
    // The blank rows are lines of the buffer too: 3 stored lines give 8 on both sides, 11 give 11.
    QCOMPARE(read.size(), grid->rowCount());
    for (int r = 0; r < read.size(); ++r) {
      // The first cell of each row carries the ID of its buffer line, which ties a grid row to the
      // line it shows.
      QCOMPARE(grid->item(r, 0)->data(Qt::UserRole).toLongLong(), read[r].id);
      for (int c = 0; c < f->settings().grid.size(); ++c) {
        const docs::GridColumn& g = f->settings().grid[c];
        // A grid column without a column name of its own is looked up by its role in the buffer's
        // settings.
        QCOMPARE(grid->item(r, c)->text(), read[r].get(g.column.isEmpty() ? f->settings().buffer.column(g.role) : g.column));
      }
    }
    // Ties the grid to what was stored, not just to the buffer: the last code is G3 for 3 lines
    // and, as 1 + 10 % 3 = 2, G2 for 11.
    QCOMPARE(cellText(f, lines - 1, 0), QStringLiteral("G%1").arg(1 + (lines - 1) % 3));
  }

  // Open by number: the date and the number with its serial raised by one, then the previous step.
  void openByNumberLandsOnThatReceipt() {
    save("2024/05/07", "SH-2024/05/07-0002", "G2");
    save("2024/05/07", "SH-2024/05/07-0003", "G3");
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 5, 7));
    testing::control<QLineEdit>(f, "Text1")->setText("SH-2024/05/07-0003");
    // The step looks strictly before the number in the box. Receipt 0003 exists on purpose: a step
    // that included the given number would land on it instead of 0002.
    f->QianDan();
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0002"));
    QCOMPARE(cellText(f, 0, 0), QStringLiteral("G2"));
  }

  // A saved receipt reached by "后单" from a new receipt dated before it is not saved again.
  void nextFromANewReceiptIsNotSavedAgain() {
    save("2024/05/07", "SH-2024/05/07-0001", "G2");
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::control<QDateEdit>(f, "DTPicker1")->setDate(QDate(2024, 5, 1));
    testing::click(f, "Label10");
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0001"));
    QVERIFY(!testing::control<QPushButton>(f, "Command4")->isEnabled());
    // Calling the handler directly goes past the disabled button, so the handler itself must
    // refuse to save a shown receipt.
    f->Command4_Click();
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 1);
  }

  void saveThenDeleteLeavesEveryTableAsBefore() {
    const QString order = QStringLiteral("CD-2024/05/01-0001");
    dbs->business.execute("insert into CgddB (单号, 货品编码, 数量, 完成数量) values (?, 'G1', 50, 5)", {order});
    // The log table is left out because it keeps entries for both the save and the delete and so
    // cannot return to its earlier state.
    const QStringList tables{"kuchun", "FCkuchun", "Csouhuo", "CgddB", "SearchDG", "YFKminxi"};
    const QStringList before = fixture::dump(dbs->business, tables);
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText("华丰五金");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "7");
    f->enterCell(1, 0, "G3");
    f->enterCell(1, 4, "2");
    // A line copied from an order carries the order's number.
    f->buffer().set(f->buffer().lines().first().id, {{"采购订单号", order}});
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select 完成数量 from CgddB").toDouble(), 12.0);
    testing::click(f, "Label9");
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0001"));
    // Clearing the recorded messages makes the delete's question the first one.
    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(driver->messages.first().text, QStringLiteral("您真的要删除吗？"));
    QCOMPARE(fixture::dump(dbs->business, tables), before);
    // One log entry from the save and one from the delete; deleting a receipt does not remove its
    // history.
    QCOMPARE(fixture::dump(dbs->business, {"Rzhi"}).join(';').count("SH-2024/05/07-0001"), 2);
    QVERIFY(dbs->business.scalar("select count(*) from Rzhi where 属性 = '删除'").toInt() == 1);
    QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));   // no receipt before it
  }

  void deleteRefusedOncePaidOrReturned_data() {
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("returned");
    QTest::newRow("paid") << "12.00" << "0";
    QTest::newRow("returned") << "0" << "3.50";
    // The amounts are judged as text: "0.00" is not "0", so the receipt counts as settled although
    // the value is zero.
    QTest::newRow("zero written otherwise") << "0.00" << "0";
  }
  void deleteRefusedOncePaidOrReturned() {
    QFETCH(QString, paid);
    QFETCH(QString, returned);
    save("2024/05/07", "SH-2024/05/07-0001", "G2");
    // No condition is needed, as the receipt just saved has the only index row.
    dbs->business.execute("update SearchDG set 已付金额 = ?, 已退金额 = ?", {paid, returned});
    const QStringList before = fixture::dump(dbs->business, fixture::businessTables());
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::click(f, "Label9");
    testing::click(f, "Command5");
    QCOMPARE(driver->messages.last().text, purchasing::receiptSettledMessage());
    QCOMPARE(driver->messages.last().title, QStringLiteral("不能删除"));
    QCOMPARE(fixture::dump(dbs->business, fixture::businessTables()), before);
  }

  void printedReceiptAndCategoriesKept() {
    // Puts a known value into the work table's customer column, so the check after printing can
    // tell whether the print overwrote it.
    dbs->work.execute("update prin set 客户 = '上次的客户'");
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText("华丰五金");
    testing::control<QComboBox>(f, "Combo4")->setEditText("箱");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "24");
    f->enterCell(0, 7, "第一批");
    // The receipt is printed straight from the form before it is saved, so the report has to come
    // from the entered lines.
    testing::click(f, "Label11");
    QCOMPARE(driver->reportTitles, QStringList{"采购收货报表"});
    const QString text = driver->lastReportText;
    for (const char* s : {"示例机械厂", "采购收货单", "成品仓", "华丰五金", "SH-2024/05/07-0001", "螺丝 M6", "24", "第一批", "箱",
                          "张三"})
      QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    QVERIFY(text.contains("1.50"));   // the receipt prints its cost price
    QCOMPARE(dbs->work.scalar("select 客户 from prin").toString(), QStringLiteral("上次的客户"));
    testing::click(f, "Command4");
    // The goods' category was never typed in; it must still reach the stored line when the save
    // follows a print.
    QCOMPARE(dbs->business.scalar("select 货品类别 from Csouhuo").toString(), QStringLiteral("五金"));
  }

private:
  // Stores a one-line receipt without the form, answering yes to any question the save asks. A
  // failed QCOMPARE in here leaves only this helper: the test is marked failed but its body runs
  // on.
  void save(const QString& date, const QString& no, const QString& code) {
    const purchasing::ReceiptHeader h{QDate::fromString(date, "yyyy/MM/dd"), "华丰五金", "成品仓", "李四", "个", "张三"};
    const auto out = purchasing::saveReceipt(dbs->business, h, no, {fixture::receiptLine(code, "货品" + code, 2, 3)},
                                             [](const QString&) { return true; });
    QCOMPARE(out.status, docs::SaveOutcome::Saved);
  }
  QString number(QWidget* f) { return testing::control<QLineEdit>(f, "Text1")->text(); }
  QString cellText(QWidget* f, int r, int c) {
    QTableWidgetItem* i = testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(r, c);
    // A cell without an item reads as empty text, so a missing row shows up as a failed comparison
    // and not as a crash.
    return i ? i->text() : QString();
  }
};

QTEST_MAIN(ReceiptHistoryTest)
#include "ReceiptHistoryTest.moc"
