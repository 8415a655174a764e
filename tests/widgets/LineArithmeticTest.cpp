// The arithmetic of one document line: counts through a unit factor, quantities, prices, amounts
// and the total as the form shows it.
#include <QtTest>

#include "widgets/document/LineBuffer.h"

using namespace docs;

// Quantities follow the system's "##0.####" pattern: a whole number shows without a point ("24").
class LineArithmeticTest : public QObject {
  Q_OBJECT
private slots:
  void figures_data() {
    QTest::addColumn<QString>("entry");   // count, quantity or price
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rate");     // count: base units per counting unit
    QTest::addColumn<double>("other");    // count, quantity: the price; price: the quantity
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::newRow("two boxes of twelve") << "count" << 2.0 << 12.0 << 1.5 << "2" << "24" << "1.50" << "36.00";
    // 0.3 × 12 is slightly under 3.6 in binary floating point, so the quantity has to be rounded
    // before it is shown.
    QTest::newRow("part of a box stays exact") << "count" << 0.3 << 12.0 << 10.0 << "0.3" << "3.6" << "10.00" << "36.00";
    QTest::newRow("three and three quarters") << "count" << 0.3125 << 12.0 << 2.0 << "0.3125" << "3.75" << "2.00" << "7.50";
    // 1 × 0.3333 × 3 is 0.9999, which rounds to an amount of 1.00; the quantity keeps its four
    // decimals.
    QTest::newRow("factor to four decimals") << "count" << 1.0 << 0.3333 << 3.0 << "1" << "0.3333" << "3.00" << "1.00";
    QTest::newRow("base unit") << "count" << 7.0 << 1.0 << 0.25 << "7" << "7" << "0.25" << "1.75";
    // Entering a quantity leaves the count blank, and the rate of 0 in this row is not passed on.
    QTest::newRow("quantity times price") << "quantity" << 10.0 << 0.0 << 12.35 << "" << "10" << "12.35" << "123.50";
    // 12.346 becomes 12.35 first and then gives 123.50; multiplying the unrounded price would give
    // 123.46.
    QTest::newRow("price rounded before it multiplies") << "price" << 12.346 << 0.0 << 10.0 << "" << "10" << "12.35" << "123.50";
    // Only the amount carries thousands separators; the price stays "1234.50".
    QTest::newRow("amount with separators") << "price" << 1234.5 << 0.0 << 3.0 << "" << "3" << "1234.50" << "3,703.50";
    // 0.5 × 0.01 is exactly half a cent, which rounding half to even would turn into 0.00.
    QTest::newRow("half a cent rounds up") << "quantity" << 0.5 << 0.0 << 0.01 << "" << "0.5" << "0.01" << "0.01";
  }
  void figures() {
    QFETCH(QString, entry);
    QFETCH(double, value);
    QFETCH(double, rate);
    QFETCH(double, other);
    // The meaning of other changes with the entry: it is the price for a count or quantity, but
    // the quantity for a price.
    const line::Figures f = entry == "count"      ? line::fromCount(value, rate, other)
                            : entry == "quantity" ? line::fromQuantity(value, other)
                                                  : line::fromPrice(value, other);
    QTEST(f.count, "count");
    QTEST(f.quantity, "quantity");
    QTEST(f.price, "price");
    QTEST(f.amount, "amount");
  }

  void total_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    // A blank amount counts as zero, so lines not yet filled in do not spoil the total.
    QTest::newRow("blank lines") << QStringList{"", "", ""} << "0.00";
    // The amounts arrive as displayed text, so the commas must be taken out before adding: 1234.50
    // + 1000.00 = 2234.50.
    QTest::newRow("thousands separators") << QStringList{"1,234.50", "1,000.00", ""} << "2,234.50";
    QTest::newRow("many small amounts") << QStringList{"0.10", "0.20", "0.30"} << "0.60";
    // The added cent carries through all the digits and brings in a second separator.
    QTest::newRow("a million") << QStringList{"999,999.99", "0.01"} << "1,000,000.00";
  }
  void total() {
    QFETCH(QStringList, amounts);
    QTEST(line::total(amounts), "total");
  }
};

QTEST_MAIN(LineArithmeticTest)
#include "LineArithmeticTest.moc"
