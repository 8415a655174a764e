// LORVAN_DB_TEST
// A read or write that fails where a window only fills a list, a caption, a proposal or a log row
// is told, the reason with it, and the window stays usable; nothing is written.
#include <QtTest>

#include <QLineEdit>

#include "app/RegisterForms.h"
#include "db/RowWrite.h"
#include "masterdata/Processes.h"
#include "masterdata/Units.h"
#include "masterdata/kuchun_ziliao.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/OpenDocument.h"
#include "support/Widgets.h"
#include "widgets/document/DocumentForm.h"
#include "widgets/form/Forms.h"
#include "widgets/document/SettlementForm.h"

namespace {

// Runs a table of failures, each pairing a SQL statement to break with the wording its message
// must open with and an action that runs the statement. The table feeds a data-driven test: it
// dumps the tables, arms the fault, performs the action, then checks the messages the driver
// collected and dumps again. An action returns the window that must still be visible and enabled,
// or null where there is none to check. The fault switch is global to db::Connection, so arming
// and disarming must bracket the action.
struct Case {
  const char* name;
  const char* failing;    // the statement that fails
  const char* told;       // the message begins with this
  std::function<QWidget*(db::Connection&)> act;   // the window that stays usable, if any
};

QWidget* show(const char* form) { return Forms::show(QString::fromLatin1(form)); }

// Turns a service result into a message, since these cases call the service directly with no
// window open; the null return skips the usability check.
QWidget* outcome(const stockmaster::Outcome& o) {
  stockmaster::show(o);
  return nullptr;
}

const QList<Case>& cases() {
  // Static, so the reference toldWithTheReason() keeps into the list outlives the call.
  static const QList<Case> all{
      {"print unit", "select Dw from prin", "读取失败：",
       [](db::Connection&) {
         QWidget* f = show("CgDinDan");
         testing::click(f, "Label11");
         return f;
       }},
      {"goods list caption count", "select count(*) from kuchun", "读取失败：",
       [](db::Connection& c) {
         // Only a list longer than its first page is counted, once that page is on screen; the
         // extra goods go again afterwards, so the tables compare as before.
         QList<QVariantList> rows;
         // Codes run from G1000 to G1299: i = 7 is padded to 007 and gives G1007.
         for (int i = 0; i < 300; ++i) rows << QVariantList{QStringLiteral("G1%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("长列表")};
         db::insertRows(c, QStringLiteral("kuchun"), {QStringLiteral("货品编码"), QStringLiteral("品名规格")}, rows);
         auto* list = static_cast<kuchun_ziliao*>(show("kuchun_ziliao"));
         list->FindKC({QStringLiteral("<全部仓库>"), QStringLiteral("<全部货品类别>"), {}, {}, QStringLiteral("长列表")});
         // The count runs after FindKC() has returned, so the event loop is turned until the fault
         // fires, for 200 waits of 10 ms at most.
         for (int i = 0; i < 200 && !db::Connection::faultFired(); ++i) QTest::qWait(10);
         c.execute(QStringLiteral("delete from kuchun where 品名规格 = ?"), {QStringLiteral("长列表")});
         return list;
       }},
      {"employee dialog lists", "select 职员类别 from yglb", "读取失败：", [](db::Connection&) { return show("Ygedit"); }},
      {"employee search lists", "select 职员类别 from yglb", "读取失败：",
       [](db::Connection&) {
         testing::click(show("YgzlD"), "Command6");
         return Forms::find(QStringLiteral("Ygfind"));
       }},
      {"proposed customer code", "select 代号 from kehu", "读取失败：", [](db::Connection&) { return show("KeHuadd"); }},
      {"open by number", "select 日期 from SearchDG where rtrim", "读取失败：",
       [](db::Connection&) { return OpenDocument(QStringLiteral("SH"), QDate(2024, 5, 7), QStringLiteral("SH-2024/05/07-0001")); }},
      {"payment buffer on leaving", "delete from fukuan_temp", "删除失败：",
       [](db::Connection&) {
         // The test armed the fault before calling this. It is lifted while the window opens and
         // set again just before Tuichu(), so the delete that fails is the one made on leaving.
         db::Connection::disarmFaults();
         auto* f = static_cast<SettlementForm*>(show("FuKuan"));
         db::Connection::failMatching(QRegularExpression(QStringLiteral("delete from fukuan_temp")));
         f->Tuichu();
         return nullptr;
       }},
      {"process removed", "delete from gxset", "请选择工序!",
       [](db::Connection& c) { return outcome(processes::remove(c, 3)); }},
      {"unit added", "insert into danwei", "添加失败！", [](db::Connection& c) { return outcome(units::add(c, QStringLiteral("桶"))); }},
      {"unit removed", "delete from danwei", "删除失败您可能没有选择记录！",
       [](db::Connection& c) { return outcome(units::remove(c, 1)); }},
  };
  return all;
}

}  // namespace

class FailuresToldTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { registerAllForms(); }
  void init() {
    fixture::start(dbs, driver);
    // The process that the "process removed" case asks to delete by number 3; added before the
    // first dump, so it belongs to the baseline.
    dbs->business.execute("insert into gxset (eef, 工序名称) values (3, '打磨')");
  }
  void cleanup() {
    // A failed check returns from the test at once, perhaps with the fault still armed; lifting it
    // here keeps it out of the teardown and the next row.
    db::Connection::disarmFaults();
    fixture::finish(dbs, driver);
  }

  void toldWithTheReason_data() {
    QTest::addColumn<int>("index");
    // A row carries just the index; the test looks the case up again, as its function has no need
    // to pass through QTest's columns.
    for (int i = 0; i < cases().size(); ++i) QTest::newRow(cases().at(i).name) << i;
  }
  void toldWithTheReason() {
    QFETCH(int, index);
    const Case& k = cases().at(index);
    const QStringList tables{"SearchDG", "kuchun", "danwei", "gxset", "kehu", "ygbm", "yglb", "Zxyh", "Rzhi"};
    // Dumped before arming, and again after disarming, so the dump's own reads cannot set off the
    // fault.
    const QStringList before = fixture::dump(dbs->business, tables);
    // Escaped because the statements are plain text: the brackets and star of count(*) would
    // otherwise act as pattern operators.
    db::Connection::failMatching(QRegularExpression(QRegularExpression::escape(QString::fromUtf8(k.failing))));
    QWidget* w = k.act(dbs->business);
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    // Keeps the messages that carry the simulated error's text, so the count of one proves the
    // reason was passed on and told once.
    const QStringList told = driver->texts().filter(QStringLiteral("模拟故障"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QString::fromUtf8(k.told)), qPrintable(told.first()));
    QCOMPARE(fixture::dump(dbs->business, tables), before);
    if (w) QVERIFY(w->isVisible() && w->isEnabled());
  }

private:
  testing::TestDatabases* dbs = nullptr;
  testing::ScriptedDriver* driver = nullptr;
};

QTEST_MAIN(FailuresToldTest)
#include "FailuresToldTest.moc"
