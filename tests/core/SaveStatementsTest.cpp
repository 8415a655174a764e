// LORVAN_DB_TEST
// A save sends the same few statements whatever its line count: 200 and 2,000 distinct goods lines
// of a receipt, an invoice, a transfer, a stocktake and a requisition, each stored whole with its stock posted.
#include <QtTest>

#include "db/RowWrite.h"
#include "platform/ConnectionPg.h"
#include "purchasing/PurchaseFixture.h"
#include "sales/InvoiceService.h"
#include "warehouse/MaterialService.h"
#include "warehouse/StocktakeService.h"
#include "warehouse/TransferService.h"

namespace {

const int kMostLines = 2000;

QString goodsCode(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); }

// kMostLines goods, each with 100 in both warehouses.
void seedGoods(db::Connection& c) {
  QList<QVariantList> goods, rows;
  for (int i = 0; i < kMostLines; ++i) {
    goods << QVariantList{goodsCode(i), QStringLiteral("货品%1").arg(i), 1.0, QStringLiteral("五金"), QStringLiteral("个"),
                          QStringLiteral("原材料"), 200.0};
    for (const QString& w : {QStringLiteral("原料仓"), QStringLiteral("成品仓")})
      rows << QVariantList{w, goodsCode(i), QStringLiteral("货品%1").arg(i), QStringLiteral("个"), 100.0};
  }
  db::insertRows(c, QStringLiteral("kuchun"), QStringLiteral("货品编码 品名规格 单价 货品类别 单位 货品属性 库存数量").split(' '), goods);
  db::insertRows(c, QStringLiteral("FCkuchun"), QStringLiteral("分仓库名 货品编码 品名规格 单位 库存数量").split(' '), rows);
}

QList<docs::DocumentLine> lines(int count) {
  QList<docs::DocumentLine> out;
  for (int i = 0; i < count; ++i) out << fixture::receiptLine(goodsCode(i), QStringLiteral("货品%1").arg(i), 1 + i % 3, 2.5);
  return out;
}

using Save = std::function<docs::SaveOutcome(db::Connection&, const QList<docs::DocumentLine>&)>;

docs::DocumentHeader header(const QString& number = {}) {
  return {QDate(2024, 5, 7), QStringLiteral("华丰五金"), QStringLiteral("原料仓"), {}, QStringLiteral("个"), QStringLiteral("张三"),
          number};
}
const auto yes = [](const QString&) { return true; };

}  // namespace

Q_DECLARE_METATYPE(Save)

class SaveStatementsTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    fixture::start(dbs, driver);
    seedGoods(dbs->business);
  }
  void cleanup() { fixture::finish(dbs, driver); }

  void sameStatementsWhateverTheLines_data() {
    QTest::addColumn<Save>("save");
    QTest::addColumn<QString>("table");
    QTest::addColumn<double>("stockChange");   // per unit of a line's quantity, in 原料仓
    QTest::newRow("receipt") << Save([](db::Connection& c, const QList<docs::DocumentLine>& l) {
      return purchasing::saveReceipt(c, header(), QStringLiteral("SH-2024/05/07-0001"), l, yes);
    }) << "Csouhuo" << 1.0;
    QTest::newRow("invoice") << Save([](db::Connection& c, const QList<docs::DocumentLine>& l) {
      sales::InvoiceHeader h;
      static_cast<docs::DocumentHeader&>(h) = header();
      h.due = h.date;
      return sales::saveInvoice(c, h, QStringLiteral("KD-2024/05/07-0001"), l, yes);
    }) << "xskd" << -1.0;
    QTest::newRow("transfer") << Save([](db::Connection& c, const QList<docs::DocumentLine>& l) {
      return warehouse::saveTransfer(c, header(QStringLiteral("DB-2024/05/07-0001")), QStringLiteral("成品仓"), l, yes);
    }) << "Cdiaobo" << -1.0;
    QTest::newRow("stocktake") << Save([](db::Connection& c, const QList<docs::DocumentLine>& l) {
      return warehouse::saveStocktake(c, header(QStringLiteral("PD-2024/05/07-0001")), l, yes);
    }) << "Kcpd" << 1.0;
    QTest::newRow("requisition") << Save([](db::Connection& c, const QList<docs::DocumentLine>& l) {
      return material::saveMaterial(c, material::requisitionKind(),
                                    {header(QStringLiteral("LL-2024/05/07-0001")), QStringLiteral("装配车间"), {}, {}}, l, yes);
    }) << "Clinliao" << -1.0;
  }

  void sameStatementsWhateverTheLines() {
    QFETCH(Save, save);
    QFETCH(QString, table);
    QFETCH(double, stockChange);
    auto& c = dbs->business;
    QList<int> counts;
    QList<qint64> trips;
    for (int n : {200, kMostLines}) {
      // Each save starts from the same stock, with no document stored.
      c.execute(QStringLiteral("delete from %1").arg(table));
      for (const char* t : {"SearchDG", "YFKminxi", "YSKminxi", "Rzhi"}) c.execute(QStringLiteral("delete from ") + QLatin1String(t));
      c.execute(QStringLiteral("update FCkuchun set 库存数量 = 100"));
      c.execute(QStringLiteral("update kuchun set 库存数量 = 200"));
      const QList<docs::DocumentLine> all = lines(n);
      db::Connection::countStatements();
      const qint64 before = db::pg::roundTrips();
      const docs::SaveOutcome out = save(c, all);
      trips << db::pg::roundTrips() - before;
      db::Connection::disarmFaults();
      QCOMPARE(out.status, docs::SaveOutcome::Saved);
      counts << db::Connection::statementCount();
      QCOMPARE(c.scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt(), n);
      // Every line posted: the first, a middle and the last goods in the first warehouse.
      for (int i : {0, n / 2 + 1, n - 1})
        QCOMPARE(fixture::stockOf(c, goodsCode(i), QStringLiteral("原料仓")), 100 + stockChange * (1 + i % 3));
      QCOMPARE(fixture::stockOf(c, goodsCode(n), QStringLiteral("原料仓")), n < kMostLines ? 100.0 : 0.0);
    }
    qInfo("statements per save: %d (200 lines), %d (2,000 lines)", counts[0], counts[1]);
    QCOMPARE(counts[1], counts[0]);
    QVERIFY2(counts[0] <= 20, qPrintable(QString::number(counts[0])));
    // Across a network a save waits on its round trips: one per statement, its BEGIN going with the
    // first, the first save on the connection as much as a later one.
    if (c.isPostgres()) {
      qInfo("round trips per save: %lld, %lld", trips[0], trips[1]);
      QCOMPARE(trips[0], qint64(counts[0] - 1));
      QVERIFY2(trips[0] <= 13 && trips[1] <= 13, qPrintable(QString::number(trips[0])));
    }
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(SaveStatementsTest)
#include "SaveStatementsTest.moc"
