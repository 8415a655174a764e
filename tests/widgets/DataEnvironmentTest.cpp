// LORVAN_DB_TEST
// The report data environment: commands read their own database, a document prints its header
// row over every line of its buffer, a form's rows print exactly as the form holds them, and
// printing changes nothing.
#include <QtTest>

#include "app/RegisterForms.h"
#include "platform/Clock.h"
#include "platform/Recordset.h"
#include "core/StatusPanel.h"
#include "widgets/form/DataEnvironment.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"

using namespace dataenv;

// Checks the path from a registered command and layout to the text handed to the preview. Each
// test works on its own databases: it fills tables, registers a command and perhaps a layout, then
// runs show, showRows or fetch and reads what the scripted driver recorded. Commands and layouts
// added by a test are not removed here, so each test picks names of its own.
class DataEnvironmentTest : public QObject {
  Q_OBJECT
private slots:
  // Runs once, before the first init, so KCr and the stock commands are already known to every
  // test.
  void initTestCase() { registerAllForms(); }   // the areas' own reports
  // Runs before each test; installing the databases as application state lets show and fetch reach
  // them without being passed a connection.
  void init() {
    dbs = new testing::TestDatabases;
    dbs->installAsAppState();
    Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  }
  void cleanup() { delete dbs; }

  void documentPrintsItsHeaderOverEveryBufferLine() {
    db::Connection& w = dbs->work;
    w.execute(QStringLiteral("create table tlinea (ID integer, 品名规格 text, 数量 double precision, 货品类别 text)"));
    // Inserted out of ID order, so only the order by in linesSql can put 螺母 before 螺丝; the third
    // row is the blank line.
    w.execute(QStringLiteral("insert into tlinea values (2, '螺丝', 3, '五金'), (1, '螺母', 2, '五金'), (3, '', 0, '')"));
    // An update, not an insert: it relies on prin already holding a row to fill.
    w.execute(QStringLiteral("update prin set 单号 = ?, Gs = ?, 供应商 = ?"), {QStringLiteral("SH-2024/03/05-0001"),
                                                                            QStringLiteral("洛文机械"), QStringLiteral("甲公司")});
    Command c;
    c.name = QStringLiteral("TdocP");
    c.source = Source::Work;
    c.sql = QStringLiteral("select * from prin");
    // No relateHeader or relateLines is set, so every row of tlinea belongs to the one header row.
    c.linesSql = QStringLiteral("select * from tlinea order by ID");
    addCommand(c);
    addLayout(QStringLiteral("TdocR"), QStringLiteral("TdocP"), [] {
      report::Layout l;
      l.caption = QStringLiteral("采购收货报表");
      l.title = QStringLiteral("采购收货单");
      l.titleField = QStringLiteral("Gs");
      l.headerFields = {{QStringLiteral("供应商:"), QStringLiteral("供应商"), 0}, {QStringLiteral("单号:"), QStringLiteral("单号"), 0}};
      l.columns = {{QStringLiteral("品名规格"), QStringLiteral("品名规格"), 2400, report::Align::Left, {}, false},
                   {QStringLiteral("数量"), QStringLiteral("数量"), 900, report::Align::Right, QStringLiteral("##0.####"), true}};
      l.totalCaption = QStringLiteral("合计:");
      return l;
    });
    // Reads the status text at the moment the preview opens, since a check after show returns
    // could not tell when the text changed; the base class still records the report.
    struct : testing::ScriptedDriver {
      QString statusShown;
      void showReport(const QString& title, const QTextDocument& document) override {
        statusShown = status::text();
        ScriptedDriver::showReport(title, document);
      }
    } driver;
    // An empty string means the report was shown; otherwise show returns a non-empty text.
    QCOMPARE(show(QStringLiteral("TdocR")), QString());
    QCOMPARE(driver.reportTitles, QStringList{QStringLiteral("采购收货报表")});
    // The progress text is gone by the time the preview waits for the user.
    QCOMPARE(driver.statusShown, QStringLiteral("完成"));
    const QString text = driver.lastReportText;
    for (const QString& s : {QStringLiteral("洛文机械"), QStringLiteral("供应商:甲公司"), QStringLiteral("单号:SH-2024/03/05-0001")})
      QVERIFY2(text.contains(s), qPrintable(s));
    // Lines in ID order, blank lines included, whatever their category; the total adds them.
    QVERIFY(text.indexOf(QStringLiteral("螺母")) < text.indexOf(QStringLiteral("螺丝")));
    // Takes what follows the first 合计: and expects 2 + 3 + 0 = 5.
    QVERIFY2(text.section(QStringLiteral("合计:"), 1).trimmed().startsWith(QLatin1Char('5')), qPrintable(text));
    // Printing changed nothing.
    QCOMPARE(w.scalar(QStringLiteral("select count(*) from tlinea where 货品类别 = '五金'")).toInt(), 2);
  }

