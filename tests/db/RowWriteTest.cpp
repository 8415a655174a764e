// LORVAN_DB_TEST
// Many rows written by one statement come back exactly as given, whatever characters their texts
// hold, and in the order given; a work table's writer stores every value as binding it would; an
// update by key columns changes just the rows whose keys match.
#include <QtTest>
#include <cmath>
#include <limits>

#include "db/RowWrite.h"
#include "reports/WorkTable.h"
#include "support/TestDatabases.h"

Q_DECLARE_METATYPE(db::Key)

class RowWriteTest : public QObject {
  Q_OBJECT
private slots:
  void init() { dbs = new testing::TestDatabases; }
  void cleanup() { delete dbs; }

  void rowsComeBackAsWritten_data() {
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QVariant>("number");
    QTest::newRow("plain") << QVariant(QStringLiteral("货品 A")) << QVariant(2.5);
    QTest::newRow("quotes and backslashes") << QVariant(QStringLiteral("a\"b\\c'd\\\"")) << QVariant(-1.0);
    QTest::newRow("array punctuation") << QVariant(QStringLiteral("{x, y}")) << QVariant(1e-4);
    QTest::newRow("the word null") << QVariant(QStringLiteral("NULL")) << QVariant(123456789.125);
    QTest::newRow("blanks kept") << QVariant(QStringLiteral("  ")) << QVariant(0.0);
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QVariant(1.0 / 3);
    QTest::newRow("null values") << QVariant() << QVariant();
  }
  void rowsComeBackAsWritten() {
    QFETCH(QVariant, text);
    QFETCH(QVariant, number);
    // The awkward row between two plain ones, so a literal it broke would show on its neighbours.
    const QList<QVariantList> rows{{QStringLiteral("first"), 1.0}, {text, number}, {QStringLiteral("last"), 3.0}};
    db::insertRows(dbs->business, QStringLiteral("Kcpd"), {QStringLiteral("备注"), QStringLiteral("盈亏数量")}, rows);
    QSqlQuery q = dbs->business.select(QStringLiteral("select 备注, 盈亏数量 from Kcpd order by ID"));
    for (const QVariantList& row : rows) {
      QVERIFY(q.next());
      QCOMPARE(q.value(0).isNull(), row[0].isNull());
      QCOMPARE(q.value(0).toString(), row[0].toString());
      QCOMPARE(q.value(1).isNull(), row[1].isNull());
      QCOMPARE(q.value(1).toDouble(), row[1].toDouble());
    }
    QVERIFY(!q.next());
  }

  // Each value into a text, a number and an integer column: by the writer, then by a plain bound
  // insert; SQLite must hold the same type and value for both.
  void writerStoresAsBinding() {
    const double inf = std::numeric_limits<double>::infinity();
    const QVariantList values{QVariant(), QVariant(QString()), QStringLiteral(""), QStringLiteral("货品 \"A\"\\"),
                              QStringLiteral("12.50"), QStringLiteral("007"), 3, -7, true, qlonglong(1) << 53,
                              (qlonglong(1) << 62) + 1, 3.0, -0.0, 2.5, 0.1, 1e300, 5e-324, 1.0 / 3, inf, -inf,
                              std::nan(""), QDate(2024, 5, 7), 2.5f};
    db::Connection& work = dbs->work;
    const QStringList columns{QStringLiteral("客户"), QStringLiteral("数量"), QStringLiteral("ID")};
    worktable::Writer out(work, QStringLiteral("xs_tempa"), columns);
    for (const QVariant& v : values) out.add({v, v, v});
    out.flush();
    for (const QVariant& v : values) work.execute(QStringLiteral("insert into xs_tempa (客户, 数量, ID) values (?, ?, ?)"), {v, v, v});
    for (const QString& col : columns) {
      QStringList stored;
      QSqlQuery q = work.select(QStringLiteral("select typeof(%1) || ' ' || quote(%1) from xs_tempa order by rowid").arg(col));
      while (q.next()) stored << q.value(0).toString();
      QCOMPARE(stored.size(), 2 * values.size());
      for (int i = 0; i < values.size(); ++i)
        QVERIFY2(stored[i] == stored[i + values.size()],
                 qPrintable(QStringLiteral("%1 into %2: %3, bound %4").arg(values[i].toString(), col, stored[i], stored[i + values.size()])));
    }
  }

