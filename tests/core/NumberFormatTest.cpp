/*
 * Drives the number functions of fmt through Qt's data tables: a slot ending in _data fills named
 * columns, and the slot without that ending runs once per row and fetches them by name. One half
 * covers output, a double laid out by a pattern, rounded to a number of decimals or turned into
 * plain text. The other half covers input, where the same text can be read strictly, leniently or
 * as money, and the tables show where those readings part. No state passes between rows, so a case
 * can be added or moved freely.
 */
#include <QtTest>

#include "core/NumberFormat.h"

class NumberFormatTest : public QObject {
  Q_OBJECT
private slots:
  // In a pattern 0 is a digit that is written even when it is zero, # one that is dropped when it
  // adds nothing, and a comma asks for grouping by threes. So 5 gives "5.0" under ##0.0##### but
  // "5" under ##0.####, where the point goes with the last decimal.
  void format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("money") << 1234.5 << "##0.00" << "1234.50";
    QTest::newRow("money zero") << 0.0 << "##0.00" << "0.00";
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 holds the function to the decimal number as written.
    QTest::newRow("money half up") << 2.675 << "##0.00" << "2.68";
    QTest::newRow("money half away from zero") << -2.675 << "##0.00" << "-2.68";
    QTest::newRow("money shown") << 1234567.891 << "#,##0.00" << "1,234,567.89";
    QTest::newRow("money shown small") << 12.0 << "#,##0.00" << "12.00";
    QTest::newRow("money shown negative") << -1234.5 << "#,##0.00" << "-1,234.50";
    QTest::newRow("quantity whole") << 5.0 << "##0.####" << "5";
    QTest::newRow("quantity fraction") << 2.123456 << "##0.####" << "2.1235";
    QTest::newRow("quantity below one") << 0.5 << "##0.####" << "0.5";
    QTest::newRow("factor whole") << 12.0 << "###.####" << "12";
    // With no 0 before the point the whole part vanishes, hence ".5". The next row is the
    // exception: zero itself must still leave one digit, not an empty text.
    QTest::newRow("factor below one") << 0.5 << "###.####" << ".5";
    QTest::newRow("factor zero") << 0.0 << "###.####" << "0";
    QTest::newRow("quantity zero") << 0.0 << "##0.####" << "0";
    QTest::newRow("negative whole quantity") << -30.0 << "##0.####" << "-30";
    QTest::newRow("rounds to a whole") << 29.99999 << "##0.####" << "30";
    QTest::newRow("factor third") << 1.0 / 3.0 << "###.####" << ".3333";
    QTest::newRow("picker quantity whole") << 5.0 << "##0.0#####" << "5.0";
    QTest::newRow("picker quantity") << 2.1234567 << "##0.0#####" << "2.123457";
    QTest::newRow("serial") << 7.0 << "0000" << "0007";
    // The zeros set a least width, not a greatest: a fifth digit is kept, not cut off.
    QTest::newRow("serial wide") << 10000.0 << "0000" << "10000";
    // The sign is settled after rounding, so a value that rounds to nothing loses its minus.
    QTest::newRow("negative rounds to zero") << -0.001 << "##0.00" << "0.00";
    QTest::newRow("large half shown") << 987654321.5 << "#,##0.00" << "987,654,321.50";
    QTest::newRow("large quantity") << 123456.7891 << "##0.####" << "123456.7891";
    // Near 1e12 neighbouring doubles are about 0.00012 apart, and the stored value falls just
    // under the half cent. It must still round up, and the carry runs through twelve nines into a
    // new group.
    QTest::newRow("trillion money") << 999999999999.995 << "#,##0.00" << "1,000,000,000,000.00";
    // Sixteen significant digits: laying the number out with fifteen would lose the last decimal.
    QTest::newRow("trillion quantity") << -123456789012.3456 << "##0.####" << "-123456789012.3456";
    // Rounding to four decimals carries to 10.0000 before the optional zeros are dropped, so both
    // steps show in the result.
    QTest::newRow("carry into new digit") << 9.99995 << "##0.####" << "10";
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
    // Well-formed text, but too large for a double; it is refused and does not come back as
    // infinity.
    QTest::newRow("infinite") << "1e999" << false << 0.0;
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const auto v = fmt::parse(text);
    QCOMPARE(v.has_value(), ok);
    // The value is looked at only when one is expected, since reading an empty optional is
    // undefined.
    if (ok) QCOMPARE(*v, value);
    // toNumber runs on the refused rows too: their value column holds 0, which is what it returns
    // when parse gives nothing.
    QCOMPARE(fmt::toNumber(text), value);
  }

  // What a numeric entry takes: grouping only by threes, at most 15 significant digits.
  void parseEntry_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("grouped") << "1,234.50" << true;
    QTest::newRow("grouped millions") << "-12,345,678.5" << true;
    QTest::newRow("commas anywhere") << "1,2,3" << false;
    QTest::newRow("comma in the fraction") << "1.234,5" << false;
    QTest::newRow("fifteen digits") << "123456789.012345" << true;
    // One digit more than the row above. The limit counts digits on both sides of the point
    // together, ten and six here.
    QTest::newRow("sixteen digits") << "1234567890.123456" << false;
    QTest::newRow("twenty digits") << "12345678901234567890" << false;
    // Leading zeros do not count towards the fifteen: after them only 12300000 is left, eight
    // digits.
    QTest::newRow("zeros are not significant") << "0.000000000000000012300000" << true;
    QTest::newRow("letters") << "abc" << false;
  }
  void parseEntry() {
    QFETCH(QString, text);
    // QTEST compares with the named column directly, so "ok" needs no fetch of its own.
    QTEST(fmt::parseEntry(text).has_value(), "ok");
  }

  // Half away from zero on the decimal value as written, at every magnitude the system stores.
  void round_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("money half") << 0.125 << 2 << 0.13;
    QTest::newRow("money half negative") << -0.125 << 2 << -0.13;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("2.675") << 2.675 << 2 << 2.68;
    QTest::newRow("-2.675") << -2.675 << 2 << -2.68;
    // The sum is stored as 0.30000000000000004; rounding has to return the very double that the
    // literal 0.3 gives.
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << 2 << 0.3;
    QTest::newRow("0.1+0.2 quantity") << 0.1 + 0.2 << 4 << 0.3;
    QTest::newRow("below half") << 0.12499 << 2 << 0.12;
    QTest::newRow("1e-4 kept") << 0.0001 << 4 << 0.0001;
    QTest::newRow("half of 1e-4") << 0.00005 << 4 << 0.0001;
    QTest::newRow("half of 1e-4 negative") << -0.00005 << 4 << -0.0001;
    // Together with the two rows before it this pins the edge at four decimals: 0.00005 moves away
    // from zero to 0.0001, 0.000049 drops to 0.
    QTest::newRow("below half of 1e-4") << 0.000049 << 4 << 0.0;
    QTest::newRow("quantity half") << 1.00005 << 4 << 1.0001;
    QTest::newRow("whole quantity") << 50000.0 << 4 << 50000.0;
    QTest::newRow("whole price") << 5000000.0 << 2 << 5000000.0;
    QTest::newRow("1e8 half") << 123456789.125 << 2 << 123456789.13;
    QTest::newRow("1e8 half negative") << -123456789.125 << 2 << -123456789.13;
    QTest::newRow("1e9 half to whole") << 987654321.5 << 0 << 987654322.0;
    QTest::newRow("1e5 quantity") << 123456.7891 << 4 << 123456.7891;
    QTest::newRow("1e5 quantity half") << 123456.78915 << 4 << 123456.7892;
    QTest::newRow("1e11 quantity") << 123456789012.3456 << 4 << 123456789012.3456;
    QTest::newRow("1e12 money") << 1000000000000.0 << 2 << 1000000000000.0;
    QTest::newRow("1e12 money half") << 999999999999.995 << 2 << 1000000000000.0;
    QTest::newRow("1e12 money half negative") << -999999999999.995 << 2 << -1000000000000.0;
    // The partner of the half row above: a thousandth less must stay at .99, so a correction that
    // nudges large values upwards too far fails here.
    QTest::newRow("1e12 below half") << 999999999999.994 << 2 << 999999999999.99;
    QTest::newRow("product of large values") << 50000.0 * 5000000.0 << 2 << 250000000000.0;
  }
  void round() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    const double r = fmt::round(value, decimals);
    // Compared with == because QCOMPARE on doubles allows a relative difference of about 1e-12. At
    // 1e12 that is a whole unit, so 999999999999.99 would pass for 1000000000000. The message
    // prints 17 digits, enough to tell two neighbouring doubles apart.
    QVERIFY2(r == expected, qPrintable(QString::number(r, 'g', 17)));
  }

  // An amount kept as text: the number test, the number it begins with, and its value in cents.
  void amountReadings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("amount");
    QTest::addColumn<double>("plain");
    QTest::addColumn<double>("money");
    QTest::newRow("plain") << "150.5" << true << 150.5 << 150.5;
    QTest::newRow("signed, blanks") << " -100 " << true << -100.0 << -100.0;
    // plainValue stops at the comma and reads 1, while moneyValue takes the commas out first and
    // reads 1234.5.
    QTest::newRow("grouped") << "1,234.50" << true << 1.0 << 1234.5;
    QTest::newRow("badly grouped") << "1,2,3" << false << 1.0 << 123.0;
    // More than two decimals fail the amount test, yet the text still has a value: plainValue
    // keeps 1.005 and moneyValue rounds it to 1.01.
    QTest::newRow("three decimals") << "1.005" << false << 1.005 << 1.01;
    QTest::newRow("fifteen digits") << "999999999999999" << true << 999999999999999.0 << 999999999999999.0;
    QTest::newRow("thirty digits") << QString(30, '9') << false << 1e30 << 1e30;
    // Too large for a double, so both readings give 0, unlike the thirty digits above, which are
    // no amount but keep their size.
    QTest::newRow("overflowing exponent") << "1e400" << false << 0.0 << 0.0;
    // The exponent belongs to the number the text begins with; reading ends at the first character
    // that cannot continue it.
    QTest::newRow("exponent") << "1e3元" << false << 1000.0 << 1000.0;
    QTest::newRow("letters") << "abc" << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    // A blank between digits is skipped by both readings, giving 12 and not 1, though the text is
    // no amount.
    QTest::newRow("blank inside") << "1 2" << false << 12.0 << 12.0;
  }
  void amountReadings() {
    QFETCH(QString, text);
    QFETCH(bool, amount);
    QFETCH(double, plain);
    QFETCH(double, money);
    QCOMPARE(fmt::isAmount(text), amount);
    QCOMPARE(fmt::plainValue(text), plain);
    QCOMPARE(fmt::moneyValue(text), money);
  }

  void plainText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 500.0 << "500";
    QTest::newRow("half") << 1234.5 << "1234.5";
    QTest::newRow("negative cents") << -0.05 << "-0.05";
    QTest::newRow("cents of a sum") << 0.1 + 0.2 << "0.3";
    QTest::newRow("1e12") << 1e12 << "1000000000000";
  }
  void plainText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::plainText(value), text);
    // Going to cents and back must agree with roundMoney: 0.1 + 0.2 becomes 30 cents and then 0.3.
    QCOMPARE(fmt::fromCents(fmt::toCents(value)), fmt::roundMoney(value));
  }

  // A partner's opening balance is money; a stock's balance (结存 of goods) is a quantity.
  void columnPattern_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("money");
    QTest::newRow("opening balance") << "期初结存" << true;
    QTest::newRow("opening balance, padded") << "　　期初结存" << true;
    QTest::newRow("opening balance kept") << "原期初结存" << true;
    // The ending 结存 alone does not make a column money; it takes 期初结存, with or without something
    // in front.
    QTest::newRow("stock at the end") << "期末结存" << false;
    QTest::newRow("stock last month") << "上月结存" << false;
    QTest::newRow("amount") << "金额" << true;
    // Both words occur in this heading, and 数量 wins over 金额.
    QTest::newRow("quantity of an amount") << "金额数量" << false;
  }
  void columnPattern() {
    QFETCH(QString, heading);
    QFETCH(bool, money);
    QCOMPARE(fmt::columnPattern(heading), money ? QStringLiteral("#,##0.00") : QStringLiteral("##0.####"));
  }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here;
// without it the meta-object that lists the test slots is not linked.
QTEST_MAIN(NumberFormatTest)
#include "NumberFormatTest.moc"
