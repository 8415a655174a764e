// LORVAN_DB_TEST
// The unit factor: the three lookup levels, the base unit, rounding and the missing rule.
#include <QtTest>

#include "core/UnitFactor.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

// The tests share one fixture that they only read; the one that drops a table builds its own
// databases.
class UnitFactorTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    dbs = new testing::TestDatabases;
    auto& c = dbs->business;
    const QString goods = QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位) values (?, ?, ?)");
    c.execute(goods, {"G1", "螺丝", "个"});
    c.execute(goods, {"G2", "垫片", "个  "});   // base unit stored with trailing blanks
    c.execute(goods, {"G3", "铁板", "张"});
    const QString rule = QStringLiteral(
        "insert into DwHS (默认数量, 默认单位, 货品编码, 货品名称, 换算工序, 换算数量, 换算单位) values (?, ?, ?, ?, ?, ?, ?)");
    // Two rules turn 箱 into 个 for G1. The one naming 打磨 gives 10 for that process; any other
    // process, such as 抛光, falls back to the blank one and gets 12.
    c.execute(rule, {10, "个", "G1", "螺丝", "打磨", 1, "箱"});
    c.execute(rule, {12, "个", "G1", "螺丝", "", 1, "箱"});
    // The rate is 默认数量 divided by 换算数量, to four decimals: 1 / 3 gives 0.3333.
    c.execute(rule, {1, "个", "", "", "", 3, "包"});        // every goods
    // 1 / 200000 is 0.000005, which rounds to 0 at four decimals; the expected rate is then 1, so
    // quantities are not wiped out.
    c.execute(rule, {1, "个", "", "", "", 200000, "粒"});
    // A 换算数量 of 0 can't be divided by; the expected rate is 1.
    c.execute(rule, {5, "个", "", "", "", 0, "桶"});
    c.execute(rule, {2, "个", "G2", "垫片", "", 1, "盒"});
    // A rule for every goods and process stored with NULLs instead of blanks.
    c.execute(rule, {6, "个", QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>()),
                     QVariant(QMetaType::fromType<QString>()), 1, "打"});
  }
  void cleanupTestCase() { delete dbs; }

  void factor_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("process");
    QTest::addColumn<double>("rate");
    QTest::newRow("goods and process") << "G1" << "箱" << "打磨" << 10.0;
    QTest::newRow("goods, another process") << "G1" << "箱" << "抛光" << 12.0;
    QTest::newRow("goods, no process") << "G1" << "箱" << "" << 12.0;
    QTest::newRow("every goods, any process") << "G1" << "包" << "打磨" << 0.3333;
    QTest::newRow("every goods serves other goods") << "G2" << "包" << "" << 0.3333;
    QTest::newRow("base unit needs no rule") << "G1" << "个" << "" << 1.0;
    QTest::newRow("base unit with trailing blanks") << "G2" << "个" << "" << 1.0;
    QTest::newRow("goods rule with blank-padded base") << "G2" << "盒" << "" << 2.0;
    QTest::newRow("rounds to zero becomes 1") << "G1" << "粒" << "" << 1.0;
    QTest::newRow("zero quantity converts nothing") << "G1" << "桶" << "" << 1.0;
    // Goods that are not in kuchun get rate 1 with converts true and no message, unlike known
    // goods without a rule in missingRuleIsReported.
    QTest::newRow("unknown goods") << "NOPE" << "箱" << "" << 1.0;
    QTest::newRow("every goods, stored as NULL") << "G1" << "打" << "打磨" << 6.0;
  }
  void factor() {
    QFETCH(QString, code);
    QFETCH(QString, unit);
    QFETCH(QString, process);
    QFETCH(double, rate);
    // The local text named unit does not hide the namespace, since a name before :: is looked up
    // among namespaces and types only.
    const unit::Verdict v = unit::factor(dbs->business, code, unit, process);
    QCOMPARE(v.rate, rate);
    QVERIFY(v.converts);
    QVERIFY(v.message.isEmpty());
  }

  void unreadableRulesAreAnErrorNotAGuess() {
    testing::TestDatabases broken;
    broken.business.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位) values (?, ?, ?)"), {"G1", "螺丝", "个"});
    // Without the table the lookup itself fails. That must surface as an exception, because a rate
    // of 1 would look like a valid answer.
    broken.business.execute(QStringLiteral("drop table DwHS"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, unit::factor(broken.business, QStringLiteral("G1"), QStringLiteral("箱"), QString()));
  }

  void missingRuleIsReported() {
    // 张 -> 箱 exists only for G1's base unit 个, so G3 has no rule.
    const unit::Verdict v = unit::factor(dbs->business, QStringLiteral("G3"), QStringLiteral("箱"), QString());
    QCOMPARE(v.rate, 1.0);
    QVERIFY(!v.converts);
    QCOMPARE(v.message, QStringLiteral("G3单位换算不成立！"));
  }

private:
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(UnitFactorTest)
#include "UnitFactorTest.moc"
