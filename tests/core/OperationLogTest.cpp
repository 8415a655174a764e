// LORVAN_DB_TEST
#include <QtTest>

#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "core/OperationLog.h"
#include "support/TestDatabases.h"

// Qt runs init and cleanup around each data row as well as each plain test, so every case starts
// with an empty log of its own and the IDs that fillLog creates can be predicted.
class OperationLogTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;
  db::Connection& c() { return dbs->business; }
  int count(const QString& where = QStringLiteral("1 = 1")) {
    return c().scalar(QStringLiteral("select count(*) from Rzhi where ") + where).toInt();
  }

  // Rows with IDs 1..n, written in one statement so the big logs are quick on both engines.
  void fillLog(int n) {
    db::Transaction tx(c());
    c().execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                               "insert into Rzhi (操作人, 对象, 属性, 单据, 时间) "
                               "select 'old', '', '登陆系统', '', '2003/01/01 00:00:00' from n"),
                {n});
    tx.commit();
  }

private slots:
  void init() {
    dbs = new testing::TestDatabases;
    // WriteLog takes its time from Clock; a fixed one lets the entry's text be compared exactly,
    // zero padding included.
    Clock::setFixed(QDateTime(QDate(2003, 8, 1), QTime(9, 5, 7)));
  }
  void cleanup() {
    // The fixed time is static and would outlast this object, so an empty one replaces it.
    Clock::setFixed({});
    delete dbs;
  }

  // The row count decides whether to cut, the highest ID decides where: IDs below highest - 9000
  // go, then the entry is added. With 10001 rows, IDs 1001 to 10001 stay, 9001 rows, and the entry
  // makes 9002.
  void sizeRule_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("gapFrom");   // IDs gapFrom..gapFrom+99 deleted first; 0 for none
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("lowestId");
    QTest::newRow("10000 rows are not cut") << 10000 << 0 << 10001 << 1;
    QTest::newRow("10001 rows keep the newest 9001") << 10001 << 0 << 9002 << 1001;
    // 10001 rows are left with 10101 as the highest ID. The cut keeps 1101 and up, 9001 IDs less
    // the 100 missing ones, so 8901 rows and the entry.
    QTest::newRow("gaps keep fewer") << 10101 << 2001 << 8902 << 1101;
    QTest::newRow("a wide span of 10000 rows is not cut") << 10100 << 2001 << 10001 << 1;
  }
  void sizeRule() {
    QFETCH(int, rows);
    QFETCH(int, gapFrom);
    QFETCH(int, rowsAfter);
    QFETCH(int, lowestId);
    fillLog(rows);
    if (gapFrom) c().execute(QStringLiteral("delete from Rzhi where ID >= ? and ID < ?"), {gapFrom, gapFrom + 100});
    {
      db::Transaction tx(c());
      WriteLog(c(), QStringLiteral("张三"), QStringLiteral("销售开单"), QStringLiteral("保存"),
               QStringLiteral("KD-2003/08/01-0001"));
      tx.commit();
    }
    QCOMPARE(count(), rowsAfter);
    QCOMPARE(c().scalar(QStringLiteral("select min(ID) from Rzhi")).toInt(), lowestId);
    QCOMPARE(count(QStringLiteral("操作人 = '张三'")), 1);
  }

  void entryIsOneRowWithItsTime() {
    WriteLog(c(), QStringLiteral("张三"), QString(), QStringLiteral("登陆系统"), QString());
    QSqlQuery q = c().select(QStringLiteral("select 操作人, 对象, 属性, 单据, 时间 from Rzhi"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("张三"));
    // A null QString equals an empty one, so this passes whichever of the two the column holds.
    QCOMPARE(q.value(1).toString(), QString());
    QCOMPARE(q.value(2).toString(), QStringLiteral("登陆系统"));
    QCOMPARE(q.value(3).toString(), QString());
    QCOMPARE(q.value(4).toString(), QStringLiteral("2003/08/01 09:05:07"));
    QVERIFY(!q.next());
  }

  // The entry belongs to the work it records: undone with it, cut and all.
  void rolledBackWithTheCallersWork() {
    fillLog(10001);
    {
      // Leaving the block without commit undoes the work. Committed, it would have left 9002 rows,
      // as in sizeRule, so finding 10001 shows that the cut was undone too.
      db::Transaction tx(c());
      WriteLog(c(), QStringLiteral("张三"), QStringLiteral("采购收货"), QStringLiteral("删除"),
               QStringLiteral("SH-2003/08/01-0002"));
    }
    QCOMPARE(count(), 10001);
    QCOMPARE(count(QStringLiteral("操作人 = '张三'")), 0);
  }
};

QTEST_MAIN(OperationLogTest)
#include "OperationLogTest.moc"