  // Rows naming their columns in another order still put each value in its own column; a row that
  // leaves one out, adds one or names one twice is refused before anything is written.
  void rowsByColumnName() {
    db::RowSet rows;
    rows.add({{QStringLiteral("备注"), QStringLiteral("a")}, {QStringLiteral("盈亏数量"), 1.0}});
    rows.add({{QStringLiteral("盈亏数量"), 2.0}, {QStringLiteral("备注"), QStringLiteral("b")}});
    QCOMPARE(rows.columns(), (QStringList{QStringLiteral("备注"), QStringLiteral("盈亏数量")}));
    for (const db::Row& bad : {db::Row{{QStringLiteral("备注"), QStringLiteral("c")}},
                               db::Row{{QStringLiteral("备注"), QStringLiteral("c")}, {QStringLiteral("盈亏数量"), 3.0}, {QStringLiteral("单号"), 1}},
                               db::Row{{QStringLiteral("备注"), QStringLiteral("c")}, {QStringLiteral("备注"), QStringLiteral("d")}},
                               db::Row{{QStringLiteral("备注"), QStringLiteral("c")}, {QStringLiteral("单号"), 3.0}}})
      QVERIFY_THROWS_EXCEPTION(db::DbError, rows.add(bad));
    QCOMPARE(rows.size(), 2);
    db::insertRows(dbs->business, QStringLiteral("Kcpd"), rows);
    db::insertRow(dbs->business, QStringLiteral("Kcpd"), {{QStringLiteral("盈亏数量"), 3.0}, {QStringLiteral("备注"), QStringLiteral("c")}});
    QSqlQuery q = dbs->business.select(QStringLiteral("select 备注, 盈亏数量 from Kcpd order by ID"));
    for (const auto& [text, number] : {std::pair{"a", 1.0}, {"b", 2.0}, {"c", 3.0}}) {
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toString(), QString::fromUtf8(text));
      QCOMPARE(q.value(1).toDouble(), number);
    }
    QVERIFY(!q.next());
  }

  // An update by key columns changes exactly the rows whose keys hold the values (all keys, as
  // stored or with trailing blanks ignored on both sides), each value in its own column.
  void updateByKeys_data() {
    using db::Match;
    QTest::addColumn<db::Keys>("keys");
    QTest::addColumn<QList<int>>("changed");   // the seeded rows, by their place
    const QString code = QStringLiteral("货品编码"), place = QStringLiteral("盘点仓");
    QTest::newRow("as stored") << db::Keys{{code, QStringLiteral("G1")}} << QList<int>{0};
    QTest::newRow("as stored, blanks count") << db::Keys{{code, QStringLiteral("G1  ")}} << QList<int>{1};
    QTest::newRow("trailing blanks ignored") << db::Keys{{code, QStringLiteral("G1"), Match::IgnoringTrailingBlanks}} << QList<int>{0, 1};
    QTest::newRow("the key's trailing blanks ignored")
        << db::Keys{{code, QStringLiteral("G1 "), Match::IgnoringTrailingBlanks}} << QList<int>{0, 1};
    QTest::newRow("leading blanks count") << db::Keys{{code, QStringLiteral(" G1"), Match::IgnoringTrailingBlanks}} << QList<int>{};
    QTest::newRow("every key must hold")
        << db::Keys{{code, QStringLiteral("G1"), Match::IgnoringTrailingBlanks}, {place, QStringLiteral("乙仓")}} << QList<int>{1};
    QTest::newRow("a quote in the key") << db::Keys{{code, QStringLiteral("G'2")}} << QList<int>{2};
    QTest::newRow("no such row") << db::Keys{{code, QStringLiteral("G3")}} << QList<int>{};
  }
  void updateByKeys() {
    QFETCH(db::Keys, keys);
    QFETCH(QList<int>, changed);
    db::Connection& c = dbs->business;
    const QStringList codes{QStringLiteral("G1"), QStringLiteral("G1  "), QStringLiteral("G'2")};
    db::RowSet seed;
    for (int i = 0; i < codes.size(); ++i)
      seed.add({{QStringLiteral("货品编码"), codes[i]}, {QStringLiteral("盘点仓"), i == 1 ? QStringLiteral("乙仓") : QStringLiteral("甲仓")},
                {QStringLiteral("备注"), QStringLiteral("旧")}, {QStringLiteral("盈亏数量"), 1.0}});
    db::insertRows(c, QStringLiteral("Kcpd"), seed);
    QCOMPARE(db::updateRow(c, QStringLiteral("Kcpd"), keys, {{QStringLiteral("盈亏数量"), 2.5}, {QStringLiteral("备注"), QStringLiteral("新")}}),
             changed.size());
    QSqlQuery q = c.select(QStringLiteral("select 货品编码, 盘点仓, 备注, 盈亏数量 from Kcpd order by ID"));
    for (int i = 0; i < codes.size(); ++i) {
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toString(), codes[i]);   // the keys themselves stay as stored
      QCOMPARE(q.value(2).toString(), changed.contains(i) ? QStringLiteral("新") : QStringLiteral("旧"));
      QCOMPARE(q.value(3).toDouble(), changed.contains(i) ? 2.5 : 1.0);
    }
    QVERIFY(!q.next());
  }

  // An update naming no key would change every row: refused, nothing written.
  void updateWithoutKeysRefused() {
    db::insertRow(dbs->business, QStringLiteral("Kcpd"), {{QStringLiteral("备注"), QStringLiteral("旧")}});
    QVERIFY_THROWS_EXCEPTION(db::DbError, db::updateRow(dbs->business, QStringLiteral("Kcpd"), db::Keys{},
                                                        {{QStringLiteral("备注"), QStringLiteral("新")}}));
    QCOMPARE(dbs->business.scalar(QStringLiteral("select 备注 from Kcpd")).toString(), QStringLiteral("旧"));
  }

private:
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(RowWriteTest)
#include "RowWriteTest.moc"
