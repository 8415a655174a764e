// LORVAN_DB_TEST
// The open material need: a material plan creates or raises a material's row, a requisition only
// changes a row that is there; quantities add inside the database.
#include <QtTest>

#include "core/OpenNeed.h"
#include "support/TestDatabases.h"

class OpenNeedTest : public QObject {
  Q_OBJECT
private slots:
  void init() { dbs = new testing::TestDatabases; }
  void cleanup() { delete dbs; }

  void needsAddUp() {
    auto& c = dbs->business;
    QVERIFY(!need::addToOpenNeed(c, "G1", -2));   // no row: none is made
    QCOMPARE(c.scalar("select count(*) from scquehuo").toInt(), 0);
    need::addOrCreateOpenNeeds(c, {{{" G1 ", "螺丝", "个", 1.5}, 6}, {{"G2", "垫片", "片", 0.5}, 1}, {{"G1", "别名", "盒", 9}, 4.25}});
    QCOMPARE(c.scalar("select 原料名称 from scquehuo where 原料编码 = 'G1'").toString(), QStringLiteral("螺丝"));   // first line names it
    need::addOrCreateOpenNeeds(c, {{{"G2", "垫片", "片", 0.5}, -1}});
    QVERIFY(need::addToOpenNeed(c, "G1 ", -12));
    QCOMPARE(need::openNeed(c, "G1"), -1.75);
    QCOMPARE(need::openNeed(c, "G2"), 0.0);
    QCOMPARE(c.scalar("select count(*) from scquehuo").toInt(), 2);
    QCOMPARE(need::openNeed(c, "G9"), 0.0);
  }

private:
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(OpenNeedTest)
#include "OpenNeedTest.moc"
