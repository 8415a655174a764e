// The installer: a first run puts both databases into an empty data folder, starts the client
// setup once and says what it installed where; a second run keeps or replaces them as the user
// answers each question that names its file (是/否, 否 on Enter, the installer's own title, as the
// real message boxes show them), never while a lorvan runs on the folder; a bad file on the medium
// is refused and the data folder stays as it was; the server's installer and the read-me are
// started or missed with messages that say what to do (PostgreSQL, where the page is); the hints
// follow the mouse; every text of the window stands out from the picture behind it.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "db/DatabaseFile.h"
#include "db/Schema.h"
#include "launcher/Install.h"
#include "launcher/Setup_.h"
#include "platform/Connection.h"
#include "platform/DataFolder.h"
#include "platform/PrivateFiles.h"
#include "support/BadFiles.h"
#include "support/ScriptedDriver.h"

namespace {

// A distribution medium in a temporary folder: the installer's folder "lorvan" under its root.
struct Medium {
  QTemporaryDir dir;
  QTemporaryDir data;   // XDG_DATA_HOME
  QByteArray oldData = qgetenv("XDG_DATA_HOME");
  install::Medium where;
  Medium() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    where = {dir.filePath(QStringLiteral("lorvan")), dir.path()};
    QDir().mkpath(where.folder);
  }
  ~Medium() { qputenv("XDG_DATA_HOME", oldData); }
  QString dataFolder() const { return files::lorvanDataFolder(); }
  QString installed(const QString& name) const { return dataFolder() + QLatin1Char('/') + name; }
  // A program of the medium that notes each start in `log`, beside it.
  void placeProgram(const QString& path) const {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho started >> \"$0.log\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  static int starts(const QString& program) {
    QFile f(program + QStringLiteral(".log"));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
  }
  // A database of the system on the medium, with one customer row that names it.
  void placeDatabase(const QString& name, db::Store store, const QString& customer) const {
    db::Connection c;
    QVERIFY(c.open({db::Engine::Sqlite, where.database(name), {}, -1}, true));
    QCOMPARE(db::createDatabase(c, store), QString());
    if (store == db::Store::Business) c.execute(QStringLiteral("insert into kehu (客户) values (?)"), {customer});
    c.execute(QStringLiteral("pragma journal_mode=delete"));
  }
  // The databases of the data folder (with their journals), each as dataFiles() shows it.
  QStringList databaseFiles() const {
    QStringList out;
    for (const QString& f : dataFiles())
      if (!f.startsWith(QStringLiteral("lorvan.lock "))) out << f;
    return out;
  }
  // Every file of the data folder with a digest of its bytes and the time it was last written.
  QStringList dataFiles() const {
    QStringList out;
    for (const QString& f : QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
      QFile file(dataFolder() + QLatin1Char('/') + f);
      file.open(QIODevice::ReadOnly);
      out << f + QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()) +
                 QLatin1Char(' ') + QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch());
    }
    return out;
  }
};

// A medium with a client setup, the window, and a first install done (nothing on the medium, so
// both databases were made anew).
struct Installed : Medium {
  testing::ScriptedDriver driver;
  Setup_ w{where};
  Installed() {
    placeProgram(where.setup());
    w.Js1_Click();
  }
};

QString customerIn(const QString& file) {
  db::Connection c;
  if (!c.open({db::Engine::Sqlite, file, {}, -1}, false)) return QStringLiteral("<no file>");
  const QVariant v = c.scalar(QStringLiteral("select 客户 from kehu"));
  return v.isValid() ? v.toString() : QStringLiteral("<no row>");
}

