// Pay item formulas: what the grammar takes and the SQL it rebuilds, what it refuses, and the
// rebuilt SQL evaluated over the pay sheet table.
#include <QtTest>

#include "core/PayFormula.h"
#include "platform/Connection.h"
#include "support/TestDatabases.h"

// Formulas are not passed on as typed: they are read into tokens and written out again, so
// whatever the grammar does not know cannot reach the SQL. toSql gives the text or nothing;
// compile also gives the condition under which a divisor is zero.
class PayFormulaTest : public QObject {
  Q_OBJECT
private slots:
  void rebuilds_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sql");   // empty: refused
    QTest::newRow("delivered gross") << "coalesce(基本工资,0)+coalesce(计件工资,0)+coalesce(计时工资,0)"
                                     << "coalesce(基本工资, 0) + coalesce(计件工资, 0) + coalesce(计时工资, 0)";
    QTest::newRow("zero") << "0" << "0";
    // Shows the rewriting at once: codes turn to capitals, line breaks and odd blanks become
    // single blanks, and the divisor is wrapped in nullif.
    QTest::newRow("codes any case, blanks and lines") << " a1 *\n(A13 - .5)/2. " << "A1 * ( A13 - .5 ) / nullif(2., 0)";
    // The blank between the two minus signs is needed, as -- without it would start an SQL comment
    // and swallow the rest.
    QTest::newRow("signs") << "-A1--2" << "- A1 - - 2";
    // PostgreSQL has a round with a number of decimals only for numeric, so that form casts its
    // first argument; round with one argument needs no cast.
    QTest::newRow("functions") << "ROUND(abs(A2), 2)+round(A3)" << "round(cast(abs(A2) as numeric), 2) + round(A3)";
    QTest::newRow("nested calls") << "coalesce(A1, coalesce(A2, 0), 1)" << "coalesce(A1, coalesce(A2, 0), 1)";
    QTest::newRow("totals") << "应发工资-应扣工资" << "应发工资 - 应扣工资";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank") << "   " << "";
    QTest::newRow("unknown code") << "A14+1" << "";
    QTest::newRow("not a sheet column") << "部门" << "";
    QTest::newRow("key") << "ID" << "";
    QTest::newRow("second statement") << "1; delete from Gdinyi" << "";
    // The dashes read as two signs, as in the signs row, so it is the unknown name x that gets
    // this refused.
    QTest::newRow("comment") << "A1 -- x" << "";
    QTest::newRow("sub-select") << "(select max(ID) from Gdinyi)" << "";
    QTest::newRow("quote") << "'1'" << "";
    QTest::newRow("unbalanced") << "(A1+2" << "";
    QTest::newRow("extra close") << "A1)" << "";
    QTest::newRow("dangling operator") << "A1+" << "";
    QTest::newRow("two operands") << "A1 A2" << "";
    QTest::newRow("two points") << "1.2.3" << "";
    QTest::newRow("exponent") << "1e5" << "";
    QTest::newRow("lone point") << "." << "";
    // Unicode counts this character as a digit, so a general digit test would let it through.
    QTest::newRow("full-width digit") << "１" << "";
    QTest::newRow("function without call") << "abs" << "";
    QTest::newRow("abs of two") << "abs(A1, 2)" << "";
    QTest::newRow("round of three") << "round(A1, 2, 3)" << "";
    QTest::newRow("empty call") << "coalesce()" << "";
    QTest::newRow("other function") << "max(A1)" << "";
    QTest::newRow("concatenation") << "A1 || A2" << "";
    // The parentheses balance, so it is the depth that is refused.
    QTest::newRow("deep nesting") << QString(200, QLatin1Char('(')) + "1" + QString(200, QLatin1Char(')')) << "";
  }
  void rebuilds() {
    QFETCH(QString, formula);
    QFETCH(QString, sql);
    const auto built = payformula::toSql(formula);
    // A refusal becomes empty text to fit the table; no accepted row expects empty SQL, so the two
    // cannot be confused.
    QCOMPARE(built.value_or(QString()), sql);
  }

  // A divisor, however nested, is guarded and named in the zero test.
  void divisors_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("zero");
    QTest::newRow("none") << "A1*2" << "A1 * 2" << "";
    // nullif turns a zero divisor into null, so the division yields null and no error; the third
    // column is a separate condition that tells when this happens.
    QTest::newRow("a code") << "A1/A2" << "A1 / nullif(A2, 0)" << "(A2) = 0";
    QTest::newRow("a group, signed") << "A1/-(A2-A3)" << "A1 / nullif(- ( A2 - A3 ), 0)" << "(- ( A2 - A3 )) = 0";
    QTest::newRow("a chain") << "A1/A2/2" << "A1 / nullif(A2, 0) / nullif(2, 0)" << "(A2) = 0 or (2) = 0";
    QTest::newRow("inside a call") << "round(A1/A2, 2)" << "round(cast(A1 / nullif(A2, 0) as numeric), 2)" << "(A2) = 0";
    // Inner divisors come first. When A3 is 0 the outer test is null, but null or true is still
    // true, so the zero is reported.
    QTest::newRow("a divided divisor") << "A1/(A2/A3)" << "A1 / nullif(( A2 / nullif(A3, 0) ), 0)"
                                       << "(A3) = 0 or (( A2 / nullif(A3, 0) )) = 0";
  }
  void divisors() {
    QFETCH(QString, formula);
    QFETCH(QString, sql);
    QFETCH(QString, zero);
    const auto built = payformula::compile(formula);
    QVERIFY(built);
    QCOMPARE(built->expression, sql);
    QCOMPARE(built->zeroDivisor, zero);
  }

  void evaluatesOverTheSheet() {
    testing::TestDatabases dbs;
    db::Connection& w = dbs.work;
    // 计时工资 is left out and stays null: the first case adds it as 0 for 1250.5, and the last falls
    // back to A1, 7.
    w.execute(QStringLiteral("insert into Gmain (部门, 姓名, 基本工资, 计件工资, A1, A2, ID) values ('生产部', '张三', 1000, 250.5, 7, -3, 1)"));
    const QList<std::pair<QString, double>> cases = {
        {QStringLiteral("coalesce(基本工资,0)+coalesce(计件工资,0)+coalesce(计时工资,0)"), 1250.5},
        {QStringLiteral("round(A1/3.0, 2)"), 2.33},
        {QStringLiteral("abs(A2)*2"), 6},
        {QStringLiteral("coalesce(计时工资, A1)"), 7}};
    for (const auto& [formula, value] : cases) {
      const auto sql = payformula::toSql(formula);
      // Stops at a refused formula before the next line reads the empty optional.
      QVERIFY2(sql, qPrintable(formula));
      QCOMPARE(w.scalar(QStringLiteral("select (%1) as xxx from gmain where 1=1").arg(*sql)).toDouble(), value);
    }
  }
};

QTEST_MAIN(PayFormulaTest)
#include "PayFormulaTest.moc"
