// LORVAN_DB_TEST
#include <QtTest>

#include "platform/Dialogs.h"
#include "core/Session.h"
#include "widgets/form/FormUtils.h"
#include "core/Salesmen.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

// Checks three helpers for forms: the decision on a single key, the filter that applies such a
// decision to a line edit, and the fillers that load combo boxes from the session's recordsets.
// FilterKey is tested as a plain function, where 0 means the key is dropped and another result is
// the key itself. The fillers receive only the combo box, so the test databases must be installed
// as application state and the recordsets opened before the first call.
class FormUtilsTest : public QObject {
  Q_OBJECT
private slots:
  void filterKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<int>("expected");
    const QString prices = QStringLiteral("0123456789.");
    QTest::newRow("digit") << int('7') << prices << int('7');
    // The decision rests on the one key and not on the text already typed, so nothing here stops
    // "12.5." from being entered.
    QTest::newRow("second decimal point still passes") << int('.') << prices << int('.');
    QTest::newRow("backspace always") << 8 << QStringLiteral("0123456789") << 8;
    QTest::newRow("backspace with an empty set") << 8 << QString() << 8;
    QTest::newRow("letter") << int('a') << prices << 0;
    QTest::newRow("minus not in set") << int('-') << prices << 0;
    QTest::newRow("minus in signed set") << int('-') << QStringLiteral("-0123456789.") << int('-');
    // Letters match the set regardless of case, but the key comes back as typed and is not
    // converted to the set's case.
    QTest::newRow("lower key, upper set") << int('x') << QStringLiteral("X") << int('x');
    QTest::newRow("upper key, lower set") << int('X') << QStringLiteral("x") << int('X');
    QTest::newRow("Enter is swallowed") << 13 << prices << 0;
    QTest::newRow("Chinese character") << int(QChar(u'五').unicode()) << prices << 0;
    QTest::newRow("no key") << 0 << prices << 0;
  }
  void filterKey() {
    QFETCH(int, key);
    QFETCH(QString, allowed);
    QFETCH(int, expected);
    QCOMPARE(FilterKey(key, allowed), expected);
  }

  void numericFieldTakesOnlyAllowedCharacters() {
    testing::ScriptedDriver driver;   // keeps the beeps quiet
    QLineEdit edit;
    installNumericFilter(&edit, QStringLiteral("0123456789."));
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    // The a, the minus and the x are dropped while both points pass: "1a2.-5.x" leaves "12.5.".
    QTest::keyClicks(&edit, QStringLiteral("1a2.-5.x"));
    QCOMPARE(edit.text(), QStringLiteral("12.5."));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12.5"));
    // FilterKey turns 13 into 0, yet Return in the edit must still emit returnPressed, which forms
    // may rely on.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    // An input method commits whole text without a key press per character, so the key filter
    // would not see it.
    QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
  }

  void fillersShowTheTablesAsTheyAreNow() {
    testing::TestDatabases dbs;
    dbs.installAsAppState();
    auto& s = app::session();
    staff::openSalesmanRs(dbs.business);
    s.WarehouseRs.open(dbs.business, QStringLiteral("select * from shop"));
    s.UnitRs.open(dbs.business, QStringLiteral("select * from danwei order by ID"));
    QComboBox salesmen, warehouses, units;
    // Old entries are put in first, so a filler that only appended would fail the zero counts
    // below.
    salesmen.addItem(QStringLiteral("旧内容"));
    warehouses.addItem(QStringLiteral("旧内容"));
    units.addItem(QStringLiteral("旧内容"));

    // Empty tables: the lists are cleared and nothing fails.
    FillSalesmanCombo(&salesmen);
    FillWarehouseCombo(&warehouses);
    FillUnitCombo(&units);
    QCOMPARE(salesmen.count(), 0);
    QCOMPARE(warehouses.count(), 0);
    QCOMPARE(units.count(), 0);

    // Rows added after the recordsets were opened appear: each filler requeries.
    const QString insertStaff =
        QStringLiteral("insert into ygzl (员工编号, 员工名称, 是否在职, 业务员) values (?, ?, ?, ?)");
    // Of these four, only 1 and 4 carry both the employed mark and the salesperson mark; 2 lacks
    // the first and 3 the second.
    dbs.business.execute(insertStaff, {"1", "王五  ", "√", "√"});
    dbs.business.execute(insertStaff, {"2", "离职者", "", "√"});
    dbs.business.execute(insertStaff, {"3", "仓管员", "√", ""});
    dbs.business.execute(insertStaff, {"4", "李四", "√", "√"});
    dbs.business.execute(QStringLiteral("insert into shop (仓库名) values (?)"), {"一号仓  "});
    dbs.business.execute(QStringLiteral("insert into shop (仓库名) values (?)"), {"二号仓"});
    dbs.business.execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {"箱 "});
    dbs.business.execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {"个"});

    FillSalesmanCombo(&salesmen);
    FillWarehouseCombo(&warehouses);
    FillUnitCombo(&units);
    QStringList shown;
    for (int i = 0; i < salesmen.count(); ++i) shown << salesmen.itemText(i);
    // Sorted because the test does not depend on the order in which salespeople are listed.
    shown.sort();
    QCOMPARE(shown, (QStringList{"李四", "王五  "}));   // active salespersons only, names as stored
    // findText matches the whole text by default, so the two trailing blanks stored with this name
    // must be gone.
    QVERIFY(warehouses.findText(QStringLiteral("一号仓")) >= 0);   // trimmed
    QCOMPARE(warehouses.count(), 2);
    QCOMPARE(units.itemText(0), QStringLiteral("箱"));
    QCOMPARE(units.itemText(1), QStringLiteral("个"));
    // The fillers leave their recordsets in different places: the salesmen past the last row, the
    // warehouses and units back on the first. Code that reads the current row after a fill depends
    // on this.
    QVERIFY(s.SalesmanRs.eof());
    QCOMPARE(s.WarehouseRs.position(), 0);
    QCOMPARE(s.UnitRs.position(), 0);

    // Closed while dbs, a local of this test, still holds the connection they were opened on.
    s.SalesmanRs.close();
    s.WarehouseRs.close();
    s.UnitRs.close();
  }
};

QTEST_MAIN(FormUtilsTest)
#include "FormUtilsTest.moc"
