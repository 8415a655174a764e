// LORVAN_DB_TEST
// A list read page by page: the first page is all that opening reads, and scrolling on reaches
// every row once, in key order, with repeated and NULL keys and under a filter.
#include <QTableView>
#include <QtTest>
#include <algorithm>

#include "platform/Transaction.h"
#include "support/TestDatabases.h"
#include "core/NumberFormat.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"

namespace {
struct Row {
  QVariant category;
  QString code;
};
}  // namespace

class QueryModelTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    dbs = new testing::TestDatabases;
    db::Connection& c = dbs->business;
    c.execute(QStringLiteral("create table tlist (code text, category text, qty double precision)"));
    db::Transaction tx(c);
    rows.clear();
    for (int i = 0; i < 700; ++i) {
      // Few categories, so a key repeats across page ends; some rows have none.
      const QVariant category = i % 50 == 7 ? QVariant() : QVariant(QStringLiteral("C%1").arg(i % 4));
      const QString code = QStringLiteral("G%1").arg((i * 37) % 700, 4, 10, QLatin1Char('0'));
      c.execute(QStringLiteral("insert into tlist values (?, ?, ?)"), {code, category, double(i)});
      rows.push_back({category, code});
    }
    tx.commit();
    c.execute(QStringLiteral("analyze"));
  }
  void cleanup() { delete dbs; }

  // Numbers show right-aligned in their column's pattern, an amount grouped with two decimals and
  // a quantity without a dangling point; a text column shows as stored unless it is declared to
  // hold numbers. What shows as a number exports as one, in the pattern it shows in.
  void numbersShowInTheirPattern_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("pattern");   // declared; "-": not declared
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("number");
    QTest::newRow("amount") << "cast(4240 as double precision) as 金额" << "-" << "4,240.00" << true;
    QTest::newRow("price") << "cast(82.5 as double precision) as 单价" << "-" << "82.50" << true;
    QTest::newRow("quantity") << "cast(20 as double precision) as 数量" << "-" << "20" << true;
    QTest::newRow("quantity with decimals") << "cast(1234.56789 as double precision) as 结存" << "-" << "1234.5679" << true;
    QTest::newRow("whole amount") << "cast(3828 as integer) as 应收款" << "-" << "3,828.00" << true;
    QTest::newRow("code stays text") << "'0012' as 编码" << "-" << "0012" << false;
    QTest::newRow("text column of numbers") << "'12067.43' as 未付款" << "" << "12,067.43" << true;
    QTest::newRow("stated pattern") << "'1234.5' as 金额" << "##0.00" << "1234.50" << true;
    QTest::newRow("text that is no number") << "'无' as 金额" << "" << "无" << false;
  }
  void numbersShowInTheirPattern() {
    QFETCH(QString, expression);
    QFETCH(QString, pattern);
    QFETCH(QString, shown);
    QFETCH(bool, number);
    QueryModel model;
    if (pattern != QLatin1String("-")) model.setNumberColumn(0, pattern);
    model.setAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    model.setQuery(dbs->business, QStringLiteral("select ") + expression);
    const QModelIndex cell = model.index(0, 0);
    QCOMPARE(cell.data().toString(), shown);
    QCOMPARE(bool(cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight), number);
    QCOMPARE(cell.data(exportgrid::ValueRole).isValid(), number);
    if (number) QCOMPARE(fmt::format(cell.data(exportgrid::ValueRole).toDouble(), cell.data(exportgrid::PatternRole).toString()), shown);
    QCOMPARE(model.numberPattern(0).isEmpty(), !number && pattern == QLatin1String("-"));
  }

  void scrollingReachesEveryRowInKeyOrder_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("binds");
    QTest::newRow("every row") << QString() << QVariantList{};
    QTest::newRow("filtered") << QStringLiteral("code >= ? and qty < ?") << QVariantList{QStringLiteral("G0100"), 650.0};
  }
  void scrollingReachesEveryRowInKeyOrder() {
    QFETCH(QString, where);
    QFETCH(QVariantList, binds);
    QueryModel model;
    model.setList(dbs->business, {QStringLiteral("code, qty"), QStringLiteral("tlist"), where, binds,
                                  {QStringLiteral("category"), QStringLiteral("code")}});
    QCOMPARE(model.rowCount(), 256);   // opening reads one page
    QCOMPARE(model.columns(), (QStringList{QStringLiteral("code"), QStringLiteral("qty")}));

    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    for (int guard = 0; model.canFetchMore() && guard < 100; ++guard) {
      view.scrollToBottom();
      QCoreApplication::processEvents();
    }
    QVERIFY(!model.canFetchMore());

    QStringList expected;
    std::vector<Row> wanted;
    for (const Row& r : rows) {
      const int i = int(&r - rows.data());
      if (!where.isEmpty() && (r.code < QStringLiteral("G0100") || i >= 650)) continue;
      wanted.push_back(r);
    }
    std::sort(wanted.begin(), wanted.end(), [](const Row& a, const Row& b) {
      if (a.category.isNull() != b.category.isNull()) return a.category.isNull();
      if (a.category.toString() != b.category.toString()) return a.category.toString() < b.category.toString();
      return a.code < b.code;
    });
    for (const Row& r : wanted) expected << r.code;
    QStringList shown;
    for (int r = 0; r < model.rowCount(); ++r) shown << model.value(r, QStringLiteral("code")).toString();
    QCOMPARE(shown.size(), expected.size());
    QCOMPARE(shown, expected);
    QCOMPARE(model.columnCount(), 2);   // the sort key read for paging stays hidden
  }

private:
  testing::TestDatabases* dbs = nullptr;
  std::vector<Row> rows;
};

QTEST_MAIN(QueryModelTest)
#include "QueryModelTest.moc"