  void hierarchyRelatesLinesToTheirHeaderRow() {
    db::Connection& w = dbs->work;
    w.execute(QStringLiteral("create table th (Y integer, 姓名 text)"));
    w.execute(QStringLiteral("create table tl (X integer, 项目 text)"));
    w.execute(QStringLiteral("insert into th values (1, '张三'), (2, '李四')"));
    w.execute(QStringLiteral("insert into tl values (2, '计件'), (1, '计时'), (2, '加班')"));
    Command c;
    c.name = QStringLiteral("Thier");
    c.source = Source::Work;
    c.sql = QStringLiteral("select * from th order by Y");
    c.linesSql = QStringLiteral("select * from tl order by 项目");
    // The two lists pair up: a line belongs to the header row whose Y equals its X.
    c.relateHeader = {QStringLiteral("Y")};
    c.relateLines = {QStringLiteral("X")};
    addCommand(c);
    const report::Data data = fetch(QStringLiteral("Thier"));
    QCOMPARE(data.size(), 2);
    QCOMPARE(data.at(0).header.value(0, QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
    QCOMPARE(data.at(0).lines.rows.size(), 1);
    // 李四 has Y = 2, which matches 计件 and 加班; 张三 has only 计时.
    QCOMPARE(data.at(1).lines.rows.size(), 2);
    // 加班 was inserted after 计件 but comes first by code point, so the order of linesSql holds
    // within a header's lines.
    QCOMPARE(data.at(1).lines.value(0, QStringLiteral("项目")).toString(), QStringLiteral("加班"));
  }

  void formRowsPrintExactlyAsTheFormHoldsThem() {
    db::Connection& b = dbs->business;
    for (const char* code : {"B", "A", "C"})
      b.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位, 单价, 库存数量) values (?, ?, '个', 1.5, 2)"),
                {QString::fromLatin1(code), QStringLiteral("品") + QString::fromLatin1(code)});
    // Leaves out B and runs backwards, so the printout must follow this recordset, C then A, and
    // not the table's content or insertion order.
    const db::Recordset shown(b, QStringLiteral("select * from kuchun where 货品编码 <> ? order by 货品编码 desc"), {QStringLiteral("B")});
    testing::ScriptedDriver driver;
    QCOMPARE(showRows(QStringLiteral("KCr"), shown), QString());
    QCOMPARE(driver.reportTitles, QStringList{QStringLiteral("库存报表")});
    const QString text = driver.lastReportText;
    QVERIFY(text.contains(QStringLiteral("仓库库存表")) && text.contains(QStringLiteral("1.50")));
    // indexOf gives -1 for a missing text, which would pass the comparison alone, hence the check
    // that 品C is there at all.
    QVERIFY(text.indexOf(QStringLiteral("品C")) >= 0 && text.indexOf(QStringLiteral("品C")) < text.indexOf(QStringLiteral("品A")));
    QVERIFY(!text.contains(QStringLiteral("品B")));
  }

  void aCommandThatFailsIsReported() {
    // The select names a table that does not exist, so the failure comes from the database when
    // the command runs, not from registering it.
    addCommand({QStringLiteral("TbadP"), Source::Business, QStringLiteral("select * from no_such_table"), {}, {}, {}, {}, {}});
    addLayout(QStringLiteral("TbadR"), QStringLiteral("TbadP"), [] { return report::Layout{}; });
    testing::ScriptedDriver driver;
    // A failure is told twice, in the returned text and in a message to the user, and no preview
    // opens.
    QVERIFY(!show(QStringLiteral("TbadR")).isEmpty());
    QVERIFY(driver.reportTitles.isEmpty());
    QVERIFY(driver.lastText().startsWith(QStringLiteral("打印失败：")));
    // An unregistered layout name is also answered with a non-empty text.
    QVERIFY(!showRows(QStringLiteral("no layout"), db::Recordset()).isEmpty());
  }

  void stockCommandsReadTheBusinessDatabase() {
    for (const QString& name : {QStringLiteral("KCP"), QStringLiteral("FckPP"), QStringLiteral("KcbjP")})
      QVERIFY(command(name));
    QVERIFY(hasLayout(QStringLiteral("KCr")) && hasLayout(QStringLiteral("FckP")) && hasLayout(QStringLiteral("Pdzbb")) &&
            hasLayout(QStringLiteral("KcbjR")));
    // Running each command proves its SQL fits the business tables; one header entry is expected
    // from each.
    for (const QString& name : {QStringLiteral("KCP"), QStringLiteral("FckPP"), QStringLiteral("KcbjP")})
      QCOMPARE(fetch(name).size(), 1);
  }

private:
  // Owned by the fixture: created in init and deleted in cleanup, so it is valid only while a test
  // runs.
  testing::TestDatabases* dbs = nullptr;
};

QTEST_MAIN(DataEnvironmentTest)
#include "DataEnvironmentTest.moc"
