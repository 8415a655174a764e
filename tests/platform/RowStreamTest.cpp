// LORVAN_DB_TEST
// Rows streamed from a PostgreSQL business database into the SQLite working database: stored as the
// Qt drivers carry them, in order over many batches, and a read that fails part-way, or a statement
// failed by the fault hooks, throws and leaves both connections working.
#include <QtTest>

#include "platform/Connection.h"
#include "platform/RowStream.h"
#include "support/TestDatabases.h"

namespace row_stream_test {

// Each cell's storage class and value as SQLite keeps it.
QStringList stored(db::Connection& work, const QString& table, int columns) {
  QStringList cells;
  for (int i = 1; i <= columns; ++i) cells << QStringLiteral("typeof(c%1) || ':' || quote(c%1)").arg(i);
  QStringList out;
  QSqlQuery q = work.select(QStringLiteral("select %1 from %2 order by rowid").arg(cells.join(QStringLiteral(" || '|' || ")), table));
  while (q.next()) out << q.value(0).toString();
  return out;
}

QList<db::StreamColumn> plainColumns(int n) {
  QList<db::StreamColumn> c;
  for (int i = 1; i <= n; ++i) c << db::StreamColumn{QStringLiteral("c%1").arg(i)};
  return c;
}

class RowStreamTest : public QObject {
  Q_OBJECT
  testing::TestDatabases* dbs = nullptr;

private slots:
  void init() {
    if (!testing::onPostgres()) QSKIP("the stream reads a PostgreSQL business database");
    dbs = new testing::TestDatabases;
  }
  void cleanup() {
    db::Connection::disarmFaults();
    delete dbs;
    dbs = nullptr;
  }

  // Values of every kind the reports read, and a '?' quoted in the select that is no placeholder:
  // in columns of each type the work tables declare, the stream stores each as a read through the
  // driver and a bound insert store it.
  void storesWhatTheDriverStores_data() {
    QTest::addColumn<QString>("type");
    for (const char* t : {"text", "integer", "real"}) QTest::newRow(t) << QString::fromLatin1(t);
  }
  void storesWhatTheDriverStores() {
    QFETCH(QString, type);
    const QString select = QStringLiteral(
        "select cast(? as integer), cast(1099511627776 as bigint), cast(0.1 as double precision) + 0.2, cast('NaN' as double precision), "
        "cast('-Infinity' as double precision), cast(1e-300 as double precision), cast(12.345 as numeric), true, "
        "cast(? as text), cast('ab  ' as char(5)), '', cast(null as text), cast(null as double precision), '?''?', "
        "cast(-7 as smallint) union all select -1, -5, -0.5, 1, 2, 3, 4, false, 'x', '12', '', '1e3', 0, '', 0");
    const QVariantList binds{42, QStringLiteral("甲'乙?")};
    const int width = 15;
    QStringList names;
    for (int i = 1; i <= width; ++i) names << QStringLiteral("c%1 ").arg(i) + type;
    for (const char* t : {"streamed", "driven"})
      dbs->work.execute(QStringLiteral("create table %1 (%2)").arg(QString::fromLatin1(t), names.join(QLatin1Char(','))));
    QCOMPARE(db::streamRows(dbs->business, select, binds, dbs->work, QStringLiteral("streamed"), plainColumns(width)), 2);
    QSqlQuery q = dbs->business.select(select, binds);
    const QString insert = QStringLiteral("insert into driven values (%1)").arg(QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')));
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < width; ++i) row << q.value(i);
      dbs->work.execute(insert, row);
    }
    QCOMPARE(stored(dbs->work, QStringLiteral("streamed"), width), stored(dbs->work, QStringLiteral("driven"), width));
  }

  // More rows than a batch holds keep their order; a column's SQL uses its value at each '?'.
  void manyBatchesInOrder() {
    dbs->work.execute(QStringLiteral("create table s (n, twice)"));
    const int n = db::streamRows(dbs->business, QStringLiteral("select g, g from generate_series(1, ?) g order by g"), {1000}, dbs->work,
                                 QStringLiteral("s"), {{QStringLiteral("n")}, {QStringLiteral("twice"), QStringLiteral("? + ?")}});
    QCOMPARE(n, 1000);
    QCOMPARE(dbs->work.integers(QStringLiteral("select count(*), sum(n), min(rowid = n), sum(twice) from s"), {}),
             (QList<qint64>{1000, 500500, 1, 1001000}));
  }

  // A read the server ends with an error after rows have come, and each statement of a stream failed
  // by the fault hooks, throw; both connections then run statements as before.
  void failuresThrowAndLeaveConnectionsWorking() {
    dbs->work.execute(QStringLiteral("create table s (n)"));
    const QList<db::StreamColumn> one{{QStringLiteral("n")}};
    const QString failing = QStringLiteral("select 1000 / (900 - g) from generate_series(1, 1000) g");
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::streamRows(dbs->business, failing, {}, dbs->work, QStringLiteral("s"), one));
    const QString good = QStringLiteral("select g from generate_series(1, 1000) g");
    db::Connection::countStatements();
    db::streamRows(dbs->business, good, {}, dbs->work, QStringLiteral("s"), one);
    db::Connection::disarmFaults();
    const int statements = db::Connection::statementCount();
    QVERIFY(statements > 2);
    for (int n = 1; n <= statements; ++n) {
      db::Connection::failStatement(n);
      QVERIFY_THROWS_EXCEPTION(db::DbError, db::streamRows(dbs->business, good, {}, dbs->work, QStringLiteral("s"), one));
      db::Connection::disarmFaults();
      QCOMPARE(dbs->business.scalar(QStringLiteral("select 7")).toInt(), 7);
      QCOMPARE(dbs->work.scalar(QStringLiteral("select 7")).toInt(), 7);
    }
    dbs->work.execute(QStringLiteral("delete from s"));
    QCOMPARE(db::streamRows(dbs->business, good, {}, dbs->work, QStringLiteral("s"), one), 1000);
  }
};

QTEST_MAIN(RowStreamTest)

}  // namespace row_stream_test

#include "RowStreamTest.moc"
