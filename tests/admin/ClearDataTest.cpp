// LORVAN_DB_TEST
// The initialisation empties exactly its option's tables in one transaction; the stock check lists
// its entries in order and the repair leaves one warehouse row per goods and warehouse with the
// goods rows equal to their sums.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "admin/CLearD.h"
#include "admin/ClearData.h"
#include "app/RegisterForms.h"
#include "core/Session.h"
#include "db/Schema.h"
#include "harness/Harness.h"
#include "widgets/form/Forms.h"

using namespace harness;

namespace {
// The tables Option1 empties, despite the constant's name. The names are in lower case because
// byTable() lowers its keys, and a single space separates them because the test splits the string
// there.
const QString kKeep = QStringLiteral(
    "cgddb csouhuo ctuihuo fukuan xsddb xskd xstuihuo xsfukuan xkxsb clinliao ctuiliao cdiaobo kcpd cpjc scjh scyljh "
    "scwgb scquehuo gjjll gjsll gqitab searchdg yskminxi fccpjs fuliaojs fwxjs fycljs fzzjs yfkminxi");
// The tables Option2 empties: the ones above and these. It must stay defined after kKeep, since
// both are initialised in order of definition, and the leading space keeps "yfkminxi" and "kehu"
// from running together into one unknown name.
const QString kEverything = kKeep + QStringLiteral(
    " kehu gonyin shop leibie dwhs danwei kuchun fckuchun dequ sfkfs xianjin ygbm yglb ygzl yldine gjjgz gjjgx gxset "
    "gongumx ggmx_m");

// Every business table holds a row, so that an emptied one shows.
void fillEveryTable(db::Connection& c) {
  for (const db::TableDef& t : db::allTables()) {
    if (t.store != db::Store::Business) continue;
    // Only an empty table gets a row of defaults, so the rows a session starts with stay as they
    // are.
    if (c.scalar(QStringLiteral("select count(*) from ") + t.name).toInt() == 0)
      c.execute(QStringLiteral("insert into %1 default values").arg(t.name));
  }
}

// The dump's rows by table, lower-case names.
QMap<QString, QStringList> byTable(const QStringList& dump) {
  QMap<QString, QStringList> out;
  // Indexing the map creates an entry for a table without rows too, so an empty table can be told
  // from a name that is no table.
  for (const db::TableDef& t : db::allTables())
    if (t.store == db::Store::Business) out[t.name.toLower()];
  for (const QString& row : dump) out[row.section(QStringLiteral(": "), 0, 0).toLower()] << row;
  return out;
}

// The form must be registered first, as initTestCase() does; `stock` picks which of its two modes
// is shown.
CLearD* openDialog(bool stock) {
  auto* d = static_cast<CLearD*>(Forms::show(QStringLiteral("CLearD")));
  stock ? d->showStockRepair() : d->showInitialisation();
  return d;
}

QStringList listed(QWidget* d) {
  QStringList out;
  auto* list = d->findChild<QListWidget*>(QStringLiteral("List1"));
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QString bar(QWidget* d) { return d->findChild<QLabel*>(QStringLiteral("Label17"))->text(); }

// Goods and warehouses without exactly one warehouse row between them.
int missingPairs(db::Connection& c) {
  // Joins each goods with each warehouse and counts the pairs whose number of rows in FCkuchun is
  // not one, so a duplicate is caught as well as a gap. Without goods or without warehouses there
  // are no pairs and the result is 0.
  return c.scalar(QStringLiteral("select count(*) from kuchun k, shop s where (select count(*) from FCkuchun f "
                                 "where f.货品编码 = k.货品编码 and f.分仓库名 = s.仓库名) <> 1"))
      .toInt();
}
}  // namespace

class ClearDataTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }
  // Qt Test calls this before each data row, so the module is present whenever a dialog is opened.
  void init() { app::session().modules.insert(48); }

  void initialisationEmptiesItsTables_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("emptied");
    QTest::newRow("keep the master data") << "Option1" << kKeep;
    QTest::newRow("everything") << "Option2" << kEverything;
  }
  void initialisationEmptiesItsTables() {
    QFETCH(QString, option);
    QFETCH(QString, emptied);
    Session s;
    fillEveryTable(s.business());
    const auto before = byTable(dumpAll(s.business(), true));
    CLearD* d = openDialog(false);
    QCOMPARE(d->windowTitle(), QStringLiteral("初始化数据库"));
    clickIn(d, option);
    clickIn(d, QStringLiteral("Command1"));
    // No answer is queued here, so the test relies on the driver's default answer letting the
    // initialisation go on.
    QCOMPARE(s.driver().texts(), (QStringList{QStringLiteral("初始化将清除业务数据，是否继续？"), QStringLiteral("初始化数据成功！")}));
    QCOMPARE(s.driver().messages.first().buttons, ui::Buttons::YesNo);
    QCOMPARE(s.driver().messages.last().title, QStringLiteral("初始化"));
    QCOMPARE(bar(d), QStringLiteral("0%"));
    const auto after = byTable(dumpAll(s.business(), true));
    const QStringList names = emptied.split(QLatin1Char(' '));
    // Goes through every business table, not just the listed ones: a listed table must go from
    // filled to empty, and any other must keep exactly its rows.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
      if (names.contains(it.key())) {
        // Without this check a table that was empty from the start would pass as emptied.
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        QVERIFY2(after.value(it.key()).isEmpty(), qPrintable(it.key() + QStringLiteral(" is not empty")));
      } else {
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
      }
    }
    // The loop above never visits a misspelt name in the lists, so it is caught here.
    for (const QString& n : names) QVERIFY2(before.contains(n), qPrintable(n + QStringLiteral(" is no table")));
  }

  // Declined, or a statement failing: nothing changes, and a failure is reported with its reason.
  void initialisationCompletesOrChangesNothing_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("failing");
    QTest::newRow("declined") << false << "";
    QTest::newRow("the first delete fails") << true << "delete from cgddb";
    // The pattern is matched with regard to case, so the name is spelt as in the statement and not
    // in lower case as in kEverything.
    QTest::newRow("the last delete fails") << true << "delete from GgMX_M";
  }
  void initialisationCompletesOrChangesNothing() {
    QFETCH(bool, answer);
    QFETCH(QString, failing);
    Session s;
    fillEveryTable(s.business());
    const QStringList before = dumpAll(s.business(), true);
    CLearD* d = openDialog(false);
    clickIn(d, QStringLiteral("Option2"));
    // The answer has to be queued before the click, because the question is asked while the click
    // is handled.
    s.driver().answers << (answer ? ui::Answer::Yes : ui::Answer::No);
    if (!failing.isEmpty()) db::Connection::failMatching(QRegularExpression(QStringLiteral("^") + failing + QStringLiteral("$")));
    clickIn(d, QStringLiteral("Command1"));
    // Read before disarming, so that the result cannot depend on what disarming resets; the fault
    // is then gone before the dump runs its own statements.
    const bool fired = db::Connection::faultFired();
    db::Connection::disarmFaults();
    QCOMPARE(dumpAll(s.business(), true), before);
    if (failing.isEmpty()) {
      QCOMPARE(s.driver().messages.size(), 1);
    } else {
      QVERIFY(fired);
      QVERIFY2(s.driver().lastText().startsWith(QStringLiteral("初始化数据失败！\n")), qPrintable(s.driver().lastText()));
      // The fixed text with its line break is 9 characters long, so more than 10 means that a
      // reason follows it.
      QVERIFY(s.driver().lastText().size() > 10);
    }
  }

  void checkAndRepair_data() {
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("messages");
    const QString done = QStringLiteral("检测完成！");
    // Nothing is changed here: G5 lacks a warehouse row in the starting data, which is why it also
    // appears in the next two rows.
    QTest::newRow("a goods lacking a warehouse row") << QStringList{} << QStringList{"总库存 G5"} << QStringList{done};
    QTest::newRow("a missing row holding the difference")
        << QStringList{"update kuchun set A1 = 3 where 货品编码 = 'G1'",
                       "update FCkuchun set A1 = 1 where 货品编码 = 'G1' and 分仓库名 = '成品仓'",
                       "delete from FCkuchun where 货品编码 = 'G1' and 分仓库名 = '原料仓'"}
        << QStringList{"总库存 G1", "总库存 G5"} << QStringList{done};
    // The check may list the same entry twice, and the repair then has to cope with the repeated
    // entry.
    QTest::newRow("a goods without its goods row")
        << QStringList{"update FCkuchun set A2 = 4 where 货品编码 = 'G2'", "delete from kuchun where 货品编码 = 'G2'"}
        << QStringList{"总库存 G5", "分仓库 G2", "分仓库 G2"} << QStringList{done};
    QTest::newRow("no warehouse") << QStringList{"delete from shop"} << QStringList{}
                                  << QStringList{"您没有建立仓库！", done};
    QTest::newRow("goods rows only") << QStringList{"delete from FCkuchun"}
                                     << QStringList{"总库存 G1", "总库存 G2", "总库存 G3", "总库存 G4", "总库存 G5"} << QStringList{};
    QTest::newRow("empty tables") << QStringList{"delete from FCkuchun", "delete from kuchun"} << QStringList{} << QStringList{};
  }
  void checkAndRepair() {
    QFETCH(QStringList, change);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, messages);
    Session s;
    for (const QString& sql : change) s.business().execute(sql);
    // Taken after the change and before the repair, which must not alter the stock of a goods row
    // that exists. A goods whose row was deleted, such as G2, is not among these totals.
    QMap<QString, double> totals;
    QSqlQuery q = s.business().select(QStringLiteral("select 货品编码, 库存数量 from kuchun"));
    while (q.next()) totals[q.value(0).toString()] = q.value(1).toDouble();

    CLearD* d = openDialog(true);
    QCOMPARE(d->windowTitle(), QStringLiteral("库存修复"));
    QVERIFY(d->findChild<QRadioButton*>(QStringLiteral("Option4"))->isChecked());
    clickIn(d, QStringLiteral("Command2"));
    QCOMPARE(listed(d), entries);
    QCOMPARE(s.driver().texts(), messages);
    QCOMPARE(bar(d), QStringLiteral("0%"));

    // Drops the check's messages, so that the next comparison sees the repair's alone.
    s.driver().reset();
    clickIn(d, QStringLiteral("Option3"));
    clickIn(d, QStringLiteral("Command2"));
    if (entries.isEmpty()) {
      QCOMPARE(s.driver().texts(), QStringList{QStringLiteral("修复框中没有您所要修复的数据！")});
      return;
    }
    QCOMPARE(s.driver().texts(), QStringList{QStringLiteral("修复成功！")});
    QCOMPARE(s.driver().messages.last().title, QStringLiteral("修复"));
    const QString broken = consistencyFault(s.business());
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QCOMPARE(missingPairs(s.business()), 0);
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
      QCOMPARE(s.business().scalar(QStringLiteral("select 库存数量 from kuchun where 货品编码 = ?"), {it.key()}).toDouble(),
               it.value());
    QCOMPARE(s.business().scalar(QStringLiteral("select count(*) from FCkuchun where 货品编码 = 'G1' and 分仓库名 = '原料仓'")).toInt(), 1);

    // The same entries again change nothing.
    const QStringList repaired = dumpAll(s.business(), true);
    // Option3 is still chosen, so this click repairs a second time.
    clickIn(d, QStringLiteral("Command2"));
    QCOMPARE(dumpAll(s.business(), true), repaired);
    // Back to checking: the new check must find nothing and also clear the old entries from the
    // list.
    clickIn(d, QStringLiteral("Option4"));
    clickIn(d, QStringLiteral("Command2"));
    QCOMPARE(listed(d), QStringList());
  }

  // The difference goes to the first added row, in 库存数量 and the process columns.
  void theAddedRowTakesTheDifference() {
    // The goods row says A1 = 3 and 成品仓 keeps 1, so the row added for 原料仓 must get 3 - 1 = 2.
    Session s;
    s.business().execute(QStringLiteral("update kuchun set A1 = 3 where 货品编码 = 'G1'"));
    s.business().execute(QStringLiteral("update FCkuchun set A1 = 1 where 货品编码 = 'G1' and 分仓库名 = '成品仓'"));
    s.business().execute(QStringLiteral("delete from FCkuchun where 货品编码 = 'G1' and 分仓库名 = '原料仓'"));
    // Calls the repair without the dialog, passing an entry worded as the list shows it; an empty
    // string means success.
    QCOMPARE(cleardata::repair(s.business(), {QStringLiteral("总库存 G1")}), QString());
    QSqlQuery q = s.business().select(QStringLiteral("select 库存数量, A1, 品名规格 from FCkuchun where 货品编码 = 'G1' and 分仓库名 = '原料仓'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), 10.0);
    QCOMPARE(q.value(1).toDouble(), 2.0);
    QCOMPARE(q.value(2).toString(), QStringLiteral("螺丝 M6"));
  }

  void percentRoundsHalfToEven_data() {
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("shown");
    QTest::newRow("2 of 3") << 2 << 3 << 67;
    // 12.5 goes down to the even 12, where rounding halves up would give 13; in the next row 37.5
    // goes up to the even 38.
    QTest::newRow("1 of 8") << 1 << 8 << 12;
    QTest::newRow("3 of 8") << 3 << 8 << 38;
    QTest::newRow("all") << 5 << 5 << 100;
  }
  void percentRoundsHalfToEven() {
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, shown);
    QCOMPARE(cleardata::percent(done, total), shown);
  }
};

QTEST_MAIN(ClearDataTest)
#include "ClearDataTest.moc"
