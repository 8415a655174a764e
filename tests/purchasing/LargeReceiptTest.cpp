// LORVAN_DB_TEST
// A receipt of large quantities and prices stores and shows exact values.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "purchasing/PurchaseFixture.h"
#include "purchasing/shouhuo.h"
#include "support/FormTest.h"
#include "support/Widgets.h"

// Follows one receipt of 200 lines from the picker through the save and back onto the screen. The
// same total is checked on the label before saving, in the index row, in the payables posting and
// again after the stored receipt is reloaded, so a rounding or formatting loss shows at the step
// that caused it.
class LargeReceiptTest : public testing::FormTest {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }

  void twoHundredLargeLines() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText("华丰五金");
    // Each line is 50,000 × 5,000,000 = 250,000,000,000, and 200 of them make 50,000,000,000,000.
    // The remainder of i by 4 spreads them over G1 to G4, 50 lines each.
    for (int i = 0; i < 200; ++i) f->Addg(fixture::picked(QStringLiteral("G%1").arg(i % 4 + 1), "货品", 50000, 5000000));
    const QString total = QStringLiteral("50,000,000,000,000.00");
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), total);
    testing::click(f, "Command4");

    auto& c = dbs->business;
    QCOMPARE(c.scalar("select count(*) from Csouhuo where 数量 = 50000 and 成本价格 = 5000000 and 金额 = 250000000000")
                 .toInt(),
             200);
    QCOMPARE(c.scalar("select 金额 from SearchDG").toDouble(), 5e13);
    // This column is compared as text, so it must hold the grouped form the label shows.
    QCOMPARE(c.scalar("select 未付款 from SearchDG").toString(), total);
    QCOMPARE(c.scalar("select 应付金额 from YFKminxi").toDouble(), 5e13);
    for (int g = 1; g <= 4; ++g) {
      // 50 lines of 50,000 give 2,500,000 in this warehouse. The figure without a warehouse is 10
      // higher, an amount these lines did not bring in.
      QCOMPARE(fixture::stockOf(c, QStringLiteral("G%1").arg(g), "成品仓"), 2500000.0);
      QCOMPARE(fixture::stockOf(c, QStringLiteral("G%1").arg(g)), 2500010.0);
    }

    testing::click(f, "Label9");
    auto* grid = testing::control<QTableWidget>(f, "MSHFlexGrid1");
    QCOMPARE(grid->rowCount(), 200);
    // Checks the first and last rows, so a reload that goes wrong towards the end is noticed.
    for (int r : {0, 199})
      QCOMPARE(QStringList({grid->item(r, 4)->text(), grid->item(r, 5)->text(), grid->item(r, 6)->text()}),
               QStringList({"50000", "5000000.00", "250,000,000,000.00"}));
    QCOMPARE(testing::control<QLabel>(f, "C_jine")->text(), total);
  }
};

QTEST_MAIN(LargeReceiptTest)
#include "LargeReceiptTest.moc"
