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
#include <optional>

#include "admin/Gsxxzx.h"
#include "admin/OnlineUsers.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"
#include "platform/Transaction.h"
#include "purchasing/PurchaseFixture.h"
#include "purchasing/shouhuo.h"
#include "sales/SalesFixture.h"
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
  // The longest time the window's thread went without handling its events while `action` ran.
  static qint64 longestStall(const std::function<void()>& action) {
    qint64 longest = 0;
    QElapsedTimer gap;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
    gap.start();
    watch.start(10);
    action();
    watch.stop();
    return std::max(longest, gap.elapsed());
  }
  // Another workstation, straight to the server: an invoice of 2 G1 out of 成品仓.
  docs::SaveOutcome otherWorkstationsInvoice() {
    fixture::seedSales(dbs->business);
    return fixture::saveInvoice(dbs->business, fixture::invoiceHeader(), {fixture::receiptLine("G1", "螺丝 M6", 2, 1.5)});
  }
  // A background read's answer, once it has come.
  struct Answer {
    QList<QVariantList> rows;
    QString failure;
  };
  static db::Connection::ReadDone answer(std::optional<Answer>& into) {
    return [&into](const QList<QVariantList>& rows, const QString& failure) { into = Answer{rows, failure}; };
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
    if (relay) {
      relay->setSilent(false);
      relay->setRefusing(false);
    }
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

  // A background read passes the gate a statement passes: a control character is refused with the
  // statement's message, before any reconnect of a connection the network cut; a read without one
  // opens it again aside and is answered.
  void aBackgroundReadPassesTheStatementsGate() {
    relay->cutAll();
    const QString find = QStringLiteral("select count(*) from kehu where 客户 = ?");
    const QString control = QStringLiteral("丙") + QChar(0x1B) + QStringLiteral("公司");
    QString statement;
    try {
      relayed.scalar(find, {control});
      QFAIL("a control character went to the server");
    } catch (const db::DbError& e) {
      statement = e.text;
    }
    const qint64 trips = db::pg::roundTrips();
    std::optional<Answer> read;
    QVERIFY(relayed.readLater(find, {control}, answer(read)));
    QTRY_VERIFY(read);
    QCOMPARE(read->failure, statement);
    QCOMPARE(db::pg::roundTrips(), trips);   // nothing sent, no reconnect tried
    QVERIFY(!relayed.readPending());
    read.reset();
    QVERIFY(relayed.readLater(find, {QStringLiteral("丙公司")}, answer(read)));
    QTRY_VERIFY(read);
    QCOMPARE(read->failure, QString());
    QCOMPARE(read->rows, (QList<QVariantList>{{0}}));
    // A statement that comes while the read's reconnect is under way waits for it; both are answered.
    relay->cutAll();
    read.reset();
    QVERIFY(relayed.readLater(find, {QStringLiteral("丙公司")}, answer(read)));
    QVERIFY(relayed.readPending());
    QCOMPARE(relayed.scalar(find, {QStringLiteral("丙公司")}).toInt(), 0);
    QTRY_VERIFY(read);
    QCOMPARE(read->failure, QString());
    QCOMPARE(read->rows, (QList<QVariantList>{{0}}));
  }

  // Logout began: once a reconnect of the connection failed, or the connection was given up, none
  // more is tried, whichever thread would try it. A background read after a statement was given up
  // for silence fails at once, though the server answers again; a statement after a background
  // read's reconnect met the silence fails at once too. Logout over, a statement reconnects.
  void aBackgroundReadObeysLogoutsNoRetry() {
    db::pg::setSilenceLimit(kLimit);
    const QString select = QStringLiteral("select count(*) from kehu where 客户 = ?");
    const QVariantList binds{QStringLiteral("丙公司")};
    std::optional<Answer> read;
    {
      db::pg::NoRetry logout;
      relay->setSilent(true);
      QVERIFY_THROWS_EXCEPTION(db::DbError, relayed.scalar(select, binds));
      relay->setSilent(false);
      const qint64 trips = db::pg::roundTrips();
      QVERIFY(relayed.readLater(select, binds, answer(read)));
      QTRY_VERIFY(read);
      QVERIFY2(read->failure.startsWith(QStringLiteral("服务器 127.0.0.1 没有响应")), qPrintable(read->failure));
      QCOMPARE(db::pg::roundTrips(), trips);
    }
    QCOMPARE(relayed.scalar(select, binds).toInt(), 0);

    {
      db::pg::NoRetry logout;
      relay->cutAll();
      relay->setSilent(true);
      read.reset();
      QVERIFY(relayed.readLater(select, binds, answer(read)));
      QTRY_VERIFY_WITH_TIMEOUT(read, kLimit.count() + kSlack);
      QVERIFY2(read->failure.startsWith(QStringLiteral("与服务器 127.0.0.1 的连接已断开")), qPrintable(read->failure));
      relay->setSilent(false);
      const qint64 trips = db::pg::roundTrips();
      QVERIFY_THROWS_EXCEPTION(db::DbError, relayed.scalar(select, binds));
      QCOMPARE(db::pg::roundTrips(), trips);
    }
    QCOMPARE(relayed.scalar(select, binds).toInt(), 0);
  }

  // A COMMIT the server is still working on at the limit, whose cancel never arrives: the program
  // gives up, and its old session is ended before the index is read, so what the person is told is
  // what stands. The same lines pressed again are stored once.
  void aCommitThatOutlivesTheLimitIsToldTruly() {
    dbs->business.execute(QStringLiteral(
        "create function lv_slow_check() returns trigger language plpgsql as $$ begin perform pg_sleep(3); return null; end $$"));
    dbs->business.execute(QStringLiteral("create constraint trigger lv_slow_check after insert on SearchDG deferrable "
                                         "initially deferred for each row execute function lv_slow_check()"));
    shouhuo* f = typedReceipt();
    db::pg::setSilenceLimit(kLimit);
    relay->dropCancels(true);
    driver->clear();
    const qint64 save = heldFor([&] { testing::click(f, "Command4"); });
    QVERIFY2(save < kLimit.count() + kSlack, qPrintable(QString::number(save)));
    const QString told = driver->texts().join('\n');
    // Whatever the old session would have come to, it has ended: nothing changes after the answer.
    QTest::qWait(3500 - int(save));
    const bool stands = count("SearchDG") == 1;
    verifyStored(stands);
    QVERIFY2(stands ? !told.contains(QStringLiteral("失败")) : told.startsWith(QStringLiteral("保存失败：服务器 127.0.0.1 没有响应")),
             qPrintable(told));
    dbs->business.execute(QStringLiteral("drop trigger lv_slow_check on SearchDG"));
    relay->dropCancels(false);
    db::pg::setSilenceLimit(0ms);
    driver->clear();
    testing::click(f, "Command4");
    verifyStored(true);
  }

  // COMMIT's answer lost, and the server out of reach for the look-up: the person is told that it
  // cannot be known, never that it failed. Once the server is back, the next press finds it stored
  // and stores nothing twice.
  void aLookUpThatFailsSaysItCannotBeKnown() {
    shouhuo* f = typedReceipt();
    driver->clear();
    relay->setRefusing(true);
    relay->cutWhenSent("commit", Cut::AfterAnswer);
    testing::click(f, "Command4");
    QVERIFY(relay->cutDone());
    QVERIFY2(driver->lastText().startsWith(QStringLiteral("无法确认单据 ") + first + QStringLiteral(" 是否已保存")),
             qPrintable(driver->lastText()));
    QVERIFY(!driver->texts().join('\n').contains(QStringLiteral("失败")));
    QCOMPARE(firstCode(f), QStringLiteral("G1"));
    relay->setRefusing(false);
    driver->clear();
    testing::click(f, "Command4");
    verifyStored(true);
    QCOMPARE(driver->texts(), QStringList{QStringLiteral("单据 %1 已经保存，不再重复保存。").arg(first)});
    QCOMPARE(shownNumber(f), second);
    QCOMPARE(firstCode(f), QString());
  }

  // A save's round trip dropped before COMMIT while the server keeps its side of the connection:
  // its session, idle in a transaction, holds the number and the stock rows. The next press on the
  // kept lines ends it and stores the receipt once, within the limit; another workstation's invoice
  // of the same goods goes through. Stock is exact.
  void aSessionLeftBehindIsEnded_data() {
    QTest::addColumn<QByteArray>("needle");
    QTest::newRow("between the statements") << QByteArray("insert into SearchDG");
    QTest::newRow("before COMMIT") << QByteArray("commit");
  }
  void aSessionLeftBehindIsEnded() {
    QFETCH(QByteArray, needle);
    shouhuo* f = typedReceipt();
    relay->keepServerSide(true);
    relay->cutWhenSent(needle, Cut::Before);
    driver->clear();
    testing::click(f, "Command4");
    QVERIFY(relay->cutDone());
    QVERIFY2(driver->lastText().startsWith(QStringLiteral("保存失败：")), qPrintable(driver->lastText()));
    QCOMPARE(firstCode(f), QStringLiteral("G1"));
    db::pg::setSilenceLimit(kLimit);
    driver->clear();
    const qint64 again = heldFor([&] { testing::click(f, "Command4"); });
    QVERIFY2(again < kLimit.count() + kSlack, qPrintable(QString::number(again)));
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->texts().join('\n')));
    verifyStored(true);
    QCOMPARE(shownNumber(f), second);
    QCOMPARE(otherWorkstationsInvoice().status, docs::SaveOutcome::Saved);
    QCOMPARE(fixture::stockOf(dbs->business, "G1", "成品仓"), 3.0);
    QCOMPARE(fixture::stockOf(dbs->business, "G3", "成品仓"), 2.0);
  }

  // A workstation that vanished in the middle of a transaction and never comes back: the server
  // itself ends the session once it has sat idle past the limit, and another workstation goes on.
  void theServerEndsASessionIdleInATransaction() {
    db::pg::setSilenceLimit(1000ms);
    db::Connection gone;
    db::Target through = dbs->businessTarget;
    through.port = relay->port();
    QVERIFY2(gone.open(through, false), qPrintable(gone.lastError()));
    db::pg::setSilenceLimit(0ms);
    const double before = fixture::stockOf(dbs->business, "G1");
    {
      db::Transaction tx(gone);
      gone.execute(QStringLiteral("update kuchun set 库存数量 = 库存数量 + 1 where 货品编码 = ?"), {QStringLiteral("G1")});
      relay->keepServerSide(true);
      relay->cutAll();
      QElapsedTimer waited;
      waited.start();
      dbs->business.execute(QStringLiteral("update kuchun set 库存数量 = 库存数量 + 10 where 货品编码 = ?"), {QStringLiteral("G1")});
      QVERIFY2(waited.elapsed() < 1000 + kSlack, qPrintable(QString::number(waited.elapsed())));
    }
    QCOMPARE(fixture::stockOf(dbs->business, "G1"), before + 10);
  }

  // A server that takes connections and never answers, while the program sits logged in with its
  // message centre polling: the window is never held, nothing is shown, and once the server answers
  // again a message sent to this workstation arrives.
  void aSilentServerNeverPausesTheWindow() {
    db::Connection other;
    dbs->openAnother(other);
    const int own = login::addOnlineUser(other, QStringLiteral("高级管理员　来自　PC1"));
    auto* centre = static_cast<Gsxxzx*>(Forms::show(QStringLiteral("Gsxxzx")));
    centre->setOnline(own, QStringLiteral("高级管理员　来自　PC1"));
    QTRY_VERIFY(!centre->polling());
    db::pg::setSilenceLimit(kLimit);
    driver->clear();
    relay->setSilent(true);
    const qint64 stall = longestStall([] { QTest::qWait(25000); });
    QVERIFY2(stall < 1000, qPrintable(QString::number(stall)));
    QVERIFY2(driver->messages.isEmpty(), qPrintable(driver->texts().join('\n')));
    relay->setSilent(false);
    QVERIFY(online::deliver(other, own, QStringLiteral("发消息人:张三\n服务器回来了")));
    QTRY_COMPARE_WITH_TIMEOUT(driver->texts(), QStringList{QStringLiteral("发消息人:张三\n服务器回来了")}, 25000);
    Forms::unload(QStringLiteral("Gsxxzx"));
    other.close();
  }
};

QTEST_MAIN(ServerNetworkTest)
#include "ServerNetworkTest.moc"
