// What the program writes to disk is its owner's alone: the data folder and the databases with
// their journals after a login and a save, exports and the folders made for them, and a link
// planted where a file would go.
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "app/RegisterForms.h"
#include "db/Databases.h"
#include "platform/PrivateFiles.h"
#include "widgets/form/ExportGrid.h"
#include "shell/LoginFixture.h"

namespace {

// The permission bits of what lies at `path` (a link itself, not what it points to); -1 for nothing.
int modeOf(const QString& path) {
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 07777);
}

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool plant(const QString& file, const QByteArray& text) {
  QFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

}  // namespace

class PrivateDataTest : public QObject {
  Q_OBJECT

  // The data folder 0700, both databases and whatever journals they have 0600.
  void checkDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(modeOf(folder), 0700);
    for (const char* db : {"Lv_T.db", "lorvan.db"}) {
      const QString file = folder + QLatin1Char('/') + QLatin1String(db);
      QCOMPARE(modeOf(file), 0600);
      for (const char* journal : {"-wal", "-shm", "-journal"})
        if (modeOf(file + QLatin1String(journal)) >= 0) QCOMPARE(modeOf(file + QLatin1String(journal)), 0600);
    }
    QVERIFY(modeOf(folder + QStringLiteral("/lorvan.db-wal")) >= 0);   // the journals were there to check
  }

private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    registerAllForms();
  }

  // A folder and databases left readable by others are tightened at start; a login and a save
  // keep them private.
  void loginAndSaveKeepTheDatabasesPrivate() {
    testing::LoginFixture fx;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    for (const QString& f : QDir(folder).entryList(QDir::Files))
      QVERIFY(QFile::setPermissions(folder + QLatin1Char('/') + f, QFile::ReadOwner | QFile::WriteOwner |
                                                                       QFile::ReadGroup | QFile::ReadOther));
    fx.start();
    fx.logIn(QStringLiteral("高级管理员"), QString());
    QVERIFY(Forms::find(QStringLiteral("DuvaDe")));
    checkDataFolder();

    QWidget* add = Forms::show(QStringLiteral("KeHuadd"));
    testing::type(add, QStringLiteral("Text1(0)"), QStringLiteral("新客户"));
    testing::click(add, QStringLiteral("Command1"));
    QCOMPARE(fx.business.scalar(QStringLiteral("select count(*) from kehu where 客户 = ?"), {QStringLiteral("新客户")}).toInt(), 1);
    checkDataFolder();
  }

  // A link planted in place of a database or one of its journals is refused, and nothing is
  // written where it points.
  void databaseLinksAreRefused_data() {
    QTest::addColumn<QString>("planted");
    QTest::newRow("database") << "";
    QTest::newRow("write-ahead log") << "-wal";
    QTest::newRow("shared memory") << "-shm";
    QTest::newRow("rollback journal") << "-journal";
  }
  void databaseLinksAreRefused() {
    QFETCH(QString, planted);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.db"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QFile::link(elsewhere, file + planted));
    db::Connection c;
    QVERIFY(!c.open({db::Engine::Sqlite, file, {}, -1}, true));
    QVERIFY2(c.lastError().contains(QStringLiteral("符号链接")), qPrintable(c.lastError()));
    QVERIFY(!QFile::exists(elsewhere));
  }

  // The export's save dialog opens on the title and today's date in the last folder used; the
  // workbook and a folder made for it are private; an empty grid still exports its headings.
  void exportsArePrivate() {
    QTemporaryDir dir;
    testing::ScriptedDriver driver;
    const QString made = dir.filePath(QStringLiteral("made/for/it"));
    exportgrid::setFolder(made);
    QTableWidget grid(0, 2);
    grid.setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("名称")});
    ExportGrid(QStringLiteral("货品/资料"), &grid);
    QCOMPARE(driver.opened.size(), 1);
    const QString file = driver.opened.first().toLocalFile();
    QCOMPARE(file, made + QStringLiteral("/货品_资料-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                       QStringLiteral(".xlsx"));
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(made), 0700);
    QCOMPARE(exportgrid::folder(), made);   // remembered for the next export
    // A second export of the same grid never proposes the first one's file.
    ExportGrid(QStringLiteral("货品/资料"), &grid);
    QCOMPARE(driver.opened.size(), 2);
    QVERIFY(driver.opened.at(1) != driver.opened.at(0));
    QCOMPARE(modeOf(driver.opened.at(1).toLocalFile()), 0600);
    exportgrid::setFolder(QString());
  }

  // A link where the user chose to save is refused with a clear message; its target keeps what
  // it held. A file the user chose to replace is replaced, private.
  void exportThroughALinkIsRefused() {
    QTemporaryDir dir;
    testing::ScriptedDriver driver;
    const QString target = dir.filePath(QStringLiteral("victim.txt"));
    QVERIFY(plant(target, "keep"));
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("planted.xlsx"))));
    QTableWidget grid(1, 1);
    driver.files.enqueue(dir.filePath(QStringLiteral("planted.xlsx")));
    ExportGrid(QStringLiteral("表"), &grid);
    QVERIFY(driver.opened.isEmpty());
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY(driver.lastText().startsWith(QStringLiteral("导出Excel失败：")));
    QVERIFY2(driver.lastText().contains(QStringLiteral("符号链接")), qPrintable(driver.lastText()));
    QCOMPARE(contents(target), QByteArray("keep"));

    const QString chosen = dir.filePath(QStringLiteral("old.xlsx"));
    QVERIFY(plant(chosen, "old"));
    QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    driver.files.enqueue(chosen);
    ExportGrid(QStringLiteral("表"), &grid);
    QCOMPARE(driver.opened.size(), 1);
    QVERIFY(contents(chosen).startsWith("PK"));
    QCOMPARE(modeOf(chosen), 0600);
  }

  // The shared writer: mode 0600, an existing name never taken twice unless replacing was chosen,
  // never through a link, and a folder of its own 0700 even when an older one was open to others.
  void privateFiles() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.bin"));
    QCOMPARE(files::writePrivateFile(file, "one", false), QString());
    QCOMPARE(modeOf(file), 0600);
    QVERIFY(files::writePrivateFile(file, "two", false).contains(QStringLiteral("已经存在")));
    QCOMPARE(contents(file), QByteArray("one"));
    QCOMPARE(files::writePrivateFile(file, "three", true), QString());
    QCOMPARE(contents(file), QByteArray("three"));
    QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("link"))));
    QVERIFY(files::writePrivateFile(dir.filePath(QStringLiteral("link")), "four", true).contains(QStringLiteral("符号链接")));
    QCOMPARE(contents(file), QByteArray("three"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);   // no leftovers

    const QString folder = dir.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QCOMPARE(files::makePrivateFolder(folder), QString());
    QCOMPARE(modeOf(folder), 0700);
    QVERIFY(QFile::link(folder, dir.filePath(QStringLiteral("folderlink"))));
    QVERIFY(files::makePrivateFolder(dir.filePath(QStringLiteral("folderlink"))).contains(QStringLiteral("符号链接")));
  }
};

QTEST_MAIN(PrivateDataTest)
#include "PrivateDataTest.moc"
