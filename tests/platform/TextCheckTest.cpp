// LORVAN_DB_TEST
// Text the two engines cannot hold alike (a NUL, which libpq would end the value at, the other
// controls, a lone surrogate) is refused on every path with one Chinese message before anything is
// written; line breaks and tabs of a note, and whole characters beyond the basic plane, are stored
// exactly. A number bound to a text column travels in plain decimal.
#include <QSqlQuery>
#include <QtTest>

#include "db/RowWrite.h"
#include "platform/Dialect.h"
#include "platform/TextCheck.h"
#include "purchasing/PurchaseFixture.h"
#include "support/TestDatabases.h"

namespace text_check_test {

namespace {
QString withUnit(const char* before, char16_t unit, const char* after) {
  return QString::fromUtf8(before) + QChar(unit) + QString::fromUtf8(after);
}

const QString kRefused = QStringLiteral("文本中含有不能保存的控制字符，请删除后再保存！");
}  // namespace

class TextCheckTest : public QObject {
  Q_OBJECT
private slots:
  void init() { fixture::start(dbs, driver); }
  void cleanup() { fixture::finish(dbs, driver); }

  // Where the first character that cannot be saved stands; a one-line box refuses line breaks too.
  void firstUnsavable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("single");   // -1: none
    QTest::addColumn<int>("multi");
    QTest::newRow("plain") << QStringLiteral("丙公司 A-1") << -1 << -1;
    QTest::newRow("NUL") << withUnit("丙", 0, "公司") << 1 << 1;
    QTest::newRow("escape") << withUnit("ab", 0x1B, "") << 2 << 2;
    QTest::newRow("DEL") << withUnit("a", 0x7F, "") << 1 << 1;
    QTest::newRow("C1 next line") << withUnit("甲", 0x85, "乙") << 1 << 1;
    QTest::newRow("C1 last") << withUnit("", 0x9F, "") << 0 << 0;
    QTest::newRow("no-break space passes") << withUnit("a", 0xA0, "b") << -1 << -1;
    QTest::newRow("tab, line feed, return") << QStringLiteral("a\tb\r\nc") << 1 << -1;
    QTest::newRow("a pair") << QStringLiteral("😀𠀋") << -1 << -1;
    QTest::newRow("high alone at the end") << QStringLiteral("😀") + QChar(0xD83D) << 2 << 2;
    QTest::newRow("low alone") << QStringLiteral("x") + QChar(0xDE00) + QStringLiteral("😀") << 1 << 1;
    QTest::newRow("pair reversed") << QStringLiteral("x") + QChar(0xDE00) + QChar(0xD83D) << 1 << 1;
    QTest::newRow("tab before a NUL") << withUnit("\t", 0, "") << 0 << 1;
  }
  void firstUnsavable() {
    QFETCH(QString, text);
    QTEST(int(textcheck::firstUnsavable(text, textcheck::Lines::Single)), "single");
    QTEST(int(textcheck::firstUnsavable(text, textcheck::Lines::Multi)), "multi");
  }

