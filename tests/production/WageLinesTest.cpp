// LORVAN_DB_TEST
// Piece-rate wage lines written for a production document's lines: which lines earn one, the rate
// taken, and the amounts stored as numbers.
#include <QtTest>

#include "core/DocumentLine.h"
#include "platform/Transaction.h"
#include "production/WageLines.h"
#include "purchasing/PurchaseFixture.h"

// Checks production::writeWageLines, which turns document lines into piece-rate wage rows in GjjLL
// using the rates in Gjjgx. Each test starts with the same four rates, calls the function inside a
// transaction that the test owns, and reads the stored rows back as joined texts. The tests cover
// which lines earn a wage, what a failed insert leaves behind, and that the number of statements
// does not depend on the number of lines. Declaring the list as a metatype lets it serve as a
// column of test data.
Q_DECLARE_METATYPE(QList<docs::DocumentLine>)

namespace wage_lines_test {

namespace {
// Code and process are kept exactly as given, blanks included, so a case can check the trimming
// done by the code under test.
docs::DocumentLine line(const QString& code, const QString& process, double quantity) {
  docs::DocumentLine l;
  l.code = code;
  l.name = QStringLiteral("品名") + code;
  l.process = process;
  l.quantity = quantity;
  return l;
}

QStringList storedWages(db::Connection& c) {
  QStringList out;
  // The column 计件工种 receives the product code and 计件工序 the process, so a row reads
  // "...|G1|装配|8|1.25|10".
  QSqlQuery q = c.select(QStringLiteral("select 部门, 姓名, 日期, 计件工种, 计件工序, 计件数量, 工价, 合计金额 from GjjLL order by ID"));
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < 5; ++i) cells << q.value(i).toString();
    // Going through double gives one spelling per value, so an amount stored as 10.00 still
    // compares as "10".
    for (int i = 5; i < 8; ++i) cells << QString::number(q.value(i).toDouble());   // numbers, not text
    out << cells.join('|');
  }
  return out;
}
}  // namespace

