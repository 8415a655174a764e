// LORVAN_DB_TEST
// The master data goes to the holding file and back whole, every column of every table of the
// copy; a bad holding file is refused with its reason and the business database stays as it was;
// a failure at any statement of an import changes nothing; the form asks first and reports after.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

#include "admin/MasterCopy.h"
#include "app/RegisterForms.h"
#include "core/Session.h"
#include "db/DatabaseFile.h"
#include "db/RowWrite.h"
#include "db/Schema.h"
#include "db/TableCreation.h"
#include "harness/Harness.h"
#include "support/BadFiles.h"
#include "support/FullDisk.h"
#include "support/TestDatabases.h"
#include "widgets/form/Forms.h"

using namespace harness;
using testing::onPostgres;
using testing::sqliteExec;

namespace {

// One more row in every table of the copy, a value in every column (IDs given, as a gap shows
// whether they travel), so that a column the copy leaves out shows.
void addRowEverywhere(db::Connection& c) {
  // Serial values go up by three from here: 73, 76, 79 and so on, in the order of
  // mastercopy::tables(). The update at the end looks for ID 73 in kehu, so kehu has to be the
  // first table with a serial column; otherwise that update misses the row made here and empty
  // against NULL goes untested.
  int id = 70;
  for (const QString& name : mastercopy::tables()) {
    const db::TableDef* t = db::findTable(name);
    QMap<QString, QVariant> row;
    for (const db::ColumnDef& col : t->columns) {
      switch (col.type) {
        // The text names its own column and table, so a value that lands in the wrong place shows
        // in the dump.
        case db::Type::Text: row[col.name] = QStringLiteral("值%1·%2").arg(col.name, name); break;
        // 12.25 is exact in binary, so it comes back from either database without a rounding
        // difference.
        case db::Type::Number: row[col.name] = 12.25; break;
        case db::Type::Integer: row[col.name] = 93; break;
        case db::Type::Serial: row[col.name] = id += 3; break;
      }
    }
    db::insertRow(c, t->name, row);
  }
  // A column left empty stays empty and one left NULL stays NULL.
  c.execute(QStringLiteral("update kehu set 备注 = ?, 传真 = null where ID = ?"), {QStringLiteral(""), 73});
}

// The rows of the copy's tables, every column by name, sorted.
QStringList dumpMaster(db::Connection& c) {
  QStringList out;
  for (const QString& name : mastercopy::tables()) {
    const db::TableDef* t = db::findTable(name);
    QStringList cols;
    for (const db::ColumnDef& col : t->columns) cols << col.name;
    // Columns are named in the order of the table definition, so two databases give the same dump
    // even if they store the columns in another order.
    QSqlQuery q = c.select(QStringLiteral("select %1 from %2").arg(cols.join(QLatin1Char(',')), t->name));
    QStringList rows;
    while (q.next()) {
      QStringList cells;
      // NULL gets its own mark, as toString() would turn both NULL and an empty text into an empty
      // cell.
      for (int i = 0; i < cols.size(); ++i) cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
      rows << t->name + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
    }
    // The select has no order, so the rows are sorted within each table before they are compared.
    rows.sort();
    out << rows;
  }
  return out;
}

QStringList dumpHolding(const QString& file) {
  db::Connection c;
  // A file that does not open gives its error as the only line, so a comparison fails with the
  // reason shown and cannot pass for a file without rows.
  if (!c.open({db::Engine::Sqlite, file, {}, -1}, false)) return {c.lastError()};
  return dumpMaster(c);
}


// The business database moved away from what was exported.
void changeBusiness(db::Connection& c) {
  // The changes are of different kinds, each of which an import has to undo: rows gone, a text
  // overwritten, a number shifted and a row too many.
  c.execute(QStringLiteral("delete from kehu"));
  c.execute(QStringLiteral("update shop set 期初库存 = ?"), {QStringLiteral("改过")});
  c.execute(QStringLiteral("update FCkuchun set 库存数量 = 库存数量 + 1"));
  c.execute(QStringLiteral("insert into danwei (计量单位) values (?)"), {QStringLiteral("吨")});
}

QString copyBar(QWidget* f) { return f->findChild<QLabel*>(QStringLiteral("Label2"))->text(); }

}  // namespace