void clickOn(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

void moveOver(QWidget* w, Qt::MouseButtons buttons = Qt::NoButton, QPoint at = {5, 5}) {
  QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

QLabel* part(QWidget* w, const QString& name) { return w->findChild<QLabel*>(name); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The overwrite question of one database, as the installer asks it.
QString question(const QString& what, const QString& target, const QString& source) {
  return what + QStringLiteral(" 已存在：\n") + native(target) + QStringLiteral("\n是否用") + source +
         QStringLiteral("覆盖它？\n覆盖后其中原有的数据不能恢复；选“否”保留它。");
}

// What an install says at its end.
QString done(const QString& installed, const QString& kept, const QString& folder, bool setup) {
  QString text = QStringLiteral("安装完成！");
  if (!installed.isEmpty()) text += QStringLiteral("\n已安装：") + installed;
  if (!kept.isEmpty()) text += QStringLiteral("\n已保留原有的：") + kept;
  text += QStringLiteral("\n数据文件夹：") + native(folder);
  if (setup) text += QStringLiteral("\n客户端安装程序已启动。");
  return text;
}

// The real message boxes, as a person sees them: each one that opens is noted (title, text, its
// buttons' texts, the one Enter presses) and answered by the button of the next scripted text, or
// by Enter when none is scripted.
struct BoxCatcher {
  struct Box {
    QString title, text;
    QStringList buttons;
    QString enterPresses;
  };
  QList<Box> boxes;
  QStringList answers;
  QTimer timer;
  BoxCatcher() {
    ui::setDriver(nullptr);
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] { catchBox(); });
    timer.start();
  }
  void catchBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("caught").toBool()) return;
    box->setProperty("caught", true);
    Box seen{box->windowTitle(), box->text(), {}, box->defaultButton() ? box->defaultButton()->text() : QString()};
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    seen.buttons.sort();
    boxes << seen;
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    QPointer<QMessageBox> shown(box);
    QTimer::singleShot(0, box, [shown, answer] {
      if (!shown) return;
      for (QAbstractButton* b : shown->buttons())
        if (!answer.isEmpty() && b->text() == answer) return b->click();
      QTest::keyClick(shown, Qt::Key_Return);
    });
  }
};

const char* const kHoldVariable = "LORVAN_HOLD_FOLDER";

// The child: holds the data folder as a running lorvan does (its lock, and an idle connection in
// write-ahead mode to the business database) until its input is closed.
int holdFolder() {
  const QString folder = files::lorvanDataFolder();
  const files::FolderLock running(folder, files::FolderLock::Mode::Running);
  if (!running.held()) return 2;
  db::Connection c;
  if (!c.open({db::Engine::Sqlite, folder + QStringLiteral("/lorvan.db"), {}, -1}, false)) return 3;
  if (c.scalar(QStringLiteral("pragma journal_mode")).toString() != QLatin1String("wal")) return 4;
  c.scalar(QStringLiteral("select count(*) from kehu"));
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  char byte;
  while (::read(0, &byte, 1) > 0) {
  }
  return 0;
}


}  // namespace

class SetupTest : public QObject {
  Q_OBJECT
private slots:
  void cleanup() { db::setFreeSpaceProbe({}); }

