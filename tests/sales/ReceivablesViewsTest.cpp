// LORVAN_DB_TEST
// The receivables book, detail and running account over the receivables ledger: sums against
// the postings, the drill-down from the current row, the total row, balances rewritten for one
// customer only, typed customers that are not plain names, and a build that fails part-way.
#include <QtTest>

#include <QTableView>

#include "platform/Clock.h"
#include "purchasing/LedgerFixture.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

namespace receivables_views_test {

using ledgerfixture::rows;

namespace {

struct Posting {
  const char *customer, *date, *kind, *number;
  double advance, due, received;
};

// IDs 1 to 6. 宏达's April posting comes before May; O'Neil has a net advance; 散客 has no row in kehu.
const Posting kPostings[] = {
    {"宏达", "2024/04/20", "销售开单", "KD-2024/04/20-0001", 0, 400, 0},
    {"宏达", "2024/05/01", "销售开单", "KD-2024/05/01-0001", 0, 250, 0},
    {"O'Neil", "2024/05/03", "销售收款", "SK-2024/05/03-0001", 90, 0, 0},
    {"宏达", "2024/05/31", "销售收款", "SK-2024/05/31-0001", 0, 0, 150},
    {"散客", "2024/05/20", "现款销售", "KD-2024/05/20-0002", 0, 60, 60},
    {"宏达", "2024/06/02", "销售开单", "KD-2024/06/02-0001", 0, 999, 0},
};

}  // namespace

class ReceivablesViewsTest : public testing::FormTest {
  Q_OBJECT

  QStringList book() {
    return rows(dbs->work, "select 客户, 期初结存, 本期增加应收款, 本期收回应收款, 期末应收款, ID, 原期初结存 from YsYfZb order by ID");
  }
  QStringList work() {
    return rows(dbs->work, "select ID, 客户, 记帐日期, 业务类别, 预收金额, 应收金额, 已收金额, 期末结存金额 from yskmx_temp order by ID");
  }
  QStringList stored() { return rows(dbs->business, "select 期末结存金额 from YSKminxi order by ID"); }

private slots:
  void init() {
    startForms();
    Clock::setFixed(QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
    for (const auto& [name, opening] : QList<QPair<const char*, const char*>>{{"宏达", "50"}, {"O'Neil", "0"}})
      dbs->business.execute("insert into kehu (客户, 期初结存) values (?, ?)", {QString::fromUtf8(name), QString::fromUtf8(opening)});
    for (const Posting& p : kPostings)
      dbs->business.execute("insert into YSKminxi (客户, 记账日期, 业务类别, 单号, 预收金额, 应收金额, 已收金额, 期末结存金额) "
                            "values (?, ?, ?, ?, ?, ?, ?, 7)",
                            {QString::fromUtf8(p.customer), QString::fromUtf8(p.date), QString::fromUtf8(p.kind),
                             QString::fromUtf8(p.number), p.advance, p.due, p.received});
  }

  // May 2024: 宏达 opens at 50 + 400, adds 250, collects 150.
  void bookAgainstThePostings() {
    auto* f = testing::report("YSzanbo");
    QCOMPARE(f->windowTitle(), "应收款帐薄");
    QVERIFY(f->findChild<QObject*>("Label3"));
    QCOMPARE(book(), QStringList({"宏达|450|250|150|550|1|50", "O'Neil|0|0|90|-90|2|0", "散客|0|60|60|0|3|0",
                                  " 合\u3000计 |450|310|300|460|4|"}));
    QCOMPARE(f->grid()->model()->headerData(5, Qt::Horizontal).toString(), "ID");
  }

  // 明细帐 takes the current row; from the total row it opens nothing.
  void drillDownFromTheCurrentRow() {
    auto* f = testing::report("YSzanbo");
    f->grid()->setCurrentIndex(f->grid()->model()->index(3, 2));
    testing::click(f, "Command1");
    QVERIFY(!Forms::find("YSminxi"));

    f->grid()->setCurrentIndex(f->grid()->model()->index(0, 3));
    testing::click(f, "Command1");
    auto* detail = testing::loadedReport("YSminxi");
    QVERIFY(detail);
    QCOMPARE(detail->key("客户"), "宏达");
    QCOMPARE(work(), QStringList({"0|宏达||期初结存||||450", "2|宏达|2024/05/01|销售开单||250.00||700.00",
                                  "4|宏达|2024/05/31|销售收款|||150.00|550.00"}));
    // Only 宏达's stored balances are rewritten.
    QCOMPARE(stored(), QStringList({"450", "700", "7", "550", "7", "1549"}));
  }

  void runningAccount_data() {
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one, with a quote") << "O'Neil" << QStringList{
        "1|O'Neil||O'Neil||||", "2|O'Neil|2024/05/03|销售收款|90|||-90", "3|O'Neil||||||", "4|O'Neil||||||-90"};
    QTest::newRow("a percent sign") << "%" << QStringList{"1|||||||", "2|||||||0"};
    QTest::newRow("200 characters") << QString(200, QChar(u'客')) << QStringList{"1|||||||", "2|||||||0"};
  }
  void runningAccount() {
    QFETCH(QString, customer);
    QFETCH(QStringList, expected);
    auto* f = testing::report("YSliusui");
    QCOMPARE(f->windowTitle(), "客户流水帐");
    testing::type(f, "Combo1", customer);
    testing::click(f, "Command4");
    QCOMPARE(work(), expected);
    QVERIFY(rows(dbs->work, "select 单号 from yskmx_temp where ID = ?", {expected.size()}).first() == "合计应收");
  }

  // A detail build failing part-way leaves the work table and the stored balances as they were.
  void failedDetailChangesNothing() {
    auto* f = testing::report("YSzanbo");
    f->grid()->setCurrentIndex(f->grid()->model()->index(0, 0));
    testing::click(f, "Command1");
    const QStringList before = work();
    auto* detail = testing::loadedReport("YSminxi");
    dbs->business.execute("update YSKminxi set 应收金额 = 300 where ID = 2");
    db::Connection::failMatching(QRegularExpression("^insert into yskmx_temp"));
    testing::click(detail, "Command4");
    db::Connection::disarmFaults();
    QVERIFY(db::Connection::faultFired());
    QVERIFY(driver->lastText().startsWith("汇总失败："));
    QCOMPARE(work(), before);
    QCOMPARE(stored(), QStringList({"450", "700", "7", "550", "7", "1549"}));
  }
};

QTEST_MAIN(ReceivablesViewsTest)

}  // namespace receivables_views_test

#include "ReceivablesViewsTest.moc"