// Most tests call exportTo and importFrom directly, where an empty string means success and any
// other text is the reason for refusal. The last two go through the IOdata form. The proof is a
// text dump taken before and after, of the copy's tables with dumpMaster or of the business
// database with dumpAll.
class MasterCopyTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    testing::keepOnDisk();   // copies and file modes on a real file system
    registerAllForms();
  }
  // The form needs module 48, and theFormAsksAndReports removes it, so it is put back before each
  // test.
  void init() { app::session().modules.insert(48); }
  void cleanup() {
    // The probe and the armed fault outlive a test function. A failing check returns early and
    // skips the test's own disarming, so both are reset here.
    db::setFreeSpaceProbe({});
    db::Connection::disarmFaults();
    Forms::unloadAll();
  }

  void exportThenImportGivesBackEveryColumn() {
    Session s;
    addRowEverywhere(s.business());
    // The first dump is compared with the holding file. The second shows that an export leaves the
    // business database alone and that an import restores it as a whole.
    const QStringList master = dumpMaster(s.business());
    const QStringList everything = dumpAll(s.business(), true);
    const QString holding = mastercopy::holdingPath();
    QList<int> copyBar;
    QCOMPARE(mastercopy::exportTo(s.business(), holding, [&](int p) { copyBar << p; }), QString());
    // The exact steps are compared, so a change in how exportTo reports its progress has to be
    // made here too.
    QCOMPARE(copyBar, (QList<int>{10, 20, 25, 30, 35, 40, 50, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
    QCOMPARE(dumpHolding(holding), master);
    // Only the bits for group and others are looked at; they must all be off, while the owner's
    // are left open.
    QCOMPARE(QFile::permissions(holding) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // The pattern also matches names such as tesp.db.new, so a temporary file left behind would
    // show.
    QCOMPARE(QDir(QFileInfo(holding).path()).entryList({QStringLiteral("tesp*")}), QStringList{QStringLiteral("tesp.db")});
    QCOMPARE(dumpAll(s.business(), true), everything);

    // A second export replaces the first; an import puts a changed database back, twice over.
    QCOMPARE(mastercopy::exportTo(s.business(), holding), QString());
    changeBusiness(s.business());
    // The second run imports over data that is already restored, so rows added twice or clashing
    // IDs would show.
    for (int run = 0; run < 2; ++run) {
      QCOMPARE(mastercopy::importFrom(s.business(), holding), QString());
      QCOMPARE(dumpAll(s.business(), true), everything);
    }
    QCOMPARE(dumpHolding(holding), master);

    // New rows take IDs past the largest copied one.
    const QList<QPair<QString, QString>> added{{QStringLiteral("kehu"), QStringLiteral("客户")},
                                               {QStringLiteral("gongumx"), QStringLiteral("部门")},
                                               {QStringLiteral("danwei"), QStringLiteral("计量单位")}};
    for (const auto& [table, column] : added) {
      // A PostgreSQL sequence does not move when rows are inserted with given IDs, so an import
      // has to move it on. The kehu row made above has ID 73, for example, so the next customer
      // must get a higher one.
      const qlonglong largest = s.business().scalar(QStringLiteral("select max(ID) from ") + table).toLongLong();
      s.business().execute(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {QStringLiteral("新")});
      QVERIFY2(s.business().scalar(QStringLiteral("select max(ID) from ") + table).toLongLong() > largest, qPrintable(table));
    }
  }

  void badHoldingFilesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << "text" << "不是数据库文件";
    QTest::newRow("truncated") << "truncated" << "不完整";
    QTest::newRow("UTF-16") << "utf16" << "UTF-16";
    QTest::newRow("text that is not UTF-8") << "bytes" << "不是有效的 UTF-8";
    QTest::newRow("a table missing") << "table" << "缺少数据表 yldine";
    QTest::newRow("a column missing") << "column" << "数据表 DwHS 缺少列 换算单位";
    QTest::newRow("no file") << "none" << "文件不存在";
    if (!onPostgres()) QTest::newRow("larger than the free space") << "large" << "磁盘空间不足";
  }
  void badHoldingFilesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Session s;
    addRowEverywhere(s.business());
    const QString holding = mastercopy::holdingPath();
    QCOMPARE(mastercopy::exportTo(s.business(), holding), QString());
    // These kinds are spoiled by SQL inside a file that still opens; the byte FF never occurs in
    // UTF-8, and the cast stores it unchecked. The kinds text, truncated and utf16 match no step
    // here and are left to spoilDatabaseFile.
    const QHash<QString, const char*> spoilers{{QStringLiteral("bytes"), "update ygzl set 住址 = cast(x'e4b8ff41' as text)"},
                                               {QStringLiteral("table"), "drop table yldine"},
                                               {QStringLiteral("column"), "alter table DwHS drop column 换算单位"}};
    if (spoilers.contains(kind)) sqliteExec(holding, spoilers[kind]);
    if (kind == QLatin1String("none")) QFile::remove(holding);
    // The probe reports 4096 free bytes for whatever path is asked. It is set after the export, so
    // only the import meets it.
    if (kind == QLatin1String("large")) db::setFreeSpaceProbe([](const QString&) { return qint64(4096); });
    testing::spoilDatabaseFile(holding, kind, [](db::Connection& c) { return db::createTables(c, mastercopy::tables()); });
    // Without this change the business database would equal the holding file, and an import that
    // wrongly went ahead would still pass the last comparison.
    changeBusiness(s.business());
    const QStringList before = dumpAll(s.business(), true);
    const QString refused = mastercopy::importFrom(s.business(), holding);
    QVERIFY2(refused.contains(reason), qPrintable(refused));
    QCOMPARE(dumpAll(s.business(), true), before);
  }

  // An export the disk has no room for says so, naming the folder, and the older copy stands.
  void anExportWithoutRoomKeepsTheOlderCopy() {
    Session s;
    const QString holding = mastercopy::holdingPath();
    QCOMPARE(mastercopy::exportTo(s.business(), holding), QString());
    QFile older(holding);
    QVERIFY(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    older.close();
    // With these rows a new export would differ from the older one, so equal bytes at the end
    // prove that the file was not replaced.
    addRowEverywhere(s.business());
    const QStringList files = QDir(QFileInfo(holding).path()).entryList(QDir::Files | QDir::Hidden);
    QString refused;
    {
      // The limit applies to the .new file beside the holding file, so the test counts on exportTo
      // writing there first. The inner block ends the limit before the files are checked.
      testing::FullDisk full(holding + QStringLiteral(".new"), 8192);
      refused = mastercopy::exportTo(s.business(), holding);
    }
    QVERIFY2(refused.startsWith(QStringLiteral("磁盘空间不足")) && refused.contains(QDir::toNativeSeparators(QFileInfo(holding).path())),
             qPrintable(refused));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), olderBytes);
    // Hidden files are listed too, so a half-written copy left in the folder would show.
    QCOMPARE(QDir(QFileInfo(holding).path()).entryList(QDir::Files | QDir::Hidden), files);
  }

  // Whichever statement of an import fails, the business database is as it was.
  void aFailureAnywhereInAnImportChangesNothing() {
    Session s;
    addRowEverywhere(s.business());
    const QString holding = mastercopy::holdingPath();
    QCOMPARE(mastercopy::exportTo(s.business(), holding), QString());
    changeBusiness(s.business());
    // This import is meant to succeed and only counts its statements. It also restores the
    // business database, which is why that is changed again before the loop.
    db::Connection::countStatements();
    QCOMPARE(mastercopy::importFrom(s.business(), holding), QString());
    db::Connection::disarmFaults();
    const int statements = db::Connection::statementCount();
    // A count of zero would let the loop below pass without testing anything.
    QVERIFY(statements > 34);
    changeBusiness(s.business());
    const QStringList before = dumpAll(s.business(), true);
    for (int n = 1; n <= statements; ++n) {
      db::Connection::failStatement(n);
      const QString refused = mastercopy::importFrom(s.business(), holding);
      // Shows that statement n was really reached; otherwise the import might have been refused
      // for another reason. The fault is disarmed before the dump, whose own selects could trip
      // it.
      QVERIFY2(db::Connection::faultFired(), qPrintable(QString::number(n)));
      db::Connection::disarmFaults();
      QVERIFY2(!refused.isEmpty(), qPrintable(QString::number(n)));
      // Comparing in every round also means that each import starts from the same data and so runs
      // the same statements as the counted one.
      QCOMPARE(dumpAll(s.business(), true), before);
    }
  }

  // The form: 否 changes nothing; 是 copies and reports only after the commit; a failure says why.
  void theFormAsksAndReports() {
    Session s;
    addRowEverywhere(s.business());
    const QStringList everything = dumpAll(s.business(), true);
    QWidget* f = Forms::show(QStringLiteral("IOdata"));
    QCOMPARE(copyBar(f), QStringLiteral("0"));
    QCOMPARE(f->findChild<QWidget*>(QStringLiteral("Label3"))->property("text").toString(),
             QStringLiteral("导出到临时库是把数据库的导入到一个临时数据库中,以备恢复用导入到主库是把临时库中的数据导入到主数据库中"));
    // An empty dump means that the file opened and its tables hold no rows, as a missing or
    // unreadable file would give an error line.
    const QStringList emptyHolding = dumpHolding(mastercopy::holdingPath());
    QVERIFY(emptyHolding.isEmpty());   // made on first use, with no rows

    // Only the refusal is queued. The later clicks queue nothing and the copy goes ahead, so the
    // driver's answer without a queue has to count as yes.
    s.driver().answers << ui::Answer::No;
    clickIn(f, QStringLiteral("Command2"));
    QCOMPARE(s.driver().texts(), QStringList{QStringLiteral("你真的要导出到临时库中吗？如果是则临时库中的数据将被覆盖！")});
    QCOMPARE(s.driver().messages.first().title, QStringLiteral("导出临时库"));
    QCOMPARE(s.driver().messages.first().buttons, ui::Buttons::YesNo);
    QCOMPARE(dumpHolding(mastercopy::holdingPath()), emptyHolding);
    QCOMPARE(copyBar(f), QStringLiteral("0"));

    s.driver().clear();
    clickIn(f, QStringLiteral("Command2"));
    QCOMPARE(s.driver().lastText(), QStringLiteral("数据导出完成!"));
    QCOMPARE(s.driver().messages.last().title, QStringLiteral("导出"));
    QCOMPARE(copyBar(f), QStringLiteral("0"));

    changeBusiness(s.business());
    s.driver().clear();
    clickIn(f, QStringLiteral("Command1"));
    QCOMPARE(s.driver().texts(), (QStringList{QStringLiteral("你真的要导出到主库中吗？如果是则主库中的数据将被覆盖！"),
                                              QStringLiteral("数据导出完成!")}));
    QCOMPARE(s.driver().messages.first().title, QStringLiteral("导入到主库"));
    QCOMPARE(dumpAll(s.business(), true), everything);

    // The reason given by importFrom has to appear under the form's own heading, on a second line.
    sqliteExec(mastercopy::holdingPath(), "drop table gxset");
    changeBusiness(s.business());
    const QStringList before = dumpAll(s.business(), true);
    s.driver().clear();
    clickIn(f, QStringLiteral("Command1"));
    QCOMPARE(s.driver().lastText(), QStringLiteral("数据导入失败！\n缺少数据表 gxset"));
    QCOMPARE(s.driver().messages.last().title, QStringLiteral("导出"));
    QCOMPARE(dumpAll(s.business(), true), before);

    // Without the administration's module nothing runs.
    app::session().modules.remove(48);
    s.driver().clear();
    clickIn(f, QStringLiteral("Command2"));
    QCOMPARE(s.driver().texts(), QStringList{QStringLiteral("你没有使用该功能的权限！")});
  }

  void aClosedConnectionClosesTheForm() {
    Session s;
    // The connection is closed before the form opens. Forms::show still returns a window and the
    // message is there at once, but the form goes later from the event loop, hence the
    // QTRY_VERIFY.
    s.business().close();
    QVERIFY(Forms::show(QStringLiteral("IOdata")));
    QVERIFY(s.driver().lastText().startsWith(QStringLiteral("无法连接数据库！")));
    QTRY_VERIFY(!Forms::find(QStringLiteral("IOdata")));
  }
};

QTEST_MAIN(MasterCopyTest)
#include "MasterCopyTest.moc"
