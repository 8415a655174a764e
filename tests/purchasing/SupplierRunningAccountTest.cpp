// LORVAN_DB_TEST
// The supplier running account: the row kinds for all suppliers and for one, IDs without gaps,
// balances from 0 within the period, the grand total, the print and the export.
#include <QtTest>

#include <QComboBox>
#include <QTableView>

#include "core/Ledger.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "purchasing/LedgerFixture.h"
#include "purchasing/Payables.h"
#include "reports/LedgerBuilds.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "support/XlsxCells.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/Forms.h"

using namespace ledgerfixture;

class SupplierRunningAccountTest : public testing::FormTest {
  Q_OBJECT
  QTemporaryDir exports;

  QStringList account() {
    return rows(dbs->work, "select ID, 供应商, 记帐日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额, 期末结存金额 "
                           "from yfkmx_temp order by ID");
  }

private slots:
  void init() {
    startForms();
    start(dbs->business);
    exportgrid::setFolder(exports.path());
  }

  void accountForSuppliers_data() {
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all, descending by name") << QString() << QStringList{
        "1|无名商||无名商|||||",
        "2|无名商|2024/05/15|采购收货|SH-2024/05/15-0002||40||40",
        "3|大成钢材|||||||",
        "4|大成钢材||大成钢材|||||",
        "5|大成钢材|2024/05/10|采购付款|FK-2024/05/10-0001|80|||-80",
        "6|华丰五金|||||||",
        "7|华丰五金||华丰五金|||||",
        "8|华丰五金|2024/05/01|采购收货|SH-2024/05/01-0001||300||300",   // from 0, not from April
        "9|华丰五金|2024/05/31|采购付款|FK-2024/05/31-0001|||200|100",
        "10|O'Brien|||||||",
        "11|O'Brien||O'Brien|||||",
        "12|O'Brien|2024/05/12|采购退货|TH-2024/05/12-0001||-30||-30",
        "13|O'Brien|||||||",
        "14|O'Brien|||合计应付||||30"};
    QTest::newRow("one, with a quote in its name") << "O'Brien" << QStringList{
        "1|O'Brien||O'Brien|||||", "2|O'Brien|2024/05/12|采购退货|TH-2024/05/12-0001||-30||-30", "3|O'Brien|||||||",
        "4|O'Brien|||合计应付||||-30"};
    QTest::newRow("none in the period") << "东方" << QStringList{"1||||||||", "2||||合计应付||||0"};
  }
  void accountForSuppliers() {
    QFETCH(QString, supplier);
    QFETCH(QStringList, expected);
    auto* f = testing::report("YFliusui1");
    testing::type(f, "Combo1", supplier);
    testing::click(f, "Command4");
    QCOMPARE(account(), expected);
    QCOMPARE(f->grid()->model()->rowCount(), expected.size());
    // The whole build (for print and export without the window) writes the same rows.
    dbs->work.execute("delete from yfkmx_temp");
    ledger::buildRunningAccount(dbs->business, dbs->work, purchasing::payablesKind(), supplier, {2024, 5, 1}, {2024, 5, 31});
    QCOMPARE(account(), expected);
    QCOMPARE(rows(dbs->work, "select tim1, tim2 from yfkmx_temp group by 1, 2"), QStringList{"2024/05/01|2024/05/31"});
  }

  void listsEverySupplier() {
    auto* combo = testing::control<QComboBox>(testing::report("YFliusui1"), "Combo1");
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->itemText(0), QString());
    QCOMPARE(combo->itemText(3), "O'Brien");
  }

  // The grid shows the balance unsigned in red; the print and the export keep the sign.
  void signsOnScreenInPrintAndExport() {
    auto* f = testing::report("YFliusui1");
    QAbstractItemModel* m = f->grid()->model();
    QCOMPARE(m->data(m->index(4, 7)).toString(), "80.00");
    QCOMPARE(m->data(m->index(4, 7), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "记账日期");

    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("-80.00"));

    testing::click(f, "Command2");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("D1").value, "供应商流水帐");
    QCOMPARE(cells.value("E2").value, "日期从：2024/05/01 到 2024/05/31");
    // Hidden columns (供应商, ID, tim1, tim2) are left out: the date comes first.
    QCOMPARE(cells.value("A3").value, "记账日期");
    QCOMPARE(cells.value("G8").value.toDouble(), -80.0);
  }

  // A long account shows its first rows without reading the rest; the export and the print hold
  // every row, and a detail built meanwhile into the same work table leaves the account's rows as
  // they were built.
  void longAccountReadsOnAsNeeded() {
    for (int i = 1; i <= 600; ++i)
      dbs->business.execute("insert into YFKminxi (供应商, 记账日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额) "
                            "values ('长单', '2024/05/20', '采购收货', ?, 0, 1, 0)",
                            {QString("SH-2024/05/20-%1").arg(i, 4, 10, QChar('0'))});
    auto* f = testing::report("YFliusui1");
    testing::type(f, "Combo1", "长单");
    testing::click(f, "Command4");
    QAbstractItemModel* m = f->grid()->model();
    QVERIFY(m->rowCount() < 603);   // a heading, 600 postings, a blank row and the total
    QCOMPARE(f->currentRow(), 0);

    testing::click(f, "Command2");
    const auto cells = testing::readCells(driver->opened.last().toLocalFile());
    QCOMPARE(cells.value("C604").value, "SH-2024/05/20-0600");
    QCOMPARE(cells.value("C606").value, "合计应付");
    QCOMPARE(cells.value("G606").value.toDouble(), 600.0);

    testing::click(f, "Command4");
    testing::click(f, "Command1");
    QVERIFY(driver->lastReportText.contains("SH-2024/05/20-0600"));

    testing::click(f, "Command4");
    QVERIFY(m->rowCount() < 603);
    auto* detail = testing::report("YFliusui");
    detail->showFor({{"供应商", "华丰五金"}, {"原期初结存", 100}}, QDate(2024, 5, 1), QDate(2024, 5, 31));
    QCOMPARE(detail->rowCount(), 3);
    QCOMPARE(m->rowCount(), 603);
    QCOMPARE(f->cell(601, "单号").toString(), QString());
    QCOMPARE(f->cell(602, "单号").toString(), "合计应付");
  }

  // Pages end inside a partner and between partners: every posting of the period comes once, in
  // the account's order, with the balance the database's own running sum gives, and names that
  // differ only in trailing blanks (or no name at all) stay one partner.
  void pagesReadLikeOneQuery() {
    const char* names[] = {"甲", "甲 ", "乙", "丙  ", nullptr};
    for (int i = 0; i < 1500; ++i)
      dbs->business.execute("insert into YFKminxi (供应商, 记账日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额) "
                            "values (?, ?, '采购收货', ?, ?, ?, 0)",
                            {names[i % 5] ? QVariant(QString::fromUtf8(names[i % 5])) : QVariant(QMetaType(QMetaType::QString)),
                             QString("2024/05/%1").arg(1 + i % 30, 2, 10, QChar('0')), QString("P%1").arg(i), i % 7 == 0 ? 2.5 : 0.0,
                             i % 3 == 0 ? 0.0 : 1.25 * (i % 11)});
    QStringList expected;
    double total = 0;
    QSqlQuery q = dbs->business.select(
        "select rtrim(coalesce(供应商, '')), 单号, sum(应付金额 - 预付金额 - 已付金额) over (partition by rtrim(coalesce(供应商, '')) "
        "order by ID), 应付金额 - 预付金额 - 已付金额 from YFKminxi where 记账日期 >= '2024/05/01' and 记账日期 <= '2024/05/31' "
        "order by rtrim(coalesce(供应商, '')) desc, ID");
    while (q.next()) {
      expected << q.value(0).toString() + "|" + q.value(1).toString() + "|" + ledger::plainNumber(q.value(2).toDouble());
      total += q.value(3).toDouble();
    }
    auto* f = testing::report("YFliusui1");
    testing::type(f, "Combo1", QString());
    testing::click(f, "Command4");
    QAbstractItemModel* m = f->grid()->model();
    QVERIFY(m->rowCount() < expected.size());
    while (m->canFetchMore({})) m->fetchMore({});
    QStringList postings;
    for (int r = 0; r < m->rowCount(); ++r)
      if (!f->cell(r, "记帐日期").toString().isEmpty())
        postings << f->cell(r, "供应商").toString() + "|" + f->cell(r, "单号").toString() + "|" + f->cell(r, "期末结存金额").toString();
    QCOMPARE(postings, expected);
    QCOMPARE(f->cell(m->rowCount() - 1, "期末结存金额").toString(), ledger::plainNumber(total));
    // Eight partners (four of the fixture's): a heading each, a blank row between them and after
    // the last, and the total.
    QCOMPARE(m->rowCount(), expected.size() + 8 + 8 + 1);
    QCOMPARE(account().size(), m->rowCount());
    QCOMPARE(account().last(), QString("%1||||合计应付||||%2").arg(m->rowCount()).arg(ledger::plainNumber(total)));
  }

  // A later page that fails leaves nothing half-written: the work table and the grid are emptied,
  // and the failure is told once.
  void failedPageLeavesNothingHalfWritten() {
    for (int i = 1; i <= 600; ++i)
      dbs->business.execute("insert into YFKminxi (供应商, 记账日期, 业务类别, 单号, 预付金额, 应付金额, 已付金额) "
                            "values ('长单', '2024/05/20', '采购收货', ?, 0, 1, 0)",
                            {QString("SH-2024/05/20-%1").arg(i, 4, 10, QChar('0'))});
    auto* f = testing::report("YFliusui1");
    testing::type(f, "Combo1", QString());
    testing::click(f, "Command4");
    QAbstractItemModel* m = f->grid()->model();
    QVERIFY(m->canFetchMore({}));
    driver->clear();
    db::Connection::failMatching(QRegularExpression("ID > \\? order by ID limit"));
    m->fetchMore({});
    db::Connection::disarmFaults();
    QVERIFY(db::Connection::faultFired());
    QTRY_COMPARE(int(driver->messages.size()), 1);
    QVERIFY(driver->lastText().startsWith("汇总失败：模拟故障"));
    QCOMPARE(account(), QStringList());
    QCOMPARE(m->rowCount(), 0);
  }
};

QTEST_MAIN(SupplierRunningAccountTest)
#include "SupplierRunningAccountTest.moc"
