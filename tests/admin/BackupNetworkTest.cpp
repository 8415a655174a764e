// LORVAN_DB_TEST
// Backup and restore through a failing network, from the backup form as the menu opens it: a server
// that falls silent or a connection that is cut ends the action within the limit on silence, with the
// window's events flowing, a message that names the server and tells the truth about the backup file,
// no file that looks like a backup, and the live database as it was; the next try succeeds. 取消 in
// the progress window stops the client program and leaves nothing behind.
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

#include "BackupSupport.h"
#include "admin/Backup.h"
#include "app/RegisterForms.h"
#include "core/Session.h"
#include "harness/Harness.h"
#include "platform/PgWait.h"
#include "purchasing/PurchaseFixture.h"
#include "support/DelayProxy.h"
#include "support/FormTest.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "widgets/form/Forms.h"

using namespace std::chrono_literals;

namespace backup_network_test {

// The limit on silence while the relay may fall silent, and what a busy machine may add to it.
constexpr auto kLimit = 1500ms;
constexpr qint64 kSlack = 2000;

struct Timed {
  qint64 took = -1;         // how long the action held its caller after `failed` first held
  qint64 longestPause = 0;  // the longest stretch without a tick of a 50 ms timer meanwhile
};

// Runs `action` with a 50 ms timer ticking, which also watches for the network to fail.
Timed timed(const std::function<void()>& action, const std::function<bool()>& failed) {
  QElapsedTimer clock, sinceTick;
  sinceTick.start();
  Timed t;
  QTimer tick;
  tick.setInterval(50);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    t.longestPause = std::max(t.longestPause, sinceTick.restart());
    if (!clock.isValid() && failed()) clock.start();
  });
  tick.start();
  action();
  t.longestPause = std::max(t.longestPause, sinceTick.elapsed());
  if (clock.isValid()) t.took = clock.elapsed();
  else if (failed()) t.took = 0;   // ended within a tick of the failure
  return t;
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

using Cut = testing::DelayProxy::Cut;

class BackupNetworkTest : public testing::FormTest {
  Q_OBJECT
  std::unique_ptr<testing::DelayProxy> relay;
  QTemporaryDir folder;
  QStringList liveRows;

  db::Target& programTarget() { return app::session().businessTarget; }
  // The program reaches its server through a relay holding each chunk `delayMs` each way.
  void relayWith(int delayMs) {
    relay = std::make_unique<testing::DelayProxy>(dbs->businessTarget.port, delayMs);
    QVERIFY(relay->port() > 0);
    programTarget().port = relay->port();
  }
  // The backup form with the test's folder typed in: its 备份 or 恢复, to be pressed (a restore's
  // question is answered 是).
  QPushButton* readyFor(bool restore) {
    QWidget* form = Forms::show(QStringLiteral("BeifenSg"));
    form->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(folder.path());
    driver->clear();
    if (restore) driver->answers << ui::Answer::Yes;
    return form->findChild<QPushButton*>(restore ? QStringLiteral("Command4") : QStringLiteral("Command1"));
  }
  void press(bool restore) { QTest::mouseClick(readyFor(restore), Qt::LeftButton); }
  // The live database as it was; with `nothingLeft`, no database of a restore beside it either (a
  // restore given up for silence leaves its own to the next restore, which drops it first).
  void verifyLiveUnchanged(bool nothingLeft) {
    db::Connection c;
    QVERIFY2(c.open(dbs->businessTarget, false), qPrintable(c.lastError()));
    QCOMPARE(harness::dumpAll(c, true), liveRows);
    if (nothingLeft)
      QCOMPARE(c.scalar(QStringLiteral("select count(*) from pg_database where datname = ?"), {dbs->businessTarget.database + QStringLiteral("_restore")})
                 .toInt(),
             0);
  }

private slots:
  void initTestCase() {
    testing::keepOnDisk();
    registerAllForms();
  }
  void init() {
    if (!testing::onPostgres()) QSKIP("a relay stands between the program and a PostgreSQL server");
    startForms();
    fixture::seedPurchasing(dbs->business);
    liveRows = harness::dumpAll(dbs->business, true);
    QVERIFY(folder.isValid());
    for (const QString& f : filesIn(folder.path())) QVERIFY(QDir(folder.path()).remove(f));
  }
  void cleanup() {
    if (!dbs) return;   // skipped
    db::pg::setSilenceLimit(0ms);
    if (relay) relay->setSilent(false);
    relay.reset();
    db::Target kept = dbs->businessTarget;
    kept.database += QStringLiteral("_prev");
    testing::dropPostgresDatabase(kept);
    endForms();
  }

