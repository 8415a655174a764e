// LORVAN_DB_TEST
// What keeps a receipt's data safe, driven through the form: a delete the stock routine refuses
// changes nothing, a save that fails keeps the form with its lines, and a receipt shown for viewing
// only can be neither saved nor deleted.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/Session.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/shouhuo.h"
#include "shell/OpenDocument.h"
#include "support/FormTest.h"
#include "support/Widgets.h"

class ReceiptGuardsTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }
  void cleanup() {
    db::Connection::disarmFaults();
    app::session().modules.clear();
    fixture::finish(dbs, driver);
  }

  void deleteRefusedByTheStockRoutineChangesNothing() {
    auto* f = enterReceipt();
    testing::click(f, "Command4");
    // The receiving warehouse's row of the goods is gone: taking the stock out again is refused.
    dbs->business.execute("delete from FCkuchun where 货品编码 = 'G1' and 分仓库名 = '成品仓'");
    const QStringList before = fixture::dump(dbs->business, fixture::businessTables());
    testing::click(f, "Label9");
    driver->clear();
    testing::click(f, "Command5");
    QCOMPARE(driver->lastText(), QStringLiteral("该货品在分仓中没找到或错误！"));
    QCOMPARE(fixture::dump(dbs->business, fixture::businessTables()), before);
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0001"));
  }

  void failedSaveKeepsTheFormAndItsLines_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("statement");
    QTest::newRow("save, lines") << "Command1" << "insert into Csouhuo";
    QTest::newRow("save, index") << "Command1" << "insert into SearchDG";
    QTest::newRow("save, payable") << "Command1" << "insert into YFKminxi";
    QTest::newRow("save and new, log") << "Command4" << "insert into Rzhi";
  }
  void failedSaveKeepsTheFormAndItsLines() {
    QFETCH(QString, button);
    QFETCH(QString, statement);
    auto* f = enterReceipt();
    const QStringList before = fixture::dump(dbs->business, fixture::businessTables());
    db::Connection::failMatching(QRegularExpression(statement));
    testing::click(f, button);
    db::Connection::disarmFaults();
    QVERIFY(db::Connection::faultFired());
    QVERIFY2(driver->lastText().startsWith("保存失败：") && driver->lastText().contains("模拟故障"), qPrintable(driver->lastText()));
    QCOMPARE(Forms::find("shouhuo"), static_cast<QWidget*>(f));
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0001"));
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    QCOMPARE(QStringList({grid->item(0, 0)->text(), grid->item(0, 4)->text()}), QStringList({"G1", "5"}));
    QCOMPARE(fixture::dump(dbs->business, fixture::businessTables()), before);
    // Once the fault is gone the same lines save.
    testing::click(f, "Command4");
    QCOMPARE(dbs->business.scalar("select count(*) from Csouhuo where 单号 = 'SH-2024/05/07-0001'").toInt(), 1);
  }

  // Reached without the menu and without the receipt's right (a quick-add, say), a new receipt
  // cannot be saved.
  void newReceiptWithoutTheRightIsViewOnly() {
    auto* f = enterReceipt();
    static_cast<DocumentFormInterface*>(f)->setViewOnly(true);
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"})
      QVERIFY2(!testing::control<QPushButton>(f, b)->isEnabled(), b);
    f->Command4_Click();
    QCOMPARE(dbs->business.scalar("select count(*) from SearchDG").toInt(), 0);
  }

  // Opened by number without the receipt's right: shown, but neither saved nor deleted, and a new
  // receipt reached from it by "后单" stays unsaveable too.
  void openedWithoutTheRightIsViewOnly() {
    auto* f = enterReceipt();
    testing::click(f, "Command4");
    Forms::unload("shouhuo");
    app::session().modules = {1};   // not the purchase receipt's module
    f = static_cast<shouhuo*>(OpenDocument("SH", QDate(2024, 5, 7), "SH-2024/05/07-0001"));
    QVERIFY(f);
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0001"));
    const QStringList before = fixture::dump(dbs->business, fixture::businessTables());
    for (const char* b : {"Command1", "Command2", "Command3", "Command4", "Command5"})
      QVERIFY2(!testing::control<QPushButton>(f, b)->isEnabled(), b);
    f->Command5_Click();   // as a shortcut would, past the disabled button
    QCOMPARE(fixture::dump(dbs->business, fixture::businessTables()), before);

    testing::click(f, "Label10");   // past the last: a new receipt
    QCOMPARE(number(f), QStringLiteral("SH-2024/05/07-0002"));
    for (const char* b : {"Command1", "Command2", "Command3", "Command4"})
      QVERIFY2(!testing::control<QPushButton>(f, b)->isEnabled(), b);
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText("华丰五金");
    f->buffer().set(f->buffer().lines().first().id, {{"货品编码", "G2"}, {"品名规格", "垫片"}, {"数量", "3"}});
    f->Command4_Click();
    QCOMPARE(fixture::dump(dbs->business, fixture::businessTables()), before);

    // With the right, the same receipt can be deleted.
    app::session().modules = {13};
    f = static_cast<shouhuo*>(OpenDocument("SH", QDate(2024, 5, 7), "SH-2024/05/07-0001"));
    QVERIFY(testing::control<QPushButton>(f, "Command5")->isEnabled());
    testing::click(f, "Command5");
    QCOMPARE(dbs->business.scalar("select count(*) from Csouhuo").toInt(), 0);
  }

private:
  shouhuo* enterReceipt() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText("华丰五金");
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "5");
    return f;
  }
  QString number(QWidget* f) { return testing::control<QLineEdit>(f, "Text1")->text(); }
};

QTEST_MAIN(ReceiptGuardsTest)
#include "ReceiptGuardsTest.moc"
