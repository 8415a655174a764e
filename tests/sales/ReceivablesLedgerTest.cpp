// LORVAN_DB_TEST
// The receivables ledger over its posting kinds: a customer's balance up to a date (with the
// opening balance of the customer record) and the figures of a period.
#include <QtTest>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "sales/Receivables.h"
#include "support/TestDatabases.h"

namespace receivables_ledger_test {

using sales::PostingKind;

// Posts a small set of documents through the ledger functions and checks the balances and period
// figures computed from them. The init step builds new databases with two customers and six
// postings, and the data-driven tests then query fixed dates against hand-computed sums. Qt runs
// init and cleanup around every data row, so erasing a document in the last test cannot disturb
// the others.
class ReceivablesLedgerTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    dbs = new testing::TestDatabases;
    auto& c = dbs->business;
    c.execute("insert into kehu (客户, 代号, 期初结存) values ('东方机械', '20001', '100')");
    // The opening balance is stored as text, and this customer's empty one has to count as zero.
    c.execute("insert into kehu (客户, 代号, 期初结存) values ('南方贸易', '20002', '')");
    // One posting of every kind for 东方机械 over five days; the invoice's total as the form shows it.
    const struct {
      PostingKind kind;
      const char* date;
      double amount;
    } postings[] = {{PostingKind::Invoice, "2024/05/01", fmt::toNumber("1,234.50")},
                    {PostingKind::CashSale, "2024/05/02", 50},
                    {PostingKind::Return, "2024/05/03", 34.5},
                    {PostingKind::Receipt, "2024/05/04", 400},
                    {PostingKind::Advance, "2024/05/05", 1000}};
    // Numbers the postings D1 to D5 in the order of the array; the erase test relies on D1 being
    // the invoice and D2 the cash sale.
    int n = 0;
    // The name is posted with a trailing blank while the tests ask without it, so both spellings
    // must lead to the same customer.
    for (const auto& p : postings)
      ledger::post(c, sales::receivablesKind(),
                   sales::receivablesPosting(p.kind, QStringLiteral("东方机械 "), QString::fromLatin1(p.date),
                                             QStringLiteral("D%1").arg(++n), p.amount));
    // Falls inside the same period as the others, so a query that mixed up customers would add 80
    // to 东方机械.
    ledger::post(c, sales::receivablesKind(),
                 sales::receivablesPosting(PostingKind::Invoice, "南方贸易", "2024/05/03", "D9", 80));
  }
  void cleanup() { delete dbs; }

  void balanceUpToADate_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QDate>("upTo");
    QTest::addColumn<double>("balance");
    QTest::newRow("before any posting: the opening") << "东方机械" << QDate(2024, 4, 30) << 100.0;
    // The given day itself is included: 100 + 1,234.50 = 1,334.50.
    QTest::newRow("an invoice raises it") << "东方机械" << QDate(2024, 5, 1) << 1334.5;
    QTest::newRow("a cash sale nets to nothing") << "东方机械" << QDate(2024, 5, 2) << 1334.5;
    QTest::newRow("a return lowers it") << "东方机械" << QDate(2024, 5, 3) << 1300.0;
    QTest::newRow("a receipt settles") << "东方机械" << QDate(2024, 5, 4) << 900.0;
    // Continuing from 900, the advance of 1,000 leaves -100: the customer is in credit.
    QTest::newRow("an advance takes it below zero") << "东方机械" << QDate(2024, 5, 5) << -100.0;
    QTest::newRow("no opening recorded") << "南方贸易" << QDate(2024, 12, 31) << 80.0;
    QTest::newRow("unknown customer") << "西方" << QDate(2024, 12, 31) << 0.0;
  }
  void balanceUpToADate() {
    QFETCH(QString, customer);
    QFETCH(QDate, upTo);
    QTEST(ledger::balance(dbs->business, sales::receivablesKind(), customer, upTo), "balance");
  }

  void periodFigures_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<double>("increase");
    QTest::addColumn<double>("settled");
    // Increase is 1,234.50 + 50 - 34.50 = 1,250, settled is 50 + 400 + 1,000 = 1,450. The opening
    // balance belongs to neither.
    QTest::newRow("whole period") << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 1250.0 << 1450.0;
    QTest::newRow("the cash sale counts both ways") << QDate(2024, 5, 2) << QDate(2024, 5, 2) << 50.0 << 50.0;
    QTest::newRow("a return is negative") << QDate(2024, 5, 3) << QDate(2024, 5, 4) << -34.5 << 400.0;
  }
  void periodFigures() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const auto figures = ledger::periodFigures(dbs->business, sales::receivablesKind(), from, to);
    // A missing customer would make value() return default figures, so presence is checked first.
    QVERIFY(figures.contains("东方机械"));
    QTEST(figures.value("东方机械").increase, "increase");
    QTEST(figures.value("东方机械").settled, "settled");
  }

  void erasingADocumentTakesItsPostingOut() {
    auto& c = dbs->business;
    ledger::erasePostings(c, sales::receivablesKind(), "D1");
    // As if the invoice had never been posted: opening, return, receipt and advance remain.
    QCOMPARE(ledger::balance(c, sales::receivablesKind(), "东方机械", QDate(2024, 12, 31)), -1334.5);
    QCOMPARE(c.scalar("select count(*) from YSKminxi where 单号 = 'D1'").toInt(), 0);
    // The balance stored with D2 is expected at 0, without the opening 100 that ledger::balance
    // counts in.
    QCOMPARE(c.scalar("select 期末结存金额 from YSKminxi where 单号 = 'D2'").toDouble(), 0.0);
  }

private:
  // Owned by the test: created in init and deleted in cleanup.
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(ReceivablesLedgerTest)

}  // namespace receivables_ledger_test

#include "ReceivablesLedgerTest.moc"
