// LORVAN_DB_TEST
// Many rows written by one statement come back exactly as given, whatever characters their texts
// hold, and in the order given.
#include <QtTest>

#include "db/RowWrite.h"
#include "support/TestDatabases.h"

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

private:
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(RowWriteTest)
#include "RowWriteTest.moc"
