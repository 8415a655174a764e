// LORVAN_DB_TEST
// The shared server behind a failing network: the program reaches its PostgreSQL database through a
// relay that cuts the socket at chosen moments or keeps it open and never answers. A save, a delete,
// a report build and the message centre each say what is true, nothing is half-written, the window
// is never held past the limit on silence, and the next action finds the server again.
#include <QtTest>

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <chrono>
#include <memory>

#include "admin/Gsxxzx.h"
#include "admin/OnlineUsers.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/PgWait.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/shouhuo.h"
#include "shell/ALogin.h"
#include "support/DelayProxy.h"
#include "support/FormTest.h"
#include "support/Reports.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"
#include "widgets/form/Forms.h"

using namespace std::chrono_literals;
using Cut = testing::DelayProxy::Cut;

namespace {
// The limit on silence while the relay is silent; elsewhere the program's own, so a loaded test
// server is never taken for a silent one.
constexpr auto kLimit = 1500ms;
// What a busy test machine may add to a wait that ends at the limit.
constexpr qint64 kSlack = 2000;
const QString first = QStringLiteral("SH-2024/05/07-0001"), second = QStringLiteral("SH-2024/05/07-0002");
}  // namespace

class ServerNetworkTest : public testing::FormTest {
  Q_OBJECT
  std::unique_ptr<testing::DelayProxy> relay;
  db::Connection relayed;   // the program's business connection, through the relay

  int count(const QString& table) { return dbs->business.scalar(QStringLiteral("select count(*) from ") + table).toInt(); }
  shouhuo* typedReceipt() {
    auto* f = static_cast<shouhuo*>(Forms::show("shouhuo"));
    testing::choose(f, "Combo2", "成品仓");
    testing::control<QLineEdit>(f, "Text3")->setText(QStringLiteral("华丰五金"));
    f->enterCell(0, 0, "G1");
    f->enterCell(0, 4, "5");
    f->enterCell(1, 0, "G3");
    f->enterCell(1, 4, "2");
    return f;
  }
  QString shownNumber(QWidget* f) { return testing::control<QLineEdit>(f, "Text1")->text(); }
  QString firstCode(QWidget* f) {
    QTableWidgetItem* item = testing::control<QTableWidget>(f, "MSHFlexGrid1")->item(0, 0);
    return item ? item->text() : QString();
  }
  // The stored receipt as it stands: index rows, lines and the stock it moved, all or nothing.
  void verifyStored(bool stored) {
    QCOMPARE(count("SearchDG"), stored ? 1 : 0);
    QCOMPARE(count("Csouhuo"), stored ? 2 : 0);
    QCOMPARE(fixture::stockOf(dbs->business, "G1", "成品仓"), stored ? 5.0 : 0.0);
  }
  // Runs `action` and returns how long the window's thread was held by it.
  static qint64 heldFor(const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    return clock.elapsed();
  }

private slots:
  void init() {
    if (!testing::onPostgres()) QSKIP("a relay stands between the program and a PostgreSQL server");
    Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    startForms();
    fixture::seedPurchasing(dbs->business);
    fixture::openSharedLists(dbs->business);
    relay = std::make_unique<testing::DelayProxy>(dbs->businessTarget.port, 0);
    QVERIFY(relay->port() > 0);
    db::Target through = dbs->businessTarget;
    through.port = relay->port();
    QVERIFY2(relayed.open(through, false), qPrintable(relayed.lastError()));
    app::session().detach(dbs->business, dbs->work);
    app::session().attach(relayed, dbs->work);
  }
  void cleanup() {
    if (!dbs) return;   // skipped
    db::pg::setSilenceLimit(0ms);
    db::Connection::disarmFaults();
    if (relay) relay->setSilent(false);
    Forms::unloadAll();
    QCoreApplication::processEvents();
    app::session().detach(relayed, dbs->work);
    relayed.close();
    relay.reset();
    endForms();
    Clock::setFixed({});
  }

  void saveWhenTheNetworkCuts_data() {
    QTest::addColumn<QByteArray>("needle");   // empty: every connection cut before the save
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("before the statements") << QByteArray() << int(Cut::Before) << true;
    QTest::newRow("between them") << QByteArray("insert into SearchDG") << int(Cut::Before) << false;
    QTest::newRow("before COMMIT") << QByteArray("commit") << int(Cut::Before) << false;
    QTest::newRow("after COMMIT, its answer lost") << QByteArray("commit") << int(Cut::AfterAnswer) << true;
  }
  void saveWhenTheNetworkCuts() {
    QFETCH(QByteArray, needle);
    QFETCH(int, how);
    QFETCH(bool, stored);
    shouhuo* f = typedReceipt();
    driver->clear();
    if (needle.isEmpty()) relay->cutAll();
    else relay->cutWhenSent(needle, Cut(how));
    testing::click(f, "Command4");
    QVERIFY(needle.isEmpty() || relay->cutDone());
    verifyStored(stored);
    if (stored) {
      // Saved, and shown as saved: the window is ready for the next receipt.
      QVERIFY2(!driver->texts().join('\n').contains(QStringLiteral("失败")), qPrintable(driver->texts().join('\n')));
      QCOMPARE(shownNumber(f), second);
      QCOMPARE(firstCode(f), QString());
      return;
    }
    // Not stored, and said so, naming the server: the lines stay to be saved again.
    QVERIFY2(driver->lastText().startsWith(QStringLiteral("保存失败：与服务器 127.0.0.1 的连接已断开")), qPrintable(driver->lastText()));
    QCOMPARE(shownNumber(f), first);
    QCOMPARE(firstCode(f), QStringLiteral("G1"));
    // The next action opens the connection again and saves.
    driver->clear();
    testing::click(f, "Command4");
    QVERIFY2(driver->messages.isEmpty() || !driver->lastText().contains(QStringLiteral("失败")), qPrintable(driver->lastText()));
    verifyStored(true);
    QCOMPARE(shownNumber(f), second);
  }