  void aFailingServerEndsTheActionAndTellsTheTruth_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QByteArray>("needle");   // empty: the server is silent from the start
    QTest::addColumn<bool>("cut");            // the connection is cut there, else the server falls silent
    QTest::addColumn<QString>("told");
    const QString silent = QStringLiteral("服务器 127.0.0.1 没有响应");
    const QString lost = QStringLiteral("与服务器 127.0.0.1 的连接已断开");
    QTest::newRow("备份, silent from the start") << false << QByteArray() << false << silent;
    QTest::newRow("备份, silent at the first COPY") << false << QByteArray("TO stdout") << false << silent;
    QTest::newRow("备份, cut at the first COPY") << false << QByteArray("TO stdout") << true << lost;
    QTest::newRow("恢复, silent from the start") << true << QByteArray() << false << QStringLiteral("无法连接数据库服务器 127.0.0.1");
    QTest::newRow("恢复, silent at the first COPY") << true << QByteArray("FROM stdin") << false << silent;
    QTest::newRow("恢复, cut at the first COPY") << true << QByteArray("FROM stdin") << true << lost;
  }
  void aFailingServerEndsTheActionAndTellsTheTruth() {
    QFETCH(bool, restore);
    QFETCH(QByteArray, needle);
    QFETCH(bool, cut);
    QFETCH(QString, told);
    if (restore) {
      QCOMPARE(backup::backup(dbs->businessTarget, folder.path()), QString());
      // The program's connections are closed before a restore, as the main window closes them.
      backup_support::closeAsTheProgramDoes(dbs->business, dbs->work);
    }
    const QStringList before = filesIn(folder.path());
    relayWith(0);
    db::pg::setSilenceLimit(kLimit);
    if (needle.isEmpty()) relay->setSilent(true);
    else if (cut) relay->cutWhenSent(needle, Cut::Before);
    else relay->silenceWhenSent(needle);
    // Timed from the failure: what the program does before it (a dump's reading of the catalogue)
    // takes what a loaded machine gives it.
    QPushButton* button = readyFor(restore);
    const Timed t = timed([&] { QTest::mouseClick(button, Qt::LeftButton); }, [&] { return relay->silent() || relay->cutDone(); });
    QVERIFY2(t.took >= 0 && t.took < kLimit.count() + kSlack, qPrintable(QString::number(t.took)));
    QVERIFY2(t.longestPause < 500, qPrintable(QString::number(t.longestPause)));
    const QString shown = driver->lastText();
    QVERIFY2(shown.startsWith(restore ? QStringLiteral("恢复失败！\n") : QStringLiteral("备份不成功\n")) && shown.contains(told),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("损坏")), qPrintable(shown));
    QCOMPARE(filesIn(folder.path()), before);

    // The server back: the same backup restores, or the backup is written.
    relay->setSilent(false);
    db::pg::setSilenceLimit(0ms);
    verifyLiveUnchanged(false);
    press(restore);
    QCOMPARE(driver->lastText(), restore ? QStringLiteral("恢复成功！") : QStringLiteral("备份成功！"));
    verifyLiveUnchanged(true);
  }

  // 取消 while the client program works through a slow network: it is stopped, the person is told
  // so, and neither a backup file nor a half-restored database is left.
  void cancelStopsTheProgram_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("escape");   // Escape in the progress window, else a click on 取消
    QTest::newRow("备份, 取消") << false << false;
    QTest::newRow("备份, Escape") << false << true;
    QTest::newRow("恢复, 取消") << true << false;
  }
  void cancelStopsTheProgram() {
    QFETCH(bool, restore);
    QFETCH(bool, escape);
    if (restore) {
      QCOMPARE(backup::backup(dbs->businessTarget, folder.path()), QString());
      backup_support::closeAsTheProgramDoes(dbs->business, dbs->work);
    }
    const QStringList before = filesIn(folder.path());
    relayWith(100);
    if (restore) relay->silenceWhenSent("FROM stdin");
    // 取消 is clicked once the progress window has been up a moment.
    QElapsedTimer clock;
    clock.start();
    QTimer person;
    person.setInterval(50);
    bool clicked = false;
    QString said, step;   // what the progress window showed as 取消 was pressed
    QObject::connect(&person, &QTimer::timeout, [&] {
      QWidget* progress = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ProgressWindow") && w->isVisible()) progress = w;
      if (!progress || clicked || clock.elapsed() < 600) return;
      QVERIFY(progress->isAncestorOf(QApplication::focusWidget()));
      clicked = true;
      said = progress->findChild<QLabel*>(QStringLiteral("Label1"))->text();
      step = progress->findChild<QLabel*>(QStringLiteral("Label2"))->text();
      relay->setSilent(false);   // the stopped restore's own database can be dropped
      if (escape) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      else QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    person.start();
    const Timed t = timed([&] { press(restore); }, [&] { return clicked; });
    QVERIFY(clicked);
    QCOMPARE(said, restore ? QStringLiteral("正在恢复数据库…") : QStringLiteral("正在备份数据库…"));
    QVERIFY(!step.isEmpty());
    QVERIFY2(t.took < 10000, qPrintable(QString::number(t.took)));
    QVERIFY2(t.longestPause < 500, qPrintable(QString::number(t.longestPause)));
    QCOMPARE(driver->lastText(), restore ? QStringLiteral("恢复失败！\n恢复已取消，当前的数据库没有改动")
                                         : QStringLiteral("备份不成功\n备份已取消，没有写入备份文件"));
    QCOMPARE(filesIn(folder.path()), before);
    verifyLiveUnchanged(true);
  }
};

QTEST_MAIN(BackupNetworkTest)

}  // namespace backup_network_test

#include "BackupNetworkTest.moc"
