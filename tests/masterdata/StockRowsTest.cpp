// LORVAN_DB_TEST
// Goods and warehouses added at the same moment on two workstations: every goods ends with its
// stock row in every warehouse.
#include <QThread>
#include <QtTest>

#include "masterdata/GoodsService.h"
#include "masterdata/Warehouses.h"
#include "support/TestDatabases.h"

// Runs two threads against one database, one adding goods and the other warehouses, then checks
// that the stock rows form the complete product of both. Each thread opens its own connection, and
// the results are read only after both have ended.
class StockRowsTest : public QObject {
  Q_OBJECT
private slots:
  void goodsAndWarehousesAddedAtOnce() {
    testing::TestDatabases dbs;
    QVERIFY(warehouses::add(dbs.business, QStringLiteral("总仓"), {}, false).done);
    const int count = 40;
    QStringList failures[2];   // one list per workstation
    // Each workstation is a thread with its own connection.
    auto station = [&](bool addsGoods) {
      db::Connection c;
      // A station that cannot connect records no failure; the row counts below catch it.
      if (!c.open(dbs.businessTarget, false)) return;
      for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        const QString failed =
            addsGoods ? goods::addGoods(c, {"G" + n, "货品" + n, "1", "五金", "个", "原材料", "", ""}).message
                      : warehouses::add(c, "仓" + n, {}, false).text;
        // The flag picks the list, 1 for goods and 0 for warehouses, so the threads never write to
        // the same one and need no lock.
        if (!failed.isEmpty()) failures[addsGoods] << failed;
      }
    };
    QThread* goodsStation = QThread::create(station, true);
    QThread* warehouseStation = QThread::create(station, false);
    goodsStation->start();
    warehouseStation->start();
    QVERIFY(goodsStation->wait() && warehouseStation->wait());
    delete goodsStation;
    delete warehouseStation;

    QCOMPARE(failures[0] + failures[1], QStringList());
    auto& c = dbs.business;
    QCOMPARE(c.scalar("select count(*) from kuchun").toInt(), count);
    // The extra warehouse is 总仓, added before the threads start.
    QCOMPARE(c.scalar("select count(*) from shop").toInt(), count + 1);
    QCOMPARE(c.scalar("select count(*) from kuchun k cross join shop s where not exists (select 1 from FCkuchun f "
                      "where f.货品编码 = k.货品编码 and f.分仓库名 = s.仓库名)")
                 .toInt(),
             0);
    // No pair is missing, so exactly 40 * 41 = 1640 rows also rules out duplicates.
    QCOMPARE(c.scalar("select count(*) from FCkuchun").toInt(), count * (count + 1));
  }
};

QTEST_MAIN(StockRowsTest)
#include "StockRowsTest.moc"
