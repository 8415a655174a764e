// The data folder's own faults are told as what they are, at start and at the login, and the
// databases are opened only in the folder the running lorvan holds: a folder lorvan may not write
// (a read-only mount), a link in place of the folder, and the held folder moved away, replaced by a
// link, or moved and copied back while another lorvan starts on the copy. Each is refused with its
// own reason, at once, and two programs never open one database.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "admin/ProgramSupport.h"
#include "app/RegisterForms.h"
#include "app/Start.h"
#include "platform/DataFolder.h"
#include "shell/LoginFixture.h"
#include "shell/MenuTable.h"

using program_support::filesUnder;
using program_support::say;
using testing::ScopedEnv;

namespace {
const char* const kProgramVariable = "LORVAN_DATA_FOLDER_PROGRAM";
const QString kAdmin = QStringLiteral("高级管理员");

// Logs in as the administrator through the login window, as a person would.
bool logIn() {
  QWidget* f = Forms::show(QStringLiteral("ALogin"));
  if (!f) return false;
  testing::type(f, QStringLiteral("Combo1"), kAdmin);
  testing::type(f, QStringLiteral("txt"), QString());
  testing::click(f, QStringLiteral("cmdO"));
  testing::settle();
  return Forms::find(QStringLiteral("DuvaDe"));
}

// Another lorvan on the data folder of its XDG_DATA_HOME: starts as lorvan does, logs in and says
// what it was told; logged in, it says "in" and keeps running until a line comes on its input.
int anotherProgram() {
  testing::ScriptedDriver driver;
  registerAllForms();
  const auto running = app::holdDataFolder();
  const bool in = running && logIn();
  for (const QString& t : driver.texts()) say("message " + t.toUtf8());
  if (!in) return 1;
  say("in");
  char buffer[8];
  if (!std::fgets(buffer, sizeof buffer, stdin)) return 3;
  Forms::unloadAll();
  return 0;
}

void startAnother(QProcess& p, const QString& home) { program_support::startOn(p, home, kProgramVariable, QStringLiteral("1")); }

// A start refused: its exit code and what it said.
QPair<int, QString> refusedStart(const QString& home) { return program_support::runOn(home, kProgramVariable, QStringLiteral("1")); }

// The files this process has open under `folder`, by the path each now has.
QStringList openFilesUnder(const QString& folder) {
  QStringList out;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
    const QString target = fd.symLinkTarget();
    if (target.startsWith(folder + QLatin1Char('/'))) out << target;
  }
  return out;
}

// The login window opened anew: what it said, and whether it ended the program at once.
struct LoginAttempt {
  QStringList said;
  bool ended = false;
  qint64 ms = 0;
};

// The next login of a running lorvan: 更换操作员 in its main window.
LoginAttempt nextLogin(testing::ScriptedDriver& driver) {
  driver.clear();
  const int ended = programEndCount();
  QElapsedTimer clock;
  clock.start();
  if (QWidget* frame = Forms::find(QStringLiteral("DuvaDe")))
    menuAction(frame, QStringLiteral("SetChao"))->trigger();
  else
    Forms::show(QStringLiteral("ALogin"));
  testing::settle();
  return {driver.texts(), programEndCount() == ended + 1 && !Forms::find(QStringLiteral("ALogin")), clock.elapsed()};
}

QString workingDatabaseRefused(const QString& reason) {
  return QStringLiteral("无法打开本机的工作数据库：") + reason + QStringLiteral("\n程序将退出。");
}

// The folder bound read-only onto itself, in a mount namespace of this program's own, so no mount
// outlives it. As root (CAP_SYS_ADMIN) the namespace is made directly, otherwise inside a user
// namespace of this user; where neither is allowed, why() says so.
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const QString& folder) : path_(QFile::encodeName(folder)) {
    why_ = ownMountNamespace();
    if (!why_.isEmpty()) return;
    if (::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = QStringLiteral("bind mount: ") + QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    mounted_ = true;
    if (::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      why_ = QStringLiteral("read-only remount: ") + QString::fromLocal8Bit(std::strerror(errno));
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
  }
  const QString& why() const { return why_; }

private:
  static bool writeFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0) ::close(fd);
    return ok;
  }
  static QString ownMountNamespace() {
    static QString why = [] {
      const uid_t uid = ::getuid();
      const gid_t gid = ::getgid();
      if (::unshare(CLONE_NEWNS) != 0) {
        if (errno != EPERM) return QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
          return QStringLiteral("neither a mount namespace nor a user namespace may be made here: ") +
                 QString::fromLocal8Bit(std::strerror(errno));
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", QByteArray::number(uid).prepend("0 ") + " 1") ||
            !writeFile("/proc/self/gid_map", QByteArray::number(gid).prepend("0 ") + " 1"))
          return QStringLiteral("cannot map this user into its user namespace");
      }
      // Mounts made here stay here.
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("private mounts: ") + QString::fromLocal8Bit(std::strerror(errno));
      return QString();
    }();
    return why;
  }

  QByteArray path_;
  bool mounted_ = false;
  QString why_;
};

}  // namespace

class DataFolderTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    registerAllForms();
  }
  void cleanup() {
    Forms::unloadAll();
    testing::settle();
  }

  // A folder on a read-only mount: the start says so at once, and so does a login of a lorvan whose
  // folder became read-only while it ran, naming the folder with the system's reason; nothing waits
  // on a database that cannot be written.
  void aReadOnlyFolderIsToldAsSuch() {
    QTemporaryDir home;
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home.path()));
    testing::ScriptedDriver driver;
    const QString folder = files::lorvanDataFolderPath();
    auto running = app::holdDataFolder();
    QVERIFY(running);
    QVERIFY(logIn());
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.why().isEmpty()) QSKIP(qPrintable(QStringLiteral("no read-only folder can be made: ") + readOnly.why()));

    const QString reason = QStringLiteral("数据文件夹 %1 不能写入：文件系统是只读的（Read-only file system）").arg(folder);
    const LoginAttempt next = nextLogin(driver);
    QCOMPARE(next.said, QStringList{workingDatabaseRefused(reason)});
    QVERIFY(next.ended);
    QVERIFY2(next.ms < 3000, "told at once");
    running.reset();

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(refusedStart(home.path()), qMakePair(1, QStringLiteral("message lorvan 无法启动：\n") + reason));
    QVERIFY2(clock.elapsed() < 10000, "told at once");
  }

  // A link in place of the data folder is refused as a link, at start and at the login, and
  // nothing is written where it points.
  void aLinkForTheFolderIsRefused() {
    QTemporaryDir home;
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home.path()));
    testing::ScriptedDriver driver;
    const QString folder = files::lorvanDataFolderPath();
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QFile::link(elsewhere, folder));
    const QString reason = QStringLiteral("%1 是一个符号链接，已拒绝使用。").arg(folder);
    const QStringList before = filesUnder(elsewhere);

    QCOMPARE(refusedStart(home.path()), qMakePair(1, QStringLiteral("message lorvan 无法启动：\n") + reason));
    const LoginAttempt login = nextLogin(driver);
    QCOMPARE(login.said, QStringList{workingDatabaseRefused(reason)});
    QVERIFY(login.ended);
    QCOMPARE(filesUnder(elsewhere), before);
  }

  // The folder a running lorvan holds is moved away, replaced by a link, or moved and copied back
  // with another lorvan started on the copy: at its next login the first lorvan opens nothing at
  // the path, and says why, while the other runs on the copy alone.
  void theHeldFolderMovedUnderARunningProgram_data() {
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("link");
    QTest::newRow("moved away") << "" << false;
    QTest::newRow("replaced by a link to it") << "link" << true;
    QTest::newRow("copied back, another lorvan on the copy") << "copy" << false;
  }
  void theHeldFolderMovedUnderARunningProgram() {
    QFETCH(QString, then);
    QFETCH(bool, link);
    QTemporaryDir home;
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home.path()));
    testing::ScriptedDriver driver;
    const QString folder = files::lorvanDataFolderPath();
    const QString moved = folder + QStringLiteral(".moved");
    auto running = app::holdDataFolder();
    QVERIFY(running);
    QVERIFY(logIn());

    QVERIFY(QDir().rename(folder, moved));
    QProcess another;
    if (then == QLatin1String("link")) QVERIFY(QFile::link(moved, folder));
    if (then == QLatin1String("copy")) {
      QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), moved, folder}), 0);
      startAnother(another, home.path());
      QVERIFY(another.waitForReadyRead(60000));
      QCOMPARE(another.readAll().trimmed(), QByteArray("in"));
    }

    const LoginAttempt next = nextLogin(driver);
    const QString reason = link ? QStringLiteral("%1 是一个符号链接，已拒绝使用。").arg(folder)
                                : QStringLiteral("数据文件夹 %1 在 lorvan 运行时被移走或替换，已不是 lorvan 启动时使用的"
                                                 "文件夹，其中的数据库不会被打开。请重新启动 lorvan。").arg(folder);
    QCOMPARE(next.said, QStringList{workingDatabaseRefused(reason)});
    QVERIFY(next.ended);
    QCOMPARE(openFilesUnder(folder), QStringList());
    running.reset();

    if (then == QLatin1String("copy")) {
      another.write("end\n");
      QVERIFY(another.waitForFinished(30000));
      QCOMPARE(another.exitCode(), 0);
      QCOMPARE(another.readAllStandardOutput().trimmed(), QByteArray());
    } else {
      // Nothing was made at the path either.
      QCOMPARE(QFileInfo(folder).isSymLink(), link);
      QCOMPARE(QFileInfo::exists(folder), link);
    }
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (qEnvironmentVariableIsSet(kProgramVariable)) {
    QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
    return anotherProgram();
  }
  DataFolderTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "DataFolderTest.moc"
