#include <QtTest>

#include "core/NumberFormat.h"

class NumberFormatTest : public QObject {
  Q_OBJECT
private slots:
  void format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money") << 1234.5 << "##0.00" << "1234.50";
    QTest::newRow("money zero") << 0.0 << "##0.00" << "0.00";
    QTest::newRow("money half up") << 2.675 << "##0.00" << "2.68";
    QTest::newRow("money half away from zero") << -2.675 << "##0.00" << "-2.68";
    QTest::newRow("money shown") << 1234567.891 << "#,##0.00" << "1,234,567.89";
    QTest::newRow("money shown small") << 12.0 << "#,##0.00" << "12.00";
    QTest::newRow("money shown negative") << -1234.5 << "#,##0.00" << "-1,234.50";
    QTest::newRow("quantity whole") << 5.0 << "##0.####" << "5.";
    QTest::newRow("quantity fraction") << 2.123456 << "##0.####" << "2.1235";
    QTest::newRow("quantity below one") << 0.5 << "##0.####" << "0.5";
    QTest::newRow("factor whole") << 12.0 << "###.####" << "12.";
    QTest::newRow("factor below one") << 0.5 << "###.####" << ".5";
    QTest::newRow("factor third") << 1.0 / 3.0 << "###.####" << ".3333";
    QTest::newRow("picker quantity whole") << 5.0 << "##0.0#####" << "5.0";
    QTest::newRow("picker quantity") << 2.1234567 << "##0.0#####" << "2.123457";
    QTest::newRow("serial") << 7.0 << "0000" << "0007";
    QTest::newRow("serial wide") << 10000.0 << "0000" << "10000";
    QTest::newRow("negative rounds to zero") << -0.001 << "##0.00" << "0.00";
  }
  void format() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(fmt::format(value, pattern), expected);
  }

  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12" << true << 12.0;
    QTest::newRow("grouped") << "1,234.50" << true << 1234.5;
    QTest::newRow("blanks") << " -3 " << true << -3.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "12." << true << 12.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "12abc" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("infinite") << "1e999" << false << 0.0;
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto v = fmt::parse(text);
    QCOMPARE(v.has_value(), ok);
    if (ok) QCOMPARE(*v, value);
    QCOMPARE(fmt::toNumber(text), value);
  }

  void roundsStoredValues() {
    QCOMPARE(fmt::roundMoney(0.125), 0.13);
    QCOMPARE(fmt::roundMoney(-0.125), -0.13);
    QCOMPARE(fmt::roundQuantity(1.00005), 1.0001);
  }
};

QTEST_MAIN(NumberFormatTest)
#include "NumberFormatTest.moc"