class WageLinesTest : public QObject {
  Q_OBJECT
private slots:
  // The rate of 9 is a decoy that must lose to 1.25. The 喷漆 row is stored with trailing blanks, so
  // matching has to ignore blanks on the rate's side as well as on the line's.
  void init() {
    fixture::start(dbs, driver);
    auto& c = dbs->business;
    // G1 has two rates for 装配 (the first by ID counts) and one for 喷漆 under another type.
    const char* rates[][4] = {{"装配", "G1", "1.25", "计件工序"}, {"装配", "G1", "9", "计件工序"},
                              {"喷漆 ", "G1 ", "0.333", "计时工序"}, {"装配", "G2", "2", "计件工序"}};
    // Inserted one by one in array order, which gives 1.25 the lower ID of the two G1 rates.
    for (const auto& r : rates)
      c.execute(QStringLiteral("insert into Gjjgx (工序名称, 所属工种, 工价, 类型) values (?, ?, ?, ?)"),
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]).toDouble(), QString::fromUtf8(r[3])});
  }
  void cleanup() { fixture::finishDisarmed(dbs, driver); }

  void linesEarnWages_data() {
    QTest::addColumn<QList<docs::DocumentLine>>("lines");
    QTest::addColumn<QStringList>("rows");
    const QString head = QStringLiteral("装配车间|李四|2024/05/07|");
    // 8 × 1.25 = 10; the later rate would give 72.
    QTest::newRow("first rate by ID") << QList<docs::DocumentLine>{line("G1", "装配", 8)}
                                      << QStringList{head + "G1|装配|8|1.25|10"};
    // 3 × 0.333 = 0.999, stored as 1, while the rate itself stays 0.333.
    QTest::newRow("blanks around code and process, any type")
        << QList<docs::DocumentLine>{line(" G1 ", "喷漆  ", 3)} << QStringList{head + "G1|喷漆|3|0.333|1"};
    // 1.5 × 0.333 = 0.4995, which comes to 0.50.
    QTest::newRow("amount rounded once to cents")
        << QList<docs::DocumentLine>{line("G1", "喷漆", 1.5)} << QStringList{head + "G1|喷漆|1.5|0.333|0.5"};
    QTest::newRow("negative quantity earns a negative line")
        << QList<docs::DocumentLine>{line("G2", "装配", -2)} << QStringList{head + "G2|装配|-2|2|-4"};
    // Each line fails for one reason: empty process, quantity 0, empty code, a process G2 has no
    // rate for, and a product without any rate.
    QTest::newRow("no process, zero quantity, no code, no rate: nothing")
        << QList<docs::DocumentLine>{line("G1", "", 5), line("G1", "装配", 0), line("", "装配", 5), line("G2", "喷漆", 5),
                                     line("G3", "装配", 5)}
        << QStringList{};
    // The middle line has no process and drops out without disturbing the others: 1 × 2 = 2 and 2
    // × 1.25 = 2.5.
    QTest::newRow("only the lines with a rate, in line order")
        << QList<docs::DocumentLine>{line("G2", "装配", 1), line("G1", "", 4), line("G1", "装配", 2)}
        << QStringList{head + "G2|装配|1|2|2", head + "G1|装配|2|1.25|2.5"};
  }
  void linesEarnWages() {
    QFETCH(QList<docs::DocumentLine>, lines);
    QFETCH(QStringList, rows);
    auto& c = dbs->business;
    db::Transaction tx(c);
    // Department and person are passed with blanks around them, while the expected rows hold them
    // trimmed.
    const int written = production::writeWageLines(
        c, {QDate(2024, 5, 7), QStringLiteral(" 装配车间 "), QStringLiteral("李四 ")}, lines);
    tx.commit();
    // The return value counts rows written, not lines passed in.
    QCOMPARE(written, rows.size());
    QCOMPARE(storedWages(c), rows);
  }

  // A failing wage insert throws, so the caller's transaction takes back the rows.
  void aFailingRowThrows() {
    auto& c = dbs->business;
    bool thrown = false;
    try {
      db::Transaction tx(c);
      // Matches only the insert, so the rates are still read. Both lines below have a rate, so
      // there is something to insert.
      db::Connection::failMatching(QRegularExpression(QStringLiteral("insert into GjjLL")));   // the rows
      production::writeWageLines(c, {QDate(2024, 5, 7), QStringLiteral("装配车间"), QStringLiteral("李四")},
                                 {line("G1", "装配", 1), line("G2", "装配", 1)});
      tx.commit();
    } catch (const db::DbError&) {
      // By the time this runs, the transaction object has gone out of scope without a commit.
      thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(storedWages(c), QStringList());
  }

  // The rates are read and the rows written by the same statements for one line as for many.
  void statementsDoNotGrowWithLines() {
    auto& c = dbs->business;
    const auto statementsFor = [&](int count) {
      QList<docs::DocumentLine> lines;
      // Alternates between two products that both have a rate, with quantities from 1 upwards, so
      // no line is skipped and the row count equals the line count.
      for (int i = 0; i < count; ++i) lines << line(i % 2 ? "G1" : "G2", "装配", 1 + i);
      db::Transaction tx(c);
      db::Connection::countStatements();
      production::writeWageLines(c, {QDate(2024, 5, 7), QStringLiteral("装配车间"), QStringLiteral("李四")}, lines);
      // Counting ends before the commit, so the figure covers the wage writing alone; it can still
      // be read afterwards.
      db::Connection::disarmFaults();
      tx.commit();
      return db::Connection::statementCount();
    };
    QCOMPARE(statementsFor(300), statementsFor(1));
    // Both runs store into the same database: 300 + 1 rows.
    QCOMPARE(storedWages(c).size(), 301);
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(WageLinesTest)

}  // namespace wage_lines_test

#include "WageLinesTest.moc"
