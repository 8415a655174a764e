// Two real lorvan processes on one data folder. The first holds the folder and has a receipt with
// its own lines on screen; a second start on the same folder is refused with the message, also after
// a person deleted lorvan.lock or put another file in its place, and touches no file; the first then
// saves exactly its own lines. Two starts while the installer works wait for it, then one runs and the
// other is refused. A link in place of lorvan.lock keeps lorvan from starting, saying why.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <memory>

#include "admin/BackupSupport.h"
#include "admin/ProgramSupport.h"
#include "app/Start.h"
#include "harness/Harness.h"
#include "platform/DataFolder.h"
#include "platform/PrivateFiles.h"
#include "support/TestDatabases.h"
#include "widgets/form/Forms.h"

using namespace harness;
using backup_support::startChild;
using program_support::filesUnder;
using program_support::say;

namespace {
const char* const kFirstVariable = "LORVAN_FIRST_PROGRAM";
const char* const kSecondVariable = "LORVAN_SECOND_PROGRAM";
const QString kGrid = QStringLiteral("MSHFlexGrid1");

// The first program: holds its data folder as lorvan's start does, types a receipt of its own and,
// when told, saves it and says the stored lines.
int firstProgram() {
  Session s;
  const auto running = app::holdDataFolder();
  if (!running) return 2;
  s.form = Forms::show(QStringLiteral("shouhuo"));
  chooseIn(s.form, QStringLiteral("Combo1"), QStringLiteral("华丰五金"));
  chooseIn(s.form, QStringLiteral("Combo2"), QStringLiteral("成品仓"));
  typeCell(s.form, kGrid, 0, 0, QStringLiteral("G1"));
  typeCell(s.form, kGrid, 0, 4, QStringLiteral("5"));
  typeCell(s.form, kGrid, 1, 0, QStringLiteral("G2"));
  typeCell(s.form, kGrid, 1, 4, QStringLiteral("3"));
  typeCell(s.form, kGrid, 2, 0, QStringLiteral("G3"));
  typeCell(s.form, kGrid, 2, 4, QStringLiteral("2"));
  say("ready " + qgetenv("XDG_DATA_HOME"));
  char buffer[8];
  if (!std::fgets(buffer, sizeof buffer, stdin)) return 3;
  clickIn(s.form, QStringLiteral("Command4"));
  for (const QString& t : s.driver().texts()) say("message " + t.toUtf8());
  QSqlQuery q = s.business().select(QStringLiteral("select 货品编码, 数量 from Csouhuo order by 货品编码"));
  while (q.next()) say("line " + q.value(0).toString().trimmed().toUtf8() + ' ' + q.value(1).toString().toUtf8());
  say("done");
  return 0;
}

// The second program: starts as lorvan does and says what it was told. Asked to hold, it says "held"
// once it has the folder and keeps it until a line comes on its input.
int secondProgram() {
  QuietDriver quiet;
  const auto running = app::holdDataFolder();
  for (const QString& t : quiet.texts) say("message " + t.toUtf8());
  if (running && qgetenv(kSecondVariable) == "hold") {
    say("held");
    char buffer[8];
    if (!std::fgets(buffer, sizeof buffer, stdin)) return 3;
  }
  return running ? 0 : 1;
}

// Starts lorvan on the data folder under `home`; `how` "hold" keeps the folder once it has it.
void startOn(QProcess& p, const QString& home, const QString& how = QStringLiteral("1")) {
  program_support::startOn(p, home, kSecondVariable, how);
}

// Starts lorvan a second time on the data folder under `home`: its exit code and what it said.
QPair<int, QString> startSecond(const QString& home) { return program_support::runOn(home, kSecondVariable, QStringLiteral("1")); }

QList<QByteArray> readUntil(QProcess& p, const QByteArray& last) {
  QByteArray said;
  for (int i = 0; i < 600 && !said.contains(last + '\n'); ++i) {
    p.waitForReadyRead(100);
    said += p.readAllStandardOutput();
  }
  return said.split('\n');
}
}  // namespace

class OneProgramTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { testing::keepOnDisk(); }

  void aSecondProgramOnTheFolderIsRefused() {
    if (testing::onPostgres()) QSKIP("the data folder is the same on both engines");
    QProcess first;
    startChild(first, kFirstVariable, QStringLiteral("1"));
    QVERIFY(first.waitForStarted());
    QVERIFY(first.waitForReadyRead(60000));
    const QByteArray ready = first.readLine().trimmed();
    QVERIFY2(ready.startsWith("ready "), ready.constData());
    const QString home = QString::fromLocal8Bit(ready.mid(6));
    const QString folder = home + QStringLiteral("/lorvan");
    const QString lock = folder + QStringLiteral("/lorvan.lock");

    for (const QString& lockFile : {QStringLiteral("kept"), QStringLiteral("deleted"), QStringLiteral("replaced")}) {
      if (lockFile == QLatin1String("deleted")) QVERIFY(QFile::remove(lock));
      if (lockFile == QLatin1String("replaced")) QCOMPARE(files::writePrivateFile(lock, "x", false), QString());
      const QStringList before = filesUnder(home);
      QCOMPARE(startSecond(home), qMakePair(1, QStringLiteral("message lorvan 已经在运行，请使用已打开的窗口！")));
      QVERIFY2(filesUnder(home) == before, qPrintable(lockFile));
    }

    first.write("save\n");
    const QList<QByteArray> said = readUntil(first, "done");
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QList<QByteArray> lines;
    for (const QByteArray& l : said)
      if (l.startsWith("line ")) lines << l;
    QCOMPARE(lines, (QList<QByteArray>{"line G1 5", "line G2 3", "line G3 2"}));

  }

  // Two starts while the installer holds the folder both wait for it; once it is done, one runs
  // and the other is refused at once, not left waiting for the first to end.
  void twoStartsWhileTheInstallerWorks() {
    if (testing::onPostgres()) QSKIP("the data folder is the same on both engines");
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("lorvan"));
    auto installer = std::make_unique<files::FolderLock>(folder, files::FolderLock::Mode::Replacing);
    QVERIFY2(installer->held(), qPrintable(installer->reason()));
    QProcess a, b;
    startOn(a, home.path(), QStringLiteral("hold"));
    startOn(b, home.path(), QStringLiteral("hold"));
    QVERIFY(a.waitForStarted() && b.waitForStarted());
    QVERIFY(!a.waitForFinished(1500));
    QCOMPARE(b.state(), QProcess::Running);
    installer.reset();

    // The one refused ends by itself; the other holds the folder until told.
    QElapsedTimer waited;
    waited.start();
    while (a.state() == QProcess::Running && b.state() == QProcess::Running && waited.elapsed() < 30000)
      QTest::qWait(50);
    QProcess& refused = a.state() == QProcess::Running ? b : a;
    QProcess& holder = &refused == &a ? b : a;
    QVERIFY(refused.state() == QProcess::NotRunning);
    QCOMPARE(refused.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(refused.readAllStandardOutput()).trimmed(),
             QStringLiteral("message lorvan 已经在运行，请使用已打开的窗口！"));
    QCOMPARE(readUntil(holder, "held").first(), QByteArray("held"));
    holder.write("end\n");
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
  }

  // The installer takes the folder a moment before lorvan.lock and, at its end, lets the folder go
  // first: a lorvan looking in such a moment is neither refused nor left waiting. The installer is
  // played here step by step; the lorvan starts in a thread of this process (the folder's lock is
  // per open, so it is refused here as in another process).
  void anInstallersFirstAndLastMomentsAreWaitedFor() {
    if (testing::onPostgres()) QSKIP("the data folder is the same on both engines");
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("lorvan"));
    QVERIFY(QDir().mkpath(folder));
    auto installerFolder = std::make_unique<files::HeldFolder>(folder);
    QVERIFY(installerFolder->held());
    std::unique_ptr<files::FolderLock> started;
    std::thread start([&] { started = std::make_unique<files::FolderLock>(folder, files::FolderLock::Mode::Running); });
    QTest::qWait(10);
    const QByteArray lockPath = QFile::encodeName(QDir(folder).filePath(QStringLiteral("lorvan.lock")));
    const int sign = ::open(lockPath.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(sign >= 0 && ::flock(sign, LOCK_EX) == 0);
    QTest::qWait(200);
    ::close(sign);   // the sign goes a moment before the folder, as an older installer let them go
    QTest::qWait(10);
    installerFolder.reset();
    start.join();
    QVERIFY2(started->held(), qPrintable(started->reason()));
  }

  // A link in place of lorvan.lock keeps lorvan from starting, and it says why; nothing is followed
  // or touched.
  void aLinkForTheLockFileIsRefusedAtStart() {
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("lorvan"))));
    const QString lock = home.filePath(QStringLiteral("lorvan/lorvan.lock"));
    QCOMPARE(files::writePrivateFile(home.filePath(QStringLiteral("elsewhere")), "x", false), QString());
    QVERIFY(QFile::link(home.filePath(QStringLiteral("elsewhere")), lock));
    const QStringList before = filesUnder(home.path());
    QCOMPARE(startSecond(home.path()),
             qMakePair(1, QStringLiteral("message lorvan 无法启动：\n%1 是一个符号链接，已拒绝使用。").arg(lock)));
    QCOMPARE(filesUnder(home.path()), before);
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet(kSecondVariable)) {
    QCoreApplication app(argc, argv);
    return secondProgram();
  }
  QApplication app(argc, argv);
  if (qEnvironmentVariableIsSet(kFirstVariable)) {
    testing::keepOnDisk();
    return firstProgram();
  }
  OneProgramTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "OneProgramTest.moc"