  void hostileText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("NUL") << withUnit("丙", 0, "公司");
    QTest::newRow("NUL at the end") << withUnit("丙公司", 0, "");
    QTest::newRow("bell") << withUnit("丙", 0x07, "公司");
    QTest::newRow("escape") << withUnit("", 0x1B, "[31m丙");
    QTest::newRow("DEL") << withUnit("丙", 0x7F, "");
    QTest::newRow("C1 control") << withUnit("丙", 0x85, "公司");
    QTest::newRow("lone high surrogate") << QStringLiteral("丙") + QChar(0xD83D) + QStringLiteral("公司");
    QTest::newRow("lone low surrogate") << QStringLiteral("丙") + QChar(0xDE00);
  }

  // Every way a text reaches either engine refuses it alike, and nothing of it is stored.
  void hostileText() {
    QFETCH(QString, text);
    db::Connection& c = dbs->business;
    const QStringList tables{QStringLiteral("kehu"), QStringLiteral("Kcpd"), QStringLiteral("Csouhuo"), QStringLiteral("SearchDG"),
                             QStringLiteral("kuchun"), QStringLiteral("FCkuchun")};
    const QStringList before = fixture::dump(c, tables);
    const QString find = QStringLiteral("select count(*) from kehu where 客户 = ?");
    const QList<std::pair<const char*, std::function<void()>>> paths{
        {"a name", [&] { c.execute(QStringLiteral("insert into kehu (客户, 代号) values (?, ?)"), {text, QStringLiteral("1")}); }},
        {"a remark among other values",
         [&] { c.execute(QStringLiteral("insert into Kcpd (盈亏数量, 备注, 单号) values (?, ?, ?)"), {1.0, text, QString()}); }},
        {"a name searched", [&] { c.select(find, {text}); }},
        {"rows", [&] { c.rows(find, {text}); }},
        {"scalar", [&] { c.scalar(find, {text}); }},
        {"integers", [&] { c.integers(find, {text}); }},
        {"rows as one JSON value", [&] { db::dialect::jsonArray(c, {{QStringLiteral("t"), db::dialect::JsonType::Text}}, {{text}}); }},
        {"remarks as one value", [&] {
           db::insertRows(c, QStringLiteral("Kcpd"), {QStringLiteral("备注")}, {{QStringLiteral("好")}, {text}});
         }},
    };
    for (const auto& [what, run] : paths) {
      try {
        run();
        QFAIL(what);
      } catch (const db::DbError& e) {
        QVERIFY2(e.text == kRefused, what);
      }
    }
    QString failure = QStringLiteral("none");
    QVERIFY(c.readLater(find, {text}, [&](const QList<QVariantList>&, const QString& why) { failure = why; }));
    QTRY_COMPARE(failure, kRefused);

    // A line remark through a whole document save: refused, the document not stored.
    docs::DocumentLine line = fixture::receiptLine(QStringLiteral("G1"), QStringLiteral("螺丝 M6"), 5, 1.5);
    line.remark = text;
    const docs::SaveOutcome out = purchasing::saveReceipt(c, {QDate(2024, 5, 7), QStringLiteral("华丰五金"), QStringLiteral("成品仓"),
                                                              QStringLiteral("李四"), QStringLiteral("个"), QStringLiteral("张三")},
                                                          QStringLiteral("SH-2024/05/07-0001"),
                                                          {fixture::receiptLine(QStringLiteral("G2"), QStringLiteral("垫片"), 1, 1), line},
                                                          [](const QString&) { return true; });
    QCOMPARE(out.status, docs::SaveOutcome::Failed);
    QCOMPARE(out.message, QStringLiteral("保存失败：") + kRefused);
    QCOMPARE(fixture::dump(c, tables), before);

    // A server host name is refused before any connection is tried.
    db::Connection other;
    QVERIFY(!other.open({db::Engine::Postgres, QStringLiteral("127.0.0.1") + text, QStringLiteral("lorvan"), 1}));
    QCOMPARE(other.lastError(), QStringLiteral("服务器名称中含有控制字符，无法使用，请重新输入服务器名称！"));
    QVERIFY(!other.isOpen());
  }

  // What a note box of several lines holds is stored exactly, by one statement and as one value.
  void noteLinesKept_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("line feeds") << QStringLiteral("第一行\n第二行\n");
    QTest::newRow("returns") << QStringLiteral("第一行\r\n第二行\r");
    QTest::newRow("tabs") << QStringLiteral("数量\t12\t箱");
    QTest::newRow("beyond the basic plane") << QStringLiteral("𠀋😀 ");
  }
  void noteLinesKept() {
    QFETCH(QString, text);
    db::Connection& c = dbs->business;
    c.execute(QStringLiteral("insert into Kcpd (备注) values (?)"), {text});
    db::insertRows(c, QStringLiteral("Kcpd"), {QStringLiteral("备注")}, {{text}});
    const QList<QVariantList> stored = c.rows(QStringLiteral("select 备注 from Kcpd where 备注 = ? order by ID"), {text});
    QCOMPARE(stored.size(), 2);
    for (const QVariantList& row : stored) QCOMPARE(row.at(0).toString(), text);
  }

  // A number bound to a text column is stored in plain decimal on PostgreSQL, by one statement or
  // as one value of many rows. SQLite turns a bound real into text itself (as it always did
  // through Qt's driver): 15 significant digits, a whole number with ".0", an exponent below 1e-4
  // and from 1e15 on. Binding numbers as text there would change how SQLite compares them in
  // expressions, so only the rows written as one value are plain decimal on both.
  void numbersInPlainDecimal_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("sqlite");   // what SQLite makes of the real
    QTest::newRow("100000") << 100000.0 << "100000" << "100000.0";
    QTest::newRow("0.1") << 0.1 << "0.1" << "0.1";
    QTest::newRow("1e-5") << 1e-5 << "0.00001" << "1.0e-05";
    QTest::newRow("123456789012.5") << 123456789012.5 << "123456789012.5" << "123456789012.5";
    QTest::newRow("negative") << -2.5 << "-2.5" << "-2.5";
    QTest::newRow("negative whole") << -100000.0 << "-100000" << "-100000.0";
    QTest::newRow("1e20") << 1e20 << "100000000000000000000" << "1.0e+20";
    QTest::newRow("shortest exact digits") << 0.1 + 0.2 << "0.30000000000000004" << "0.3";
  }
  void numbersInPlainDecimal() {
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, sqlite);
    db::Connection& c = dbs->business;
    c.execute(QStringLiteral("insert into Kcpd (备注, 盈亏数量) values (?, ?)"), {value, value});
    db::insertRows(c, QStringLiteral("Kcpd"), {QStringLiteral("备注"), QStringLiteral("盈亏数量")}, {{value, value}});
    const QList<QVariantList> stored = c.rows(QStringLiteral("select 备注, 盈亏数量 from Kcpd order by ID"), {});
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0][0].toString(), c.isPostgres() ? plain : sqlite);
    QCOMPARE(stored[1][0].toString(), plain);
    for (const QVariantList& row : stored) QCOMPARE(row[1].toDouble(), value);   // the number column holds the very number
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(TextCheckTest)

}  // namespace text_check_test

#include "TextCheckTest.moc"
