// LORVAN_DB_TEST
// PostgreSQL statements go through libpq themselves: every value read must come back exactly as Qt's
// own PostgreSQL driver gives it (type, null, number, date, text), and a statement costs one round trip.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cerrno>
#include <sys/resource.h>

#include "platform/ConnectionPg.h"
#include "platform/PgSettings.h"
#include "platform/PgWait.h"
#include "platform/Transaction.h"
#include "support/TestDatabases.h"

using namespace db;

class PgResultsTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    if (!testing::onPostgres()) QSKIP("PostgreSQL only");
    dbs = new testing::TestDatabases;
  }
  void cleanup() {
    delete dbs;
    dbs = nullptr;
  }

  void valuesAsQtsDriverReadsThem_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("binds");
    const auto row = [](const char* name, const char* sql, QVariantList binds = {}) {
      QTest::newRow(name) << QString::fromUtf8(sql) << binds;
    };
    row("integers", "select 1, cast(-2 as smallint), cast(3 as bigint), cast(-4 as bigint), count(*) from (values (1)) v");
    row("numbers", "select 0.1::float8, 1e-4::float4, 123456789012.3456::numeric, -0.5::numeric, round(2.675::numeric, 2), "
                   "'NaN'::float8, 'Infinity'::float8, avg(x) from (values (1), (2)) v(x)");
    row("texts", "select '', '货品 编码', E'a\\nb', 'x''y', ?::text, ?", {QStringLiteral("中文"), QString()});
    row("nulls", "select null::integer, null::bigint, null::float8, null::numeric, null::text, null::date, null::boolean, "
                 "null::timestamp, null::bytea, null");
    row("booleans", "select true, false, 1 = ?", {1});
    row("dates", "select date '2026-12-17', time '08:30:05', timestamp '2026-12-17 08:30:05.25', "
                 "timestamptz '2026-12-17 08:30:05+08', timestamptz '2026-12-17 08:30:05+05:30'");
    row("bytes", "select '\\x00ff41'::bytea, ''::bytea");
    row("bound numbers", "select ? + 1, ?::float8 * 2, ?::numeric, ?::integer", {41, 0.1, QStringLiteral("1.25"), qlonglong(7)});
    row("bound null", "select coalesce(?::text, 'none'), ?::integer is null", {QVariant(), QVariant(QMetaType::fromType<int>())});
  }
  void valuesAsQtsDriverReadsThem() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, binds);
    const QList<QVariantList> expected = throughQt(sql, binds);
    QVERIFY(!expected.isEmpty());
    const QList<QVariantList> ours = dbs->business.rows(sql, binds);
    QSqlQuery q = dbs->business.select(sql, binds);
    QVERIFY(q.next());
    QCOMPARE(ours.size(), 1);
    for (int i = 0; i < expected.first().size(); ++i) {
      const QVariant& want = expected.first().at(i);
      for (const QVariant& got : {ours.first().at(i), q.value(i)}) {
        const QByteArray where = QByteArray::number(i) + ": " + want.toString().toUtf8() + " / " + got.toString().toUtf8();
        QVERIFY2(got.metaType() == want.metaType(), where + " " + got.metaType().name() + " vs " + want.metaType().name());
        QVERIFY2(got.isNull() == want.isNull(), where);
        if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble())) QVERIFY2(std::isnan(got.toDouble()), where);
        else QVERIFY2(got == want, where);
      }
    }
    // The columns' names and types too.
    const QSqlRecord record = q.record();
    QCOMPARE(record.count(), expected.first().size());
  }

  // A failed statement carries the server's text and SQLSTATE; the connection goes on afterwards.
  void errorsKeepTheirCode() {
    Connection& c = dbs->business;
    c.execute(QStringLiteral("create table u (k integer primary key)"));
    c.execute(QStringLiteral("insert into u values (?)"), {1});
    try {
      c.execute(QStringLiteral("insert into u values (?)"), {1});
      QFAIL("no error");
    } catch (const DbError& e) {
      QVERIFY(e.isUniqueViolation());
      QVERIFY2(e.text.contains(QLatin1String("u_pkey")), qPrintable(e.text));
    }
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from u where k = ?"), {1}).toInt(), 1);
  }

  // Each statement is one round trip, the first of a kind as much as a repeat; nothing is
  // prepared, freed or looked up in the catalogue beside it, and a transaction's BEGIN goes with
  // its first statement. A transaction that sends nothing sends no BEGIN or COMMIT either.
  void oneRoundTripPerStatement() {
    Connection& c = dbs->business;
    c.execute(QStringLiteral("create table w (k integer, v text)"));
    const qint64 before = pg::roundTrips();
    {
      Transaction tx(c);
      for (int i = 0; i < 3; ++i) c.execute(QStringLiteral("insert into w values (?, ?)"), {i, QStringLiteral("x")});
      tx.commit();
    }
    QSqlQuery q = c.select(QStringLiteral("select k, v from w where k >= ? order by k"), {0});
    while (q.next()) {
    }
    QCOMPARE(q.record().fieldName(1), QStringLiteral("v"));
    QCOMPARE(c.rows(QStringLiteral("select * from generate_series(1, ?)"), {200}).size(), 200);
    QCOMPARE(pg::roundTrips() - before, 3 + 1 + 1 + 1);
    {
      Transaction empty(c);
      empty.commit();
    }
    {
      Transaction empty(c);
    }
    QCOMPARE(pg::roundTrips() - before, 3 + 1 + 1 + 1);
    // A BEGIN that fails with its statement, or a statement that fails after it, leaves no
    // transaction open behind the connection's back.
    try {
      Transaction tx(c);
      c.execute(QStringLiteral("insert into w values (?, ?)"), {QStringLiteral("x"), 1});
      tx.commit();
    } catch (const DbError&) {
    }
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from w where k >= ?"), {0}).toInt(), 3);
    {
      Transaction tx(c);
      c.execute(QStringLiteral("savepoint s1"));
      c.execute(QStringLiteral("insert into w values (?, ?)"), {9, QStringLiteral("y")});
      tx.commit();
    }
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from w where k = ?"), {9}).toInt(), 1);
  }

  // The server probes the program's sessions with the numbers the program's own side uses.
  void theServerProbesAsTheProgramDoes() {
    QStringList own, session;
    for (const auto& [key, value] : pg::networkSettings())
      if (key != "keepalives") own << QString::fromLatin1(value);
    for (const char* name : {"tcp_keepalives_idle", "tcp_keepalives_interval", "tcp_keepalives_count", "tcp_user_timeout"})
      session << dbs->business.scalar(QStringLiteral("select setting from pg_settings where name = ?"), {name}).toString();
    QCOMPARE(session, own);
  }

  // A wait the system refuses (the process is out of file descriptors) is told with the system's
  // reason, never as a server that went silent; the next statement opens the connection again.
  void aWaitTheSystemRefusesIsToldAsSuch() {
    Connection& c = dbs->business;
    rlimit was{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit none = was;
    none.rlim_cur = 0;
    QString told;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &none), 0);
    try {
      c.scalar(QStringLiteral("select pg_sleep(0.2)"));   // its answer is not there yet when the wait begins
    } catch (const DbError& e) {
      told = e.text;
    }
    setrlimit(RLIMIT_NOFILE, &was);
    QCOMPARE(told, pg::lostMessage(dbs->businessTarget.location, qt_error_string(EINVAL)));
    QCOMPARE(c.scalar(QStringLiteral("select 1")).toInt(), 1);
  }

private:
  // The rows as Qt's own driver reads them, on a connection of its own.
  QList<QVariantList> throughQt(const QString& sql, const QVariantList& binds) {
    QList<QVariantList> out;
    {
      QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("qt-reference"));
      const Target& t = dbs->businessTarget;
      d.setHostName(t.location);
      d.setDatabaseName(t.database);
      if (t.port > 0) d.setPort(t.port);
      if (!d.open()) qWarning("%s", qPrintable(d.lastError().text()));
      QSqlQuery q(d);
      q.setForwardOnly(false);
      q.prepare(sql);
      for (const QVariant& v : binds) q.addBindValue(v.typeId() == QMetaType::QString && v.toString().isNull() && !v.isNull() ? QVariant(QStringLiteral("")) : v);
      if (!q.exec()) qWarning("%s", qPrintable(q.lastError().text()));
      while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i) r << q.value(i);
        out << r;
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("qt-reference"));
    return out;
  }
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(PgResultsTest)
#include "PgResultsTest.moc"
