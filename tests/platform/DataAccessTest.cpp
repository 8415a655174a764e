// LORVAN_DB_TEST
// Connection, Recordset and Transaction on the business database of the run (SQLite or PostgreSQL).
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cmath>

#include "platform/Dialect.h"
#include "platform/Recordset.h"
#include "platform/Transaction.h"
#include "widgets/form/QueryModel.h"
#include "support/TestDatabases.h"

using namespace db;

class DataAccessTest : public QObject {
  Q_OBJECT
private slots:
  void init() {
    dbs = new testing::TestDatabases;
    c().execute(QStringLiteral("create table t (ID integer, 名称 text, 数量 double precision)"));
  }
  void cleanup() { delete dbs; }

  void boundValuesAreNeverSql() {
    const QString evil = QStringLiteral("x'); drop table t; --");
    c().execute(QStringLiteral("insert into t (ID, 名称, 数量) values (?, ?, ?)"), {1, evil, 2.5});
    QCOMPARE(c().scalar(QStringLiteral("select 名称 from t where ID = ?"), {1}).toString(), evil);
  }

  // Empty text is stored as "", whether or not the string is null; only a value-less QVariant is NULL.
  void emptyTextIsNeverNull() {
    const QString insert = QStringLiteral("insert into t (ID, 名称, 数量) values (?, ?, ?)");
    c().execute(insert, {1, QString(), QVariant()});
    c().execute(QStringLiteral("insert into t (ID, 名称) values (2, ?)"), {QString()});   // not through the kept statements
    c().execute(insert, {3, QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<double>())});
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t where 名称 = ''")).toInt(), 2);
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t where 数量 is null")).toInt(), 3);
  }

  void failedStatementThrows() {
    QVERIFY_THROWS_EXCEPTION(DbError, c().execute(QStringLiteral("insert into nosuch values (?)"), {1}));
    QVERIFY(!c().tryExecute(QStringLiteral("select * from nosuch")));
    QVERIFY(!c().lastError().isEmpty());
  }

  // Reads of whole numbers give every cell row after row, a null as 0, with values of every kind
  // bound (rows bound as one value too); a failed read throws and leaves the next one working; a
  // changed table is seen; the statements kept for them let the database close cleanly.
  void integersReadEveryCell() {
    using dialect::JsonColumn;
    using dialect::JsonType;
    for (const QVariantList& r : QList<QVariantList>{{1, QStringLiteral("甲"), 2.0}, {2, QStringLiteral("乙"), QVariant()},
                                                     {3, QStringLiteral("甲"), 7.0}})
      c().execute(QStringLiteral("insert into t (ID, 名称, 数量) values (?, ?, ?)"), r);
    const QString byName = QStringLiteral("select ID, cast(数量 as integer) from t where 名称 = ? and ID > ? order by ID");
    QCOMPARE(c().integers(byName, {QStringLiteral("甲"), 0}), (QList<qint64>{1, 2, 3, 7}));
    QCOMPARE(c().integers(byName, {QStringLiteral("甲"), 1.0}), (QList<qint64>{3, 7}));
    QCOMPARE(c().integers(byName, {QStringLiteral("丙"), 0}), QList<qint64>{});
    const QList<JsonColumn> keys{{QStringLiteral("k"), JsonType::Integer}};
    QCOMPARE(c().integers(QStringLiteral("select t.ID, cast(t.数量 as integer) from %1 join t on t.ID = d.k order by t.ID")
                              .arg(dialect::jsonRows(c(), keys)),
                          {dialect::jsonArray(c(), keys, {{2}, {3}, {4}})}),
             (QList<qint64>{2, 0, 3, 7}));
    QVERIFY_THROWS_EXCEPTION(DbError, c().integers(QStringLiteral("select ID from nosuch where ID = ?"), {1}));
    // A read that fails while it runs, then runs again.
    const QString length = c().isSqlite() ? QStringLiteral("select json_array_length(?)")
                                          : QStringLiteral("select json_array_length(cast(? as json))");
    QVERIFY_THROWS_EXCEPTION(DbError, c().integers(length, {QStringLiteral("[1,")}));
    QCOMPARE(c().integers(length, {QStringLiteral("[1,2]")}), QList<qint64>{2});
    c().execute(QStringLiteral("alter table t add column 备注 text"));
    QCOMPARE(c().integers(byName, {QStringLiteral("乙"), 0}), (QList<qint64>{2, 0}));
    c().close();
    // Closed cleanly, SQLite's last connection folds its log back into the file and removes it.
    if (dbs->businessTarget.engine == Engine::Sqlite) QVERIFY(!QFile::exists(dbs->businessTarget.location + QStringLiteral("-wal")));
    QVERIFY(c().open(dbs->businessTarget, false));
    QCOMPARE(c().integers(QStringLiteral("select count(*) from t where ID > ?"), {0}), QList<qint64>{3});
  }

  // Statements are kept prepared between runs: a failed run, a rolled-back transaction and a
  // changed table must not leave a kept statement broken or stale.
  void keptStatementsStayUsable() {
    const QString insert = QStringLiteral("insert into t (ID, 名称) values (?, ?)");
    c().execute(QStringLiteral("create unique index t_id on t (ID)"));
    c().execute(insert, {1, QStringLiteral("甲")});
    QVERIFY_THROWS_EXCEPTION(DbError, c().execute(insert, {1, QStringLiteral("重复")}));
    c().execute(insert, {2, QStringLiteral("乙")});
    {
      Transaction tx(c());
      c().execute(insert, {3, QStringLiteral("丙")});
      c().execute(QStringLiteral("update t set 数量 = ? where ID = ?"), {5.0, 3});
    }
    c().execute(QStringLiteral("update t set 数量 = ? where ID = ?"), {7.0, 2});
    c().execute(insert, {3, QStringLiteral("丙")});
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t where ID > ?"), {0}).toInt(), 3);
    const QString row = QStringLiteral("select * from t where ID = ?");
    QCOMPARE(c().scalar(row, {2}).toInt(), 2);
    c().execute(QStringLiteral("alter table t add column 备注 text"));
    c().execute(QStringLiteral("update t set 备注 = ? where ID = ?"), {QStringLiteral("新"), 2});
    QCOMPARE(c().scalar(row, {2}).toInt(), 2);
    QCOMPARE(c().scalar(QStringLiteral("select 数量 from t where ID = ?"), {2}).toDouble(), 7.0);
  }

  // Statements dropped while a PostgreSQL transaction is aborted leave no warning, and the server
  // holds no prepared statement of ours at all: each goes with its values, unnamed.
  void droppedStatementsAreFreed() {
    if (!c().isPostgres()) QSKIP("SQLite frees a statement at once");
    QStringList warnings;
    static QStringList* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
      if (type == QtWarningMsg) *seen << m;
    });
    const auto held = [&] { return c().scalar(QStringLiteral("select count(*) from pg_prepared_statements where 1 = ?"), {1}).toInt(); };
    c().execute(QStringLiteral("create unique index t_id on t (ID)"));
    for (int round = 0; round < 3; ++round) {
      try {
        Transaction tx(c());
        c().execute(QStringLiteral("insert into t (ID) values (?)"), {1});
        c().execute(QStringLiteral("insert into t (ID) values (?)"), {1});   // fails: the transaction is aborted
        tx.commit();
      } catch (const DbError&) {
      }
    }
    for (int i = 0; i < Connection::kKeptStatements + 40; ++i) {
      Transaction tx(c());
      c().scalar(QStringLiteral("select %1 + count(*) from t where ID = ?").arg(i), {i});
      tx.commit();
    }
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    QCOMPARE(held(), 0);
  }

  // A result read row by row (a loop, or a grid fetching as it scrolls) keeps all its rows while
  // other statements run on the same connection.
  void resultsSurviveOtherStatements() {
    {
      Transaction tx(c());
      for (int i = 1; i <= 300; ++i) c().execute(QStringLiteral("insert into t (ID, 数量) values (?, ?)"), {i, 0.0});
      tx.commit();
    }
    QSqlQuery q = c().select(QStringLiteral("select ID from t where ID > ? order by ID"), {0});
    int seen = 0;
    while (q.next()) {
      ++seen;
      c().execute(QStringLiteral("update t set 数量 = ? where ID = ?"), {1.0, q.value(0)});
    }
    QCOMPARE(seen, 300);
    QueryModel grid;
    grid.setQuery(c(), QStringLiteral("select ID from t where ID > ? order by ID"), {0});
    QCOMPARE(c().scalar(QStringLiteral("select sum(数量) from t where ID > ?"), {0}).toInt(), 300);
    while (grid.canFetchMore()) grid.fetchMore();
    QCOMPARE(grid.rowCount(), 300);
    QCOMPARE(grid.value(299, QStringLiteral("ID")).toInt(), 300);
  }

  // Rows bound as one value read back as they were written, on both engines: texts with the
  // characters JSON escapes or spells in two halves, empty and missing values, whole numbers beyond
  // 32 bits and fractions at the edges of a double.
  void rowsBoundAsOneValue_data() {
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QVariant>("number");
    QTest::newRow("plain") << QVariant(QStringLiteral("货品")) << QVariant(2.5);
    QTest::newRow("quotes, slashes") << QVariant(QStringLiteral("a\"b\\c/'d")) << QVariant(-3.0);
    // The other control characters are refused before they are sent (TextCheckTest).
    QTest::newRow("line breaks and tabs") << QVariant(QStringLiteral("行1\n行2\t\r\n")) << QVariant(1e-7);
    QTest::newRow("outside the basic plane") << QVariant(QStringLiteral("😀𠀀")) << QVariant(123456789012.0);
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QVariant(0.1 + 0.2);
    QTest::newRow("no values") << QVariant() << QVariant();
    QTest::newRow("large and small") << QVariant(QStringLiteral("x")) << QVariant(-1.7976931348623157e308);
    QTest::newRow("beyond exact integers") << QVariant(QStringLiteral("y")) << QVariant(9007199254740994.0 * 4);
    QTest::newRow("not a number") << QVariant(QStringLiteral("z")) << QVariant(std::nan(""));
  }
  void rowsBoundAsOneValue() {
    QFETCH(QVariant, text);
    QFETCH(QVariant, number);
    using dialect::JsonColumn;
    using dialect::JsonType;
    const QList<JsonColumn> columns{{QStringLiteral("k"), JsonType::Integer},
                                    {QStringLiteral("t"), JsonType::Text},
                                    {QStringLiteral("q"), JsonType::Number}};
    // The row of interest between two plain ones, so that a fault that shifts values shows.
    const QList<QVariantList> rows{{1, QStringLiteral("前"), 1.0}, {4294967298LL, text, number}, {3, QStringLiteral("后"), 3.0}};
    const auto readBack = [&](const QVariant& bound) {
      QSqlQuery q = c().select(QStringLiteral("select d.k, d.t, d.q from %1 order by d.k").arg(dialect::jsonRows(c(), columns)),
                               {bound});
      QList<QVariantList> out;
      while (q.next()) out << QVariantList{q.value(0), q.value(1), q.value(2)};
      return out;
    };
    const QVariant array = dialect::jsonArray(c(), columns, rows);
    const QList<QVariantList> read = readBack(array);
    // SQLite is sent the array's UTF-8 bytes; bound as text instead, it reads alike.
    if (array.typeId() == QMetaType::QByteArray) QCOMPARE(readBack(QString::fromUtf8(array.toByteArray())), read);
    QCOMPARE(read.size(), 3);
    QCOMPARE(read[0][1].toString(), QStringLiteral("前"));
    QCOMPARE(read[1][1].toString(), QStringLiteral("后"));
    QCOMPARE(read[2][0].toLongLong(), 4294967298LL);
    QCOMPARE(read[2][1].isNull(), text.isNull());
    QCOMPARE(read[2][1].toString(), text.toString());
    // A number JSON cannot hold reads as none.
    const bool none = number.isNull() || std::isnan(number.toDouble());
    QCOMPARE(read[2][2].isNull(), none);
    if (!none) QCOMPARE(read[2][2].toDouble(), number.toDouble());
  }

  // On SQLite the rows' own function hands them over in the order of their first column instead of
  // SQLite sorting them: whatever the array's order, the rows come out as SQLite's sort gives them.
  void rowsKeepTheOrderOfTheirFirstColumn() {
    if (!c().isSqlite()) QSKIP("the table function is SQLite's");
    using dialect::JsonColumn;
    using dialect::JsonType;
    const QList<JsonColumn> columns{{QStringLiteral("k"), JsonType::Any}, {QStringLiteral("p"), JsonType::Integer}};
    const auto order = [&](const QList<QVariant>& keys, const QString& by) {
      QList<QVariantList> rows;
      for (int i = 0; i < keys.size(); ++i) rows << QVariantList{keys[i], i};
      QSqlQuery q = c().select(QStringLiteral("select d.p from %1 order by %2").arg(dialect::jsonRows(c(), columns), by),
                               {dialect::jsonArray(c(), columns, rows)});
      QList<int> out;
      while (q.next()) out << q.value(0).toInt();
      return out;
    };
    const QList<QList<QVariant>> cases{
        {0, 1, 2, 3},
        {3, 1, 2, 1},
        {2, QVariant(), QStringLiteral("b"), 1.5, QStringLiteral("a"), 2, QStringLiteral("ab"), -7},
    };
    for (const QList<QVariant>& keys : cases) {
      // Two terms are left to SQLite's own sort; its position breaks ties as the array had them.
      const QList<int> sorted = order(keys, QStringLiteral("d.k, d.p"));
      QCOMPARE(order(keys, QStringLiteral("d.k")), sorted);
    }
    // The plan sorts nothing.
    QSqlQuery plan = c().select(QStringLiteral("explain query plan select d.p from %1 order by d.k").arg(dialect::jsonRows(c(), columns)),
                                {dialect::jsonArray(c(), columns, {{1, 0}})});
    while (plan.next()) QVERIFY2(!plan.value(3).toString().contains(QLatin1String("TEMP B-TREE")), qPrintable(plan.value(3).toString()));
  }

  // Every order a goods or stock list pages in is read from an index on both engines, NULLs first
  // included: a page never sorts the table.
  void pagedListsReadFromAnIndex_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("goods by code") << "kuchun" << QStringList{"货品编码"};
    QTest::newRow("goods by name") << "kuchun" << QStringList{"品名规格", "货品编码"};
    QTest::newRow("goods by category") << "kuchun" << QStringList{"货品类别", "货品编码"};
    QTest::newRow("warehouse stock") << "FCkuchun" << QStringList{"品名规格", "货品编码", "分仓库名"};
  }
  void pagedListsReadFromAnIndex() {
    QFETCH(QString, table);
    QFETCH(QStringList, keys);
    QueryModel list;
    Connection::countStatements();
    // No bound value, so the page's text can be explained as it ran (PostgreSQL prepares no explain).
    list.setList(c(), {QStringLiteral("货品编码"), table, QStringLiteral("货品编码 <> 'x'"), {}, keys});
    Connection::disarmFaults();
    QString page;
    for (const QString& text : Connection::statementTexts())
      if (page.isEmpty() && text.contains(QLatin1String(" limit "))) page = text;
    QVERIFY(!page.isEmpty());
    QStringList plan;
    // On a near-empty table the planner would sort anyway: a sort must be its only way.
    const QStringList plans{QStringLiteral("enable_seqscan"), QStringLiteral("enable_bitmapscan"), QStringLiteral("enable_sort")};
    if (c().isPostgres())
      for (const QString& p : plans) c().execute(QStringLiteral("set %1 = off").arg(p));
    QSqlQuery q = c().select((c().isSqlite() ? QStringLiteral("explain query plan ") : QStringLiteral("explain ")) + page);
    while (q.next()) plan << q.value(c().isSqlite() ? 3 : 0).toString();
    if (c().isPostgres())
      for (const QString& p : plans) c().execute(QStringLiteral("reset %1").arg(p));
    QVERIFY2(!plan.join('\n').contains(QLatin1String(c().isSqlite() ? "TEMP B-TREE" : "Sort")), qPrintable(plan.join('\n')));
  }

  // A query with values runs through its kept statement; a caller still reading one result of a
  // text, short or long, keeps its rows while the same text runs again with other values.
  void keptQueriesServeNestedReads_data() {
    QTest::addColumn<int>("from");
    QTest::newRow("short result") << 295;
    QTest::newRow("result longer than the rows read ahead") << 0;
  }
  void keptQueriesServeNestedReads() {
    QFETCH(int, from);
    {
      Transaction tx(c());
      for (int i = 1; i <= 300; ++i) c().execute(QStringLiteral("insert into t (ID, 名称) values (?, ?)"), {i, QString::number(i)});
      tx.commit();
    }
    const QString sql = QStringLiteral("select ID, 名称 from t where ID > ? order by ID");
    QSqlQuery outer = c().select(sql, {from});
    int seen = 0;
    while (outer.next()) {
      QSqlQuery inner = c().select(sql, {298});
      QVERIFY(inner.next() && inner.next());
      QCOMPARE(inner.value(QStringLiteral("ID")).toInt(), 300);
      ++seen;
      QCOMPARE(outer.value(QStringLiteral("名称")).toString(), QString::number(from + seen));
    }
    QCOMPARE(seen, 300 - from);
    QVERIFY(!outer.lastError().isValid());
    const QString all = QStringLiteral("select * from t where ID = ?");
    QCOMPARE(c().select(all, {1}).record().count(), 3);
    c().execute(QStringLiteral("alter table t add column 备注 text"));
    QSqlQuery widened = c().select(all, {1});
    QVERIFY(widened.next());
    QCOMPARE(widened.record().count(), 4);
    QCOMPARE(widened.value(QStringLiteral("名称")).toString(), QStringLiteral("1"));
  }

  void transactionRollsBackUnlessCommitted() {
    {
      Transaction tx(c());
      c().execute(QStringLiteral("insert into t (ID) values (?)"), {1});
    }
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
    {
      Transaction tx(c());
      c().execute(QStringLiteral("insert into t (ID) values (?)"), {1});
      tx.commit();
    }
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
  }

  void nestedTransactionIsASavepoint() {
    Transaction outer(c());
    c().execute(QStringLiteral("insert into t (ID) values (?)"), {1});
    {
      Transaction inner(c());
      c().execute(QStringLiteral("insert into t (ID) values (?)"), {2});
    }   // inner rolled back
    {
      Transaction inner(c());
      c().execute(QStringLiteral("insert into t (ID) values (?)"), {3});
      inner.commit();
    }
    outer.commit();
    QCOMPARE(c().scalar(QStringLiteral("select sum(ID) from t")).toInt(), 4);
    QCOMPARE(c().transactionDepth(), 0);
  }

  void exceptionInsideTransactionRollsBack() {
    try {
      Transaction tx(c());
      c().execute(QStringLiteral("insert into t (ID) values (?)"), {1});
      c().execute(QStringLiteral("insert into nosuch values (?)"), {1});
      tx.commit();
    } catch (const DbError&) {
    }
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t")).toInt(), 0);
    // the connection is usable again
    c().execute(QStringLiteral("insert into t (ID) values (?)"), {5});
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
  }

  // The injected fault hits exactly the aimed statement, once, whichever call runs it.
  void injectedFaultFiresOnceWhereAimed() {
    const QString insert = QStringLiteral("insert into t (ID) values (?)");
    Connection::failStatement(3);
    c().execute(insert, {1});
    QVERIFY(c().scalar(QStringLiteral("select count(*) from t")).isValid());
    QVERIFY_THROWS_EXCEPTION(DbError, c().select(QStringLiteral("select * from t")));
    QVERIFY(Connection::faultFired());
    c().execute(insert, {2});
    QCOMPARE(Connection::statementCount(), 4);
    Connection::failMatching(QRegularExpression(QStringLiteral("^update")));
    QVERIFY(c().tryExecute(insert, {3}));
    QVERIFY(!c().tryExecute(QStringLiteral("update t set 数量 = ?"), {1.0}));
    QVERIFY(c().tryExecute(QStringLiteral("update t set 数量 = ?"), {2.0}));
    Connection::disarmFaults();
    QCOMPARE(Connection::statementTexts().size(), 3);
    c().execute(insert, {4});
    QCOMPARE(Connection::statementCount(), 3);
    QCOMPARE(c().scalar(QStringLiteral("select sum(数量) from t")).toDouble(), 6.0);
  }

  void recordsetMoves() {
    for (int i = 1; i <= 3; ++i)
      c().execute(QStringLiteral("insert into t (ID, 名称, 数量) values (?, ?, ?)"), {i, QStringLiteral("n%1").arg(i), i * 1.5});
    Recordset rs(c(), QStringLiteral("select * from t order by ID"));
    QCOMPARE(rs.recordCount(), 3);
    QVERIFY(!rs.eof());
    QCOMPARE(rs.value(QStringLiteral("id")).toInt(), 1);   // names are case-insensitive
    rs.moveLast();
    QCOMPARE(rs.text(QStringLiteral("名称")), QStringLiteral("n3"));
    rs.moveNext();
    QVERIFY(rs.eof());
    rs.moveFirst();
    rs.movePrevious();
    QVERIFY(rs.bof());
    QVERIFY(!rs.value(0).isValid());

    Recordset empty(c(), QStringLiteral("select * from t where ID > ?"), {10});
    QCOMPARE(empty.recordCount(), 0);
    QVERIFY(empty.eof() && empty.bof());
  }

  void recordsetWritesThrough() {
    c().execute(QStringLiteral("insert into t (ID, 名称) values (?, ?)"), {1, QStringLiteral("a")});
    Recordset rs(c(), QStringLiteral("select * from t"));
    rs.bindTable(QStringLiteral("t"), QStringLiteral("ID"));
    rs.addNew();
    rs.setValue(QStringLiteral("ID"), 2);
    rs.setValue(QStringLiteral("名称"), QStringLiteral("b"));
    rs.update();
    rs.moveFirst();
    rs.setValue(QStringLiteral("名称"), QStringLiteral("a2"));
    rs.update();
    rs.requery();
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(c().scalar(QStringLiteral("select 名称 from t where ID = ?"), {1}).toString(), QStringLiteral("a2"));
    rs.moveLast();
    rs.remove();
    QCOMPARE(c().scalar(QStringLiteral("select count(*) from t")).toInt(), 1);
  }

private:
  Connection& c() { return dbs->business; }
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(DataAccessTest)
#include "DataAccessTest.moc"