  void deleteWhenTheNetworkCuts_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("before COMMIT") << int(Cut::Before) << false;
    QTest::newRow("after COMMIT, its answer lost") << int(Cut::AfterAnswer) << true;
  }
  void deleteWhenTheNetworkCuts() {
    QFETCH(int, how);
    QFETCH(bool, deleted);
    shouhuo* f = typedReceipt();
    testing::click(f, "Command4");
    verifyStored(true);
    testing::click(f, "Label9");   // back to the saved one
    QCOMPARE(shownNumber(f), first);
    driver->clear();
    relay->cutWhenSent("commit", Cut(how));
    testing::click(f, "Command5");
    QVERIFY(relay->cutDone());
    verifyStored(!deleted);
    const QString told = driver->texts().join('\n');
    QCOMPARE(told.contains(QStringLiteral("删除失败：与服务器 127.0.0.1 的连接已断开")), !deleted);
    if (deleted) QCOMPARE(driver->lastText(), QStringLiteral("已到最前单！"));   // shown as deleted: the one before it
  }

  // A server that keeps the socket and never answers: the save, a report build and the message
  // centre's poll each come back within the limit with a Chinese message, and store nothing.
  void silentServer() {
    shouhuo* f = typedReceipt();
    db::pg::setSilenceLimit(kLimit);
    relay->setSilent(true);
    driver->clear();
    const qint64 save = heldFor([&] { testing::click(f, "Command4"); });
    QVERIFY2(save < kLimit.count() + kSlack, qPrintable(QString::number(save)));
    QVERIFY2(driver->lastText().startsWith(QStringLiteral("保存失败：服务器 127.0.0.1 没有响应")), qPrintable(driver->lastText()));
    QCOMPARE(firstCode(f), QStringLiteral("G1"));

    ReportWindow* book = testing::report("YFzanbo");
    driver->clear();
    const qint64 build = heldFor([&] { testing::click(book, "Command4"); });
    // The reconnect the build tries meets the same silence, and gives up at the limit too.
    QVERIFY2(build < kLimit.count() + kSlack, qPrintable(QString::number(build)));
    QVERIFY2(driver->lastText().contains(QStringLiteral("127.0.0.1")), qPrintable(driver->lastText()));

    relay->setSilent(false);
    db::pg::setSilenceLimit(0ms);
    verifyStored(false);
    // The server is back: the same window saves.
    driver->clear();
    testing::click(f, "Command4");
    QVERIFY2(driver->messages.isEmpty() || !driver->lastText().contains(QStringLiteral("失败")), qPrintable(driver->lastText()));
    verifyStored(true);
  }

  // The message centre's poll finds the lost connection again, and a message sent afterwards arrives.
  void messageCentreReconnects() {
    db::Connection other;
    dbs->openAnother(other);
    const int own = login::addOnlineUser(other, QStringLiteral("高级管理员　来自　PC1"));
    auto* centre = static_cast<Gsxxzx*>(Forms::show(QStringLiteral("Gsxxzx")));
    centre->timer()->stop();
    centre->setOnline(own, QStringLiteral("高级管理员　来自　PC1"));
    QTRY_VERIFY(!centre->polling());
    relay->cutAll();
    QTest::qWait(50);
    centre->Timer1_Timer();
    QTRY_VERIFY(!centre->polling());
    QVERIFY(online::deliver(other, own, QStringLiteral("发消息人:张三\n网络恢复了")));
    centre->Timer1_Timer();
    QTRY_VERIFY(!centre->polling());
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("发消息人:张三\n网络恢复了")});
    // A silent server: the poll is given up within the limit, and the window was never held.
    db::pg::setSilenceLimit(kLimit);
    relay->setSilent(true);
    const qint64 tick = heldFor([&] { centre->Timer1_Timer(); });
    QVERIFY2(tick < 1000, qPrintable(QString::number(tick)));
    QTRY_VERIFY_WITH_TIMEOUT(!centre->polling(), kLimit.count() + kSlack);
    relay->setSilent(false);
    Forms::unload(QStringLiteral("Gsxxzx"));
    other.close();
  }
};

QTEST_MAIN(ServerNetworkTest)
#include "ServerNetworkTest.moc"