  void aFirstInstallMakesBothDatabasesAndStartsTheSetupOnce() {
    Medium m;
    m.placeProgram(m.where.setup());
    m.placeDatabase(QStringLiteral("lorvan.db"), db::Store::Business, QStringLiteral("光盘客户"));
    testing::ScriptedDriver driver;
    Setup_ w(m.where);
    w.show();
    clickOn(part(&w, QStringLiteral("Js1")));
    QCOMPARE(driver.texts(), QStringList{done(QStringLiteral("lorvan.db、Lv_T.db"), {}, m.dataFolder(), true)});
    QCOMPARE(driver.messages.last().title, QStringLiteral("Pellago 安装程序"));
    QCOMPARE(driver.messages.last().buttons, ui::Buttons::Ok);
    QTRY_COMPARE(Medium::starts(m.where.setup()), 1);
    for (const install::Database& d : install::databases()) {
      const QString file = m.installed(d.name);
      QCOMPARE(QFile::permissions(file) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
               QFile::Permissions());
      db::Connection c;   // lorvan opens it as it stands
      QVERIFY2(c.open({db::Engine::Sqlite, file, {}, -1}, false), qPrintable(c.lastError()));
      QCOMPARE(db::missingSchema(c, d.store), QString());
    }
    QCOMPARE(customerIn(m.installed(QStringLiteral("lorvan.db"))), QStringLiteral("光盘客户"));
    QCOMPARE(QDir(m.dataFolder()).entryList(QDir::Files),
             (QStringList{QStringLiteral("lorvan.db"), QStringLiteral("lorvan.lock"), QStringLiteral("Lv_T.db")}));
    QCOMPARE(QFile::permissions(m.installed(QStringLiteral("lorvan.lock"))) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
  }

  void aSecondRunKeepsOrReplaces_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("否 keeps both") << false;
    QTest::newRow("是 replaces both") << true;
  }
  void aSecondRunKeepsOrReplaces() {
    QFETCH(bool, replace);
    Installed m;
    auto& driver = m.driver;
    auto& w = m.w;
    QCOMPARE(customerIn(m.installed(QStringLiteral("lorvan.db"))), QStringLiteral("<no row>"));
    const QStringList first = m.dataFiles();
    m.placeDatabase(QStringLiteral("lorvan.db"), db::Store::Business, QStringLiteral("新客户"));
    const ui::Answer answer = replace ? ui::Answer::Yes : ui::Answer::No;
    driver.clear();
    driver.answers << answer << answer;
    w.Js1_Click();
    // Each question names its database and where it is, and what would take its place.
    QCOMPARE(driver.texts(),
             (QStringList{question(QStringLiteral("业务数据库 lorvan.db"), m.installed(QStringLiteral("lorvan.db")),
                                   QStringLiteral("安装盘上的 lorvan.db")),
                          question(QStringLiteral("工作数据库 Lv_T.db"), m.installed(QStringLiteral("Lv_T.db")),
                                   QStringLiteral("新建的空数据库")),
                          replace ? done(QStringLiteral("lorvan.db、Lv_T.db"), {}, m.dataFolder(), true)
                                  : done({}, QStringLiteral("lorvan.db、Lv_T.db"), m.dataFolder(), true)}));
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(driver.messages.at(i).buttons, ui::Buttons::YesNo);
      QCOMPARE(driver.messages.at(i).title, QStringLiteral("Pellago 安装程序"));
    }
    if (replace)
      QCOMPARE(customerIn(m.installed(QStringLiteral("lorvan.db"))), QStringLiteral("新客户"));
    else
      QCOMPARE(m.dataFiles(), first);
    QTRY_COMPARE(Medium::starts(m.where.setup()), 2);
  }

  // Another process runs as lorvan on the folder, idle, its business database open in write-ahead
  // mode: the installer says so before it asks anything, and nothing of the databases changes, not a
  // byte nor a time, until it has ended; also when a person deleted lorvan.lock or put another file
  // in its place meanwhile.
  void aFolderHeldByARunningLorvanIsLeftAlone_data() {
    QTest::addColumn<QString>("lockFile");
    QTest::newRow("lorvan.lock as it is") << "kept";
    QTest::newRow("lorvan.lock deleted") << "deleted";
    QTest::newRow("lorvan.lock replaced by another file") << "replaced";
  }
  void aFolderHeldByARunningLorvanIsLeftAlone() {
    QFETCH(QString, lockFile);
    Installed m;
    QTRY_COMPARE(Medium::starts(m.where.setup()), 1);
    m.placeDatabase(QStringLiteral("lorvan.db"), db::Store::Business, QStringLiteral("新客户"));
    QProcess lorvan;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();   // with this medium's data folder
    env.insert(QString::fromLatin1(kHoldVariable), QStringLiteral("1"));
    lorvan.setProcessEnvironment(env);
    lorvan.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(lorvan.waitForStarted());
    QVERIFY(lorvan.waitForReadyRead(60000));
    QCOMPARE(lorvan.readLine(), QByteArray("ready\n"));
    const QString lock = m.installed(QStringLiteral("lorvan.lock"));
    if (lockFile != QLatin1String("kept")) QVERIFY(QFile::remove(lock));
    if (lockFile == QLatin1String("replaced")) QCOMPARE(files::writePrivateFile(lock, "x", false), QString());
    const QStringList held = m.databaseFiles();
    QVERIFY(held.join(QLatin1Char('\n')).contains(QStringLiteral("lorvan.db-wal")));

    m.driver.clear();
    m.driver.answers << ui::Answer::Yes << ui::Answer::Yes;
    m.w.Js1_Click();
    QCOMPARE(m.driver.texts(), QStringList{QStringLiteral("lorvan 正在使用 lorvan.db，请先退出 lorvan 再安装！")});
    QCOMPARE(m.driver.messages.last().title, QStringLiteral("Pellago 安装程序"));
    QCOMPARE(m.databaseFiles(), held);
    QTest::qWait(200);
    QCOMPARE(Medium::starts(m.where.setup()), 1);

    // The guard ends with the program: then the same install goes through.
    lorvan.closeWriteChannel();
    QVERIFY(lorvan.waitForFinished());
    QCOMPARE(lorvan.exitCode(), 0);
    m.driver.answers << ui::Answer::Yes << ui::Answer::Yes;
    m.w.Js1_Click();
    QCOMPARE(customerIn(m.installed(QStringLiteral("lorvan.db"))), QStringLiteral("新客户"));
    QTRY_COMPARE(Medium::starts(m.where.setup()), 2);
  }

  // A link where lorvan.lock belongs (to a database of the folder among others) is refused, by a
  // running lorvan and by the installer alike, and followed by neither.
  void aLinkInPlaceOfTheLockIsRefused_data() {
    QTest::addColumn<bool>("hard");
    QTest::newRow("a symbolic link") << false;
    QTest::newRow("a second name of lorvan.db") << true;
  }
  void aLinkInPlaceOfTheLockIsRefused() {
    QFETCH(bool, hard);
    Installed m;
    const QString lock = m.installed(QStringLiteral("lorvan.lock"));
    const QString db = m.installed(QStringLiteral("lorvan.db"));
    QVERIFY(QFile::remove(lock));
    QCOMPARE(hard ? ::link(QFile::encodeName(db).constData(), QFile::encodeName(lock).constData())
                  : ::symlink(QFile::encodeName(db).constData(), QFile::encodeName(lock).constData()),
             0);
    const QStringList before = m.databaseFiles();
    {
      const files::FolderLock running(m.dataFolder(), files::FolderLock::Mode::Running);
      QVERIFY(!running.held() && !running.busy());
      QVERIFY2(running.reason().contains(QStringLiteral("lorvan.lock")) && running.reason().contains(QStringLiteral("链接")),
               qPrintable(running.reason()));
    }
    m.driver.clear();
    m.w.Js1_Click();
    QCOMPARE(m.driver.messages.size(), 1);
    QVERIFY2(m.driver.lastText().startsWith(QStringLiteral("安装失败！\n")) && m.driver.lastText().contains(QStringLiteral("链接")),
             qPrintable(m.driver.lastText()));
    QCOMPARE(m.databaseFiles(), before);
  }

  // A data folder the installer may not write into: it says so in Chinese words with the system's
  // own text, before it asks anything.
  void aFolderThatCannotBeWrittenSaysWhy() {
    if (::geteuid() == 0) QSKIP("the superuser writes into any folder");
    Installed m;
    const QStringList before = m.databaseFiles();
    QVERIFY(QFile::setPermissions(m.dataFolder(), QFile::ReadOwner | QFile::ExeOwner));
    m.driver.clear();
    m.w.Js1_Click();
    QFile::setPermissions(m.dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(m.driver.messages.size(), 1);
    QVERIFY2(m.driver.lastText().startsWith(QStringLiteral("安装失败！\n")) &&
                 m.driver.lastText().contains(QStringLiteral("没有权限（%1）").arg(QString::fromLocal8Bit(std::strerror(EACCES)))) &&
                 !m.driver.lastText().contains(QStringLiteral("请尝试关闭其它程序")),
             qPrintable(m.driver.lastText()));
    QCOMPARE(m.databaseFiles(), before);
  }

  void badFilesOnTheMediumAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << "text" << "不是数据库文件";
    QTest::newRow("truncated") << "truncated" << "不完整";
    QTest::newRow("a damaged page") << "damaged" << "已损坏";
    QTest::newRow("UTF-16") << "utf16" << "UTF-16";
    QTest::newRow("a table missing") << "table" << "缺少数据表 Kcpd";
    QTest::newRow("larger than the free space") << "large" << "磁盘空间不足";
  }
  void badFilesOnTheMediumAreRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Installed m;
    auto& driver = m.driver;
    auto& w = m.w;
    QTRY_COMPARE(Medium::starts(m.where.setup()), 1);
    const QStringList before = m.dataFiles();
    const QString file = m.where.database(QStringLiteral("lorvan.db"));
    m.placeDatabase(QStringLiteral("lorvan.db"), db::Store::Business, QStringLiteral("新客户"));
    if (!testing::spoilDatabaseFile(file, kind, [](db::Connection& c) { return db::createDatabase(c, db::Store::Business); })) {
      if (kind == QLatin1String("table")) testing::sqliteExec(file, "drop table kcpd");
      if (kind == QLatin1String("large")) db::setFreeSpaceProbe([](const QString&) { return qint64(4096); });
    }
    driver.clear();
    driver.answers << ui::Answer::Yes;
    w.Js1_Click();
    QCOMPARE(driver.messages.size(), 2);
    QVERIFY2(driver.lastText().startsWith(QStringLiteral("安装失败！\n")), qPrintable(driver.lastText()));
    QVERIFY2(driver.lastText().contains(reason), qPrintable(driver.lastText()));
    QCOMPARE(m.dataFiles(), before);
    QTest::qWait(200);
    QCOMPARE(Medium::starts(m.where.setup()), 1);
  }

  void theInstallerAndTheReadMe() {
    Medium m;
    testing::ScriptedDriver driver;
    Setup_ w(m.where);
    w.Js_Click();
    // The system's server is PostgreSQL: the message names it, and no other product's.
    QCOMPARE(driver.texts(), QStringList{QStringLiteral("没有找到数据库服务器的安装程序：\n") + native(m.where.installer()) +
                                         QStringLiteral("\n请另行安装PostgreSQL！")});
    QVERIFY(!driver.lastText().contains(QStringLiteral("SQL SERVER"), Qt::CaseInsensitive));
    QCOMPARE(driver.messages.last().title, QStringLiteral("Pellago 安装程序"));
    w.Js3_Click();
    QCOMPARE(driver.lastText(), QStringLiteral("没有找到帮助页：\n") + native(m.where.readMe()));
    QCOMPARE(driver.messages.last().title, QStringLiteral("Pellago 安装程序"));
    QVERIFY(driver.opened.isEmpty());

    // The installer lies under the medium's root, whatever folder the launcher is in.
    m.placeProgram(m.where.installer());
    QCOMPARE(m.where.installer(), m.dir.filePath(QStringLiteral("Personal/Pellago")));
    QFile page(m.where.readMe());
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    driver.clear();
    w.Js_Click();
    w.Js3_Click();
    QCOMPARE(driver.texts(), QStringList());
    QTRY_COMPARE(Medium::starts(m.where.installer()), 1);
    QCOMPARE(driver.opened, QList<QUrl>{QUrl::fromLocalFile(m.where.readMe())});

    // No browser to show the page: the user is told where it is.
    driver.browser = false;
    w.Js3_Click();
    QCOMPARE(driver.texts(), QStringList{QStringLiteral("没有可以打开帮助页的浏览器。\n帮助页在：\n") + native(m.where.readMe()) +
                                         QStringLiteral("\n请用浏览器打开它。")});
    QCOMPARE(driver.messages.last().title, QStringLiteral("Pellago 安装程序"));
  }

  // The real message boxes of a first and a second install: Chinese buttons, the installer's title,
  // 否 on Enter in each question, which names its file; the install ends by saying so.
  void theMessageBoxesAPersonSees() {
    Medium m;
    m.placeProgram(m.where.setup());
    BoxCatcher boxes;
    Setup_ w(m.where);
    w.show();
    w.Js1_Click();
    QCOMPARE(boxes.boxes.size(), 1);
    const BoxCatcher::Box first = boxes.boxes.first();
    QCOMPARE(first.title, QStringLiteral("Pellago 安装程序"));
    QCOMPARE(first.text, done(QStringLiteral("lorvan.db、Lv_T.db"), {}, m.dataFolder(), true));
    QCOMPARE(first.buttons, QStringList{QStringLiteral("确定")});
    const QStringList installed = m.dataFiles();

    // Enter in each question keeps the file it names.
    boxes.boxes.clear();
    w.Js1_Click();
    QCOMPARE(boxes.boxes.size(), 3);
    for (int i = 0; i < 2; ++i) {
      const BoxCatcher::Box& q = boxes.boxes.at(i);
      QCOMPARE(q.title, QStringLiteral("Pellago 安装程序"));
      QCOMPARE(q.buttons, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
      QCOMPARE(q.enterPresses, QStringLiteral("否"));
      const QString name = install::databases().at(i).name;
      QVERIFY2(q.text.contains(name + QStringLiteral(" 已存在")) && q.text.contains(native(m.installed(name))), qPrintable(q.text));
    }
    QCOMPARE(boxes.boxes.last().text, done({}, QStringLiteral("lorvan.db、Lv_T.db"), m.dataFolder(), true));
    QCOMPARE(m.dataFiles(), installed);

    // 是 replaces the first, 否 keeps the second.
    boxes.boxes.clear();
    m.placeDatabase(QStringLiteral("lorvan.db"), db::Store::Business, QStringLiteral("新客户"));
    boxes.answers << QStringLiteral("是") << QStringLiteral("否");
    w.Js1_Click();
    QCOMPARE(boxes.boxes.size(), 3);
    QCOMPARE(boxes.boxes.last().text, done(QStringLiteral("lorvan.db"), QStringLiteral("Lv_T.db"), m.dataFolder(), true));
    QCOMPARE(customerIn(m.installed(QStringLiteral("lorvan.db"))), QStringLiteral("新客户"));
    QTRY_COMPARE(Medium::starts(m.where.setup()), 3);

    // The other messages carry the installer's title and a 确定 too.
    boxes.boxes.clear();
    w.Js_Click();
    w.Js3_Click();
    QCOMPARE(boxes.boxes.size(), 2);
    for (const BoxCatcher::Box& b : boxes.boxes) {
      QCOMPARE(b.title, QStringLiteral("Pellago 安装程序"));
      QCOMPARE(b.buttons, QStringList{QStringLiteral("确定")});
    }
  }

  void hintsFollowTheMouse_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("marker");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QColor>("quit");
    QTest::newRow("安装数据库") << "Js" << 0 << "☆ 请安装PostgreSQL数据库    ☆ 装多个工作站需连通网络" << QColor(Qt::white);
    QTest::newRow("安装软件") << "Js1" << 1 << "☆ 安装岱屿单机版程序。☆ 无须安装客户端程序。" << QColor(Qt::white);
    QTest::newRow("帮助") << "Js3" << 2
                        << "☆ 岱屿企业综合管理系统    单机版详细安装说明　     ☆ 岱屿企业综合管理系统    版权说明　"
                           "                 ☆ 关于岫岷信息工程有限公司"
                        << QColor(Qt::white);
    QTest::newRow("退出") << "Label1" << 2 << "☆ 岱屿企业综合管理系统    单机版详细安装说明　     ☆ 岱屿企业综合管理系统    版权说明　"
                                          "                 ☆ 关于岫岷信息工程有限公司"
                        << QColor(255, 120, 120);
    QTest::newRow("background") << "Setup_" << -1 << "" << QColor(Qt::white);
  }
  void hintsFollowTheMouse() {
    QFETCH(QString, over);
    QFETCH(int, marker);
    QFETCH(QString, hint);
    QFETCH(QColor, quit);
    Medium m;
    Setup_ w(m.where);
    w.show();
    QVERIFY(!part(&w, QStringLiteral("Js2"))->isVisible());
    QCOMPARE(part(&w, QStringLiteral("Ree"))->text(), QString());
    moveOver(part(&w, QStringLiteral("Js3")));   // hovering 退出 keeps the hint before it
    moveOver(over == QLatin1String("Setup_") ? static_cast<QWidget*>(&w) : part(&w, over));
    for (int i = 0; i < 3; ++i) QCOMPARE(part(&w, QStringLiteral("Label2(%1)").arg(i))->isVisible(), i == marker);
    QCOMPARE(part(&w, QStringLiteral("Ree"))->text(), hint);
    QCOMPARE(part(&w, QStringLiteral("Label1"))->palette().color(QPalette::WindowText), quit);
  }

  // Every text of the window, the hint and 退出 under the pointer among them, stands out from what
  // is painted behind its letters (a contrast of 4.5 to 1 at least, as for small print), and shows
  // whole.
  void everyTextStandsOut_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("over");   // where the pointer is
    for (const char* name : {"Js1", "Js", "Js3", "Label1", "Label4"}) QTest::newRow(name) << name << "Setup_";
    QTest::newRow("退出 under the pointer") << "Label1" << "Label1";
    for (const char* over : {"Js", "Js1", "Js3"}) QTest::newRow(qPrintable(QStringLiteral("the hint of ") + over)) << "Ree" << over;
  }
  void everyTextStandsOut() {
    QFETCH(QString, name);
    QFETCH(QString, over);
    Medium m;
    Setup_ w(m.where);
    w.show();
    moveOver(over == QLatin1String("Setup_") ? static_cast<QWidget*>(&w) : part(&w, over));
    QLabel* l = part(&w, name);
    QVERIFY(l && l->isVisible() && !l->text().trimmed().isEmpty());
    // LORVAN_SCREENSHOTS names a folder for pictures of the window as it stands.
    if (const QString folder = qEnvironmentVariable("LORVAN_SCREENSHOTS"); !folder.isEmpty()) {
      QDir().mkpath(folder);
      w.grab().save(QDir(folder).filePath(QStringLiteral("Pellago-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()))));
    }
    if (!l->wordWrap())
      QVERIFY2(l->fontMetrics().horizontalAdvance(l->text().trimmed()) <= l->contentsRect().width(), qPrintable(l->text()));
    const QColor ink = l->palette().color(QPalette::WindowText);
    const QImage with = w.grab(l->geometry()).toImage();
    const QPalette shown = l->palette();
    QPalette blank = shown;
    blank.setColor(QPalette::WindowText, Qt::transparent);
    l->setPalette(blank);
    const QImage without = w.grab(l->geometry()).toImage();
    l->setPalette(shown);
    auto luminance = [](const QColor& c) {
      auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    QList<double> ratios;   // at every pixel of the letters
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (with.pixel(x, y) != without.pixel(x, y)) {
          const double a = luminance(ink), b = luminance(without.pixelColor(x, y));
          ratios << (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        }
    QVERIFY2(ratios.size() > 30, "no letters drawn");
    std::sort(ratios.begin(), ratios.end());
    const double worst = ratios.at(ratios.size() / 50);   // all but the faintest 2%
    QVERIFY2(worst >= 4.5, qPrintable(QStringLiteral("%1 at %2:1").arg(l->text()).arg(worst, 0, 'f', 2)));
  }

  void theWindowIsDraggedAndQuits() {
    Medium m;
    Setup_ w(m.where);
    w.show();
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.windowTitle(), QStringLiteral("Pellago 安装程序"));
    QCOMPARE(part(&w, QStringLiteral("Js1"))->text(), QString(10, QChar(0x3000)) + QStringLiteral(" 安装软件"));
    QCOMPARE(part(&w, QStringLiteral("Js3"))->text(), QString(11, QChar(0x3000)) + QStringLiteral("帮助"));
    const QPoint start = w.pos();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    moveOver(&w, Qt::LeftButton, {40, 30});
    QCOMPARE(w.pos(), start + QPoint(30, 20));
    clickOn(part(&w, QStringLiteral("Label1")));
    QVERIFY(!w.isVisible());
  }
};

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet(kHoldVariable)) {
    QCoreApplication app(argc, argv);
    return holdFolder();
  }
  ui::Application app(argc, argv);
  SetupTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "SetupTest.moc"
