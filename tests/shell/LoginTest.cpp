// LORVAN_DB_TEST
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QRegularExpression>
#include <QLineEdit>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "admin/Gsxxzx.h"
#include "LoginFixture.h"
#include "platform/Clock.h"
#include "core/Session.h"
#include "shell/DuvaDe.h"
#include "core/Password.h"
#include "core/Protocols.h"
#include "platform/ConnectionPg.h"
#include "platform/PgWait.h"
#include "platform/TextCheck.h"
#include "purchasing/PurchaseFixture.h"
#include "shell/OpenDocument.h"
#include "support/DelayProxy.h"

void register_purchasing();

using testing::LoginFixture;
using testing::ScopedEnv;

namespace {
const QString admin = QStringLiteral("高级管理员");
// A loopback port where nothing listens: a remote host that cannot be reached, at once.
const QByteArray closedPort = "1";

const QString hostRefused = QStringLiteral("服务器名称中含有控制字符，无法使用，请重新输入服务器名称！");

// A loopback port that listens and never answers: whether anything tried to connect to it.
class Listener {
public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      qFatal("cannot listen on the loopback interface");
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }
  QByteArray port() const { return QByteArray::number(port_); }
  bool reached() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

private:
  int fd_ = -1, port_ = 0;
};

QStringList items(QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}
}  // namespace

namespace {

// The round trips and time of one action.
struct Cost {
  qint64 trips = 0, turns = 0;
  double seconds = 0;
};

class Meter {
public:
  explicit Meter(const testing::DelayProxy& proxy) : proxy_(proxy) {}
  Cost measure(const std::function<void()>& action) {
    const qint64 trips = db::pg::roundTrips(), turns = proxy_.turns();
    QElapsedTimer clock;
    clock.start();
    action();
    return {db::pg::roundTrips() - trips, proxy_.turns() - turns, clock.nsecsElapsed() / 1e9};
  }

private:
  const testing::DelayProxy& proxy_;
};

const QString user = QStringLiteral("远程用户");
const QDate day(2024, 5, 7);

// The server's database "lorvan", made ready straight (not through a relay) for `user` to log in.
void prepareRemote(const QStringList& server) {
  db::Connection remote;
  QVERIFY(remote.open({db::Engine::Postgres, server.value(0), QStringLiteral("lorvan"), server.value(1).toInt()}));
  QCOMPARE(db::createDatabase(remote, db::Store::Business), QString());
  for (const char* t : {"ksdl", "Zxyh", "Rzhi", "Csouhuo", "SearchDG", "kuchun", "FCkuchun", "shop", "danwei", "DwHS", "gonyin"})
    remote.execute(QStringLiteral("delete from ") + t);
  fixture::seedPurchasing(remote);
  LoginFixture::addUser(remote, user, password::hash(QStringLiteral("pw"), 1000), 1);
}

// A workstation whose host list names the test server, reached through a relay of its own, and the
// server's database made ready for `user`.
struct RelayedLogin {
  QStringList server = qEnvironmentVariable("LORVAN_TEST_PG").split(':');
  testing::DelayProxy proxy{server.value(1).toInt(), 0};
  ScopedEnv port{"PGPORT", QByteArray::number(proxy.port())};
  LoginFixture fx;
  RelayedLogin() {
    prepareRemote(server);
    fx.addHost(server.value(0), QStringLiteral("√"));
  }
  int onlineRows() {
    db::Connection remote;
    if (!remote.open({db::Engine::Postgres, server.value(0), QStringLiteral("lorvan"), server.value(1).toInt()})) return -1;
    return LoginFixture::count(remote, "Zxyh");
  }
};

QList<docs::DocumentLine> receiptLines(int count) {
  QList<docs::DocumentLine> out;
  for (int i = 0; i < count; ++i) out << fixture::receiptLine(QStringLiteral("G%1").arg(i % 3 + 1), QStringLiteral("货品"), 1 + i % 3, 2.5);
  return out;
}

}  // namespace

class LoginTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    testing::registerLoginForms();
    register_purchasing();   // the receipt form, for opening a document by number
  }

  void hostList_data() {
    QTest::addColumn<QStringList>("rows");    // "host|mark"; "@" stands for this computer's name
    QTest::addColumn<QString>("chosen");      // "@" this computer
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("local");
    QTest::newRow("no hosts") << QStringList{} << "@" << QStringList{} << true;
    QTest::newRow("none marked") << QStringList{"127.0.0.1|", "@|"} << "@" << QStringList{"127.0.0.1", "@"} << true;
    QTest::newRow("last mark wins") << QStringList{"@|√", "127.0.0.1| √ "} << "127.0.0.1"
                                    << QStringList{"@", "127.0.0.1"} << false;
    QTest::newRow("blanks trimmed") << QStringList{"  127.0.0.1  |√"} << "127.0.0.1" << QStringList{"127.0.0.1"}
                                    << false;
    QTest::newRow("this computer marked") << QStringList{"127.0.0.1|", " @ |√"} << "@"
                                          << QStringList{"127.0.0.1", "@"} << true;
    QTest::newRow("other letter case is another host") << QStringList{"@upper|√"} << "@upper"
                                                       << QStringList{"@upper"} << false;
  }
  void hostList() {
    QFETCH(QStringList, rows);
    QFETCH(QString, chosen);
    QFETCH(QStringList, listed);
    QFETCH(bool, local);
    ScopedEnv port("PGPORT", closedPort);
    LoginFixture fx;
    const QString computer = db::computerName();
    const QString upper = computer.toUpper() == computer ? computer.toLower() : computer.toUpper();
    auto name = [&](QString s) { return s.replace(QStringLiteral("@upper"), upper).replace('@', computer); };
    for (const QString& r : rows) fx.addHost(name(r.section('|', 0, 0)), r.section('|', 1));
    for (QString& l : listed) l = name(l);

    ALogin* f = fx.start();
    QVERIFY(f);
    auto* combo2 = testing::control<QComboBox>(f, QStringLiteral("Combo2"));
    QCOMPARE(combo2->currentText(), name(chosen));
    QCOMPARE(items(combo2), listed);
    const auto& s = app::session();
    QCOMPARE(s.workingTarget.location, db::workTarget().location);   // the working database never moves
    if (local) {
      QCOMPARE(s.businessTarget.location, db::localBusinessTarget().location);
      QCOMPARE(s.serverDrive, QStringLiteral("C:"));
      QVERIFY(fx.driver.messages.isEmpty());
    } else {
      QCOMPARE(s.businessTarget.engine, db::Engine::Postgres);
      QCOMPARE(s.businessTarget.location, name(chosen));
      QCOMPARE(s.serverDrive, QStringLiteral("\\\\") + name(chosen) + QStringLiteral("\\C"));
      QCOMPARE(fx.driver.texts().size(), 1);
      QVERIFY2(fx.driver.lastText().startsWith(QStringLiteral("访问") + name(chosen) + QStringLiteral("服务器失败！\n")), qPrintable(fx.driver.lastText()));
    }
  }

  void unreachableHostIsReportedAndTheFormStaysUsable() {
    ScopedEnv port("PGPORT", closedPort);
    LoginFixture fx;
    fx.addHost(QStringLiteral(" 127.0.0.1"), QStringLiteral("√"));
    fx.addHost(db::computerName());
    QElapsedTimer clock;
    clock.start();
    ALogin* f = fx.start();
    QVERIFY2(clock.elapsed() < 5000, "the failure is reported within seconds");
    // The host named, then the system's own reason.
    const QString failed = QStringLiteral("访问127.0.0.1服务器失败！\n");
    QCOMPARE(fx.driver.texts().size(), 1);
    QVERIFY2(fx.driver.lastText().startsWith(failed) && fx.driver.lastText().size() > failed.size(), qPrintable(fx.driver.lastText()));
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo1"))->count(), 0);

    // OK has no user list to check against: it tries the host again, tells that failure and counts
    // no failed login.
    fx.driver.clear();
    for (int i = 0; i < 3; ++i) testing::click(f, QStringLiteral("cmdO"));
    QCOMPARE(fx.driver.texts().size(), 3);
    for (const QString& text : fx.driver.texts()) QVERIFY(text.startsWith(failed));
    QCOMPARE(f->loginTries(), 0);
    QCOMPARE(fx.login(), f);

    // Choosing this computer lists its users and the login goes through.
    fx.driver.clear();
    testing::choose(f, QStringLiteral("Combo2"), db::computerName());
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo1"))->currentText(), admin);
    fx.logIn(admin, QString());
    QVERIFY(fx.driver.messages.isEmpty());
    QVERIFY(!fx.login());
    QVERIFY(Forms::find(QStringLiteral("DuvaDe")));
  }

  // A login or a logout whose log row cannot be written goes on, and says so with the reason.
  void aLogRowThatCannotBeWrittenIsReported() {
    LoginFixture fx;
    fx.start();
    db::Connection::failMatching(QRegularExpression(QStringLiteral("insert into Rzhi")));
    fx.logIn(admin, QString());
    QVERIFY(db::Connection::faultFired());
    QVERIFY(Forms::find(QStringLiteral("DuvaDe")));
    QCOMPARE(fx.driver.texts().size(), 1);
    QVERIFY2(fx.driver.lastText().startsWith(QStringLiteral("日志写入失败：模拟故障")), qPrintable(fx.driver.lastText()));
    fx.driver.clear();
    db::Connection::failMatching(QRegularExpression(QStringLiteral("insert into Rzhi")));
    Forms::unload(QStringLiteral("DuvaDe"));
    testing::settle();
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    QVERIFY2(fx.driver.lastText().startsWith(QStringLiteral("日志写入失败：模拟故障")), qPrintable(fx.driver.lastText()));
    QCOMPARE(LoginFixture::count(fx.business, QStringLiteral("Rzhi")), 0);
  }

  void emptyUserTableGetsTheAdministrator() {
    LoginFixture fx;
    Clock::setFixed(QDateTime(QDate(2003, 8, 1), QTime(9, 5, 7)));
    ALogin* f = fx.start();
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo1"))->currentText(), admin);
    QSqlQuery q = fx.business.select(QStringLiteral("select 用户名, 密码, ID from ksdl"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), admin);
    QCOMPARE(q.value(1).toString(), QString());
    QCOMPARE(q.value(2).toInt(), 1);
    QVERIFY(!q.next());

    testing::type(f, QStringLiteral("txt"), QString());
    testing::pressEnter(f, QStringLiteral("txt"));   // Enter in the password box is one press of OK
    testing::settle();
    QVERIFY(fx.driver.messages.isEmpty());
    QVERIFY(!fx.login());
    auto* main = Forms::find(QStringLiteral("DuvaDe"));
    QVERIFY(main);
    QCOMPARE(main->windowTitle(), QStringLiteral("岱屿　　       [操作员:高级管理员]   岚 峤 汽 车 配 件 有 限 公 司"));
    QCOMPARE(app::session().company, QStringLiteral("岚 峤 汽 车 配 件 有 限 公 司"));
    QCOMPARE(app::session().user, admin);
    Clock::setFixed(QDateTime());
  }

  void onlineRowAndMessageCentreHandOff() {
    LoginFixture fx;
    // Rows left by other workstations; the new login's ID is one the database never gave before.
    fx.business.execute(QStringLiteral("insert into Zxyh (用户名, ID) values (?, ?)"), {"甲　来自　A", 7});
    fx.business.execute(QStringLiteral("insert into Zxyh (用户名, ID) values (?, ?)"), {"乙　来自　B", 3});
    LoginFixture::addUser(fx.business, QStringLiteral("张三  "), password::hash(QStringLiteral("pw"), 1000), 2);
    LoginFixture::addUser(fx.business, admin, QString(""), 1);
    ALogin* f = fx.start();
    // Names are listed as stored, blanks and all, in ID order.
    QCOMPARE(items(testing::control<QComboBox>(f, QStringLiteral("Combo1"))), (QStringList{admin, "张三  "}));
    testing::choose(f, QStringLiteral("Combo1"), QStringLiteral("张三  "));
    QCOMPARE(f->focusWidget()->objectName(), QStringLiteral("txt"));
    fx.logIn(QStringLiteral("张三  "), QStringLiteral("pw"));
    QVERIFY(fx.driver.messages.isEmpty());

    const QString online = QStringLiteral("张三  　来自　") + db::computerName();
    QSqlQuery q = fx.business.select(QStringLiteral("select 用户名, ML, ID from Zxyh where ID = 8"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), online);
    QVERIFY(q.value(1).isNull());
    auto* centre = static_cast<Gsxxzx*>(Forms::find(QStringLiteral("Gsxxzx")));
    QVERIFY(centre);
    QCOMPARE(centre->own().id, 8);
    QCOMPARE(centre->own().text, online);
    QCOMPARE(Forms::find(QStringLiteral("DuvaDe"))->windowTitle(),
             QStringLiteral("岱屿　　       [操作员:张三  ]   岚 峤 汽 车 配 件 有 限 公 司"));
  }

  void onlineIdsNeverRepeat() {
    testing::TestDatabases dbs;
    db::Connection other;
    dbs.openAnother(other);
    QCOMPARE(login::addOnlineUser(dbs.business, QStringLiteral("a")), 1);
    QCOMPARE(login::addOnlineUser(other, QStringLiteral("b")), 2);
    dbs.business.execute(QStringLiteral("delete from Zxyh where ID = 1"));
    QCOMPARE(login::addOnlineUser(dbs.business, QStringLiteral("c")), 3);
    // The table itself refuses a second row with a taken ID.
    QVERIFY(!other.tryExecute(QStringLiteral("insert into Zxyh (用户名, ID) values (?, ?)"), {"d", 3}));
  }

  void wrongLoginsEndTheProgramAtTheThirdPress() {
    LoginFixture fx;
    LoginFixture::addUser(fx.business, QStringLiteral("张三"), password::hash(QStringLiteral("pw"), 1000), 1);
    ALogin* f = fx.start();
    const int ended = programEndCount();
    const QStringList attempts{"张三 |pw", "张三|PW", "张三|"};   // trailing blank, letter case, empty
    for (int i = 0; i < 2; ++i) {
      fx.logIn(attempts[i].section('|', 0, 0), attempts[i].section('|', 1));
      QCOMPARE(fx.driver.messages.size(), 1);
      QCOMPARE(fx.driver.messages[0].text, QStringLiteral("登录错误！"));
      QCOMPARE(fx.driver.messages[0].title, QStringLiteral("登录提示"));
      QCOMPARE(f->focusWidget()->objectName(), QStringLiteral("txt"));
      QCOMPARE(testing::control<QLineEdit>(f, QStringLiteral("txt"))->text(), attempts[i].section('|', 1));
      QCOMPARE(programEndCount(), ended);
      fx.driver.clear();
    }
    fx.logIn(QStringLiteral("张三"), QString());
    QCOMPARE(fx.driver.texts(), (QStringList{"登录错误！", "你不是合法用户！按确定退出！"}));
    QCOMPARE(fx.driver.messages[1].title, QStringLiteral("登录提示"));
    QVERIFY(!fx.login());
    QCOMPARE(programEndCount(), ended + 1);
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
  }

  // A digest from before the present work factor is written anew at the next successful login,
  // and only then; the old and the new digest each open with the right password only.
  void oldDigestIsRehashedAtLogin() {
    LoginFixture fx;
    const QString old = password::hash(QStringLiteral("pw"), 100000);
    LoginFixture::addUser(fx.business, admin, QString(""), 1);
    LoginFixture::addUser(fx.business, QStringLiteral("张三"), old, 2);
    auto stored = [&fx] {
      return fx.business.scalar(QStringLiteral("select 密码 from ksdl where ID = 2")).toString();
    };
    QVERIFY(password::matches(QStringLiteral("pw"), old) && !password::matches(QStringLiteral("pW"), old));
    fx.start();
    fx.logIn(QStringLiteral("张三"), QStringLiteral("pW"));
    QCOMPARE(fx.driver.texts(), QStringList{QStringLiteral("登录错误！")});
    QCOMPARE(stored(), old);
    fx.logIn(QStringLiteral("张三"), QStringLiteral("pw"));
    QVERIFY(Forms::find(QStringLiteral("DuvaDe")));
    const QString renewed = stored();
    QVERIFY(renewed.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
    QVERIFY(!password::needsRehash(renewed));
    QVERIFY(password::matches(QStringLiteral("pw"), renewed));
    for (const QString& wrong : {QStringLiteral("pW"), QStringLiteral("pw "), QString(), old})
      QVERIFY(!password::matches(wrong, renewed));
    // The administrator without a password has nothing to re-hash.
    QCOMPARE(fx.business.scalar(QStringLiteral("select 密码 from ksdl where ID = 1")).toString(), QString());
  }

  void cancelEndsTheProgram() {
    LoginFixture fx;
    ALogin* f = fx.start();
    const int ended = programEndCount();
    testing::click(f, QStringLiteral("cmdCa"));
    testing::settle();
    QVERIFY(!fx.login());
    QCOMPARE(programEndCount(), ended + 1);
  }

  void hostileInputIsOnlyAWrongLogin_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("quote in name") << "高级管理员' or '1'='1" << "";
    QTest::newRow("quote in password") << "张三" << "' or '1'='1";
    QTest::newRow("percent") << "%" << "%";
    QTest::newRow("statement break") << "张三'; delete from ksdl; --" << "x";
    QTest::newRow("newlines") << "张三\n" << "pw\r\n";
    QTest::newRow("very long") << QString(1000, QChar(u'张')) << QString(1000, 'p');
  }
  void hostileInputIsOnlyAWrongLogin() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    LoginFixture fx;
    LoginFixture::addUser(fx.business, admin, QString(""), 1);
    LoginFixture::addUser(fx.business, QStringLiteral("张三"), password::hash(QStringLiteral("pw"), 1000), 2);
    ALogin* f = fx.start();
    fx.logIn(user, password);
    QCOMPARE(fx.driver.texts(), QStringList{QStringLiteral("登录错误！")});
    QCOMPARE(fx.login(), f);
    QVERIFY(!Forms::find(QStringLiteral("DuvaDe")));
    QCOMPARE(LoginFixture::count(fx.business, "ksdl"), 2);
    QCOMPARE(LoginFixture::count(fx.business, "Zxyh"), 0);
    QCOMPARE(LoginFixture::count(fx.business, "Rzhi"), 0);
  }

  // A server name in the host list holding a character no box can show is refused in the login
  // window before any connection is tried: as the default host when the window opens and when
  // chosen from the list; OK tries it never and counts no failed login. (libpq would read
  // "127.0.0.1\0x" as 127.0.0.1, where this port listens.)
  void aHostNameWithAControlCharacterIsNeverConnected_data() {
    QTest::addColumn<QString>("host");
    const QString ip = QStringLiteral("127.0.0.1");
    QTest::newRow("NUL") << ip + QChar(u'\0') + QStringLiteral("x");
    QTest::newRow("tab") << ip + QStringLiteral("\tx");
    QTest::newRow("DEL") << ip + QChar(0x7f);
    QTest::newRow("C1 control") << ip + QChar(0x85) + QStringLiteral("x");
  }
  void aHostNameWithAControlCharacterIsNeverConnected() {
    QFETCH(QString, host);
    const Listener server;
    ScopedEnv port("PGPORT", server.port());
    LoginFixture fx;
    // The program stores no such text itself: the host list was written by something else. The
    // name goes in as SQL character codes, past the program's own check of bound text.
    QStringList codes;
    for (const QChar ch : host) codes << QStringLiteral("char(%1)").arg(ch.unicode());
    fx.work.execute(QStringLiteral("insert into LoginM (主机名, 说明, 默认主机) values (%1, '', '√')").arg(codes.join(QStringLiteral(" || "))));
    fx.addHost(db::computerName());
    ALogin* f = fx.start();
    auto* users = testing::control<QComboBox>(f, QStringLiteral("Combo1"));
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo2"))->itemText(0), host);
    QCOMPARE(fx.driver.texts(), QStringList{hostRefused});
    QCOMPARE(users->count(), 0);
    testing::click(f, QStringLiteral("cmdO"));
    QCOMPARE(fx.driver.texts(), (QStringList{hostRefused, hostRefused}));

    testing::choose(f, QStringLiteral("Combo2"), db::computerName());
    QCOMPARE(users->currentText(), admin);
    testing::choose(f, QStringLiteral("Combo2"), host);
    QCOMPARE(fx.driver.texts(), (QStringList{hostRefused, hostRefused, hostRefused}));
    QCOMPARE(users->count(), 0);
    fx.logIn(admin, QString());
    QCOMPARE(fx.driver.texts().size(), 4);
    QCOMPARE(fx.driver.lastText(), hostRefused);
    QCOMPARE(f->loginTries(), 0);
    QVERIFY(!Forms::find(QStringLiteral("DuvaDe")));
    QVERIFY(!server.reached());

    testing::choose(f, QStringLiteral("Combo2"), db::computerName());
    fx.logIn(admin, QString());
    QVERIFY(Forms::find(QStringLiteral("DuvaDe")));
    QCOMPARE(fx.driver.texts().size(), 4);
  }

  void unusableWorkingDatabaseEndsTheProgramCleanly() {
    testing::TestDatabases dbs;
    testing::ScriptedDriver driver;
    // A folder where the working database file should be: it cannot be opened or created.
    QVERIFY(QDir().mkpath(db::workTarget().location));
    const int ended = programEndCount();
    Forms::show(QStringLiteral("ALogin"));
    testing::settle();
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY(driver.messages[0].text.startsWith(QStringLiteral("无法打开本机的工作数据库：")));
    QVERIFY(!Forms::find(QStringLiteral("ALogin")));
    QCOMPARE(programEndCount(), ended + 1);
  }

  void remoteHostIsUsedForTheWholeLogin() {
    if (!testing::onPostgres()) QSKIP("needs the PostgreSQL test server");
    const QStringList server = qEnvironmentVariable("LORVAN_TEST_PG").split(':');
    ScopedEnv port("PGPORT", server.value(1).toUtf8());
    LoginFixture fx;
    db::Connection remote;
    QVERIFY(remote.open({db::Engine::Postgres, server.value(0), QStringLiteral("lorvan"), -1}));
    QCOMPARE(db::createDatabase(remote, db::Store::Business), QString());
    for (const char* t : {"ksdl", "Zxyh", "Rzhi"}) remote.execute(QStringLiteral("delete from ") + t);
    LoginFixture::addUser(remote, QStringLiteral("远程用户"), password::hash(QStringLiteral("pw"), 1000), 1);
    fx.addHost(server.value(0), QStringLiteral("√"));

    ALogin* f = fx.start();
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo1"))->currentText(), QStringLiteral("远程用户"));
    fx.logIn(QStringLiteral("远程用户"), QStringLiteral("pw"));
    QVERIFY(fx.driver.messages.isEmpty());
    QCOMPARE(remote.scalar(QStringLiteral("select 用户名 from Zxyh")).toString(),
             QStringLiteral("远程用户　来自　") + db::computerName());
    QVERIFY(app::session().hasBusiness() && app::mainConnection().isPostgres());
    Forms::loaded<DuvaDe>()->Teichu_Click();
    testing::settle();
    QCOMPARE(LoginFixture::count(remote, "Zxyh"), 0);
    QCOMPARE(LoginFixture::log(remote).size(), 2);
    QCOMPARE(LoginFixture::count(fx.business, "Rzhi"), 0);   // nothing went to this computer's database
  }

  // One failure, one message: the users' table unreadable while the login lists its users is told
  // once; OK then tries again, and the login goes through as typed.
  void aFailedUserListIsToldOnce() {
    LoginFixture fx;
    LoginFixture::addUser(fx.business, QStringLiteral("张三"), QString(""), 2);
    db::Connection::failMatching(QRegularExpression(QStringLiteral("from ksdl order by")));
    ALogin* f = fx.start();
    QVERIFY(db::Connection::faultFired());
    db::Connection::disarmFaults();
    // This computer's database is no server: the message says which database, and why.
    QCOMPARE(fx.driver.texts().size(), 1);
    const QString failed = fx.driver.lastText();
    QVERIFY2(failed.startsWith(QStringLiteral("无法打开本机的数据库：模拟故障")), qPrintable(failed));
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo1"))->count(), 0);
    fx.logIn(QStringLiteral("张三"), QString());
    QCOMPARE(fx.driver.texts(), QStringList{failed});
    QVERIFY(!fx.login());
    QCOMPARE(app::session().user, QStringLiteral("张三"));
  }

  // A workstation across an office network from its PostgreSQL server (the same database as the
  // remote login above, so it runs in this class): the login window, the login, the message
  // centre's poll, saves, opening a document by number, the previous document and the logout each
  // cost a few round trips, whatever their size. The server is reached through a relay that holds
  // each chunk 10 ms each way; the counts are the program's own and asserted, the times printed.
  void everyActionCostsFewRoundTrips() {
    if (!testing::onPostgres()) QSKIP("needs the PostgreSQL test server");
    const QStringList server = qEnvironmentVariable("LORVAN_TEST_PG").split(':');
    testing::DelayProxy proxy(server.value(1).toInt(), 10);
    QVERIFY(proxy.port() > 0);
    ScopedEnv port("PGPORT", QByteArray::number(proxy.port()));
    Clock::setFixed(QDateTime(day, QTime(10, 0)));
    LoginFixture fx;
    prepareRemote(server);
    fx.addHost(server.value(0), QStringLiteral("√"));
    Meter meter(proxy);
    QList<std::pair<const char*, Cost>> table;

    ALogin* f = nullptr;
    table.append({"login window", meter.measure([&] { f = fx.start(); })});
    QVERIFY(f);
    QCOMPARE(testing::control<QComboBox>(f, QStringLiteral("Combo1"))->currentText(), user);
    table.append({"login", meter.measure([&] {
                    fx.logIn(user, QStringLiteral("pw"));
                    QTRY_VERIFY(!static_cast<Gsxxzx*>(Forms::find(QStringLiteral("Gsxxzx")))->polling());
                  })});
    QVERIFY(fx.driver.messages.isEmpty());
    auto* centre = static_cast<Gsxxzx*>(Forms::find(QStringLiteral("Gsxxzx")));
    QVERIFY(centre && centre->own().id > 0);
    centre->timer()->stop();   // ticks are driven here

    // A tick sends its one read and returns; the answer is shown from the event loop. The window's
    // thread is watched meanwhile: no gap between its events longer than a few milliseconds.
    qint64 longestGap = 0;
    table.append({"message-centre tick", meter.measure([&] {
                    QElapsedTimer gap;
                    QTimer watch;
                    watch.setTimerType(Qt::PreciseTimer);
                    QObject::connect(&watch, &QTimer::timeout, [&] {
                      longestGap = std::max(longestGap, gap.restart());
                    });
                    gap.start();
                    watch.start(1);
                    for (int i = 0; i < 3; ++i) {
                      QElapsedTimer sent;
                      sent.start();
                      centre->Timer1_Timer();
                      longestGap = std::max(longestGap, sent.elapsed());
                      QTRY_VERIFY(!centre->polling());
                    }
                    watch.stop();
                  })});
    table.last().second.trips /= 3;
    table.last().second.turns /= 3;
    table.last().second.seconds /= 3;

    db::Connection& c = app::mainConnection();
    const auto yes = [](const QString&) { return true; };
    QString numbers[2] = {QStringLiteral("SH-2024/05/07-0001"), QStringLiteral("SH-2024/05/07-0002")};
    table.append({"first receipt save (200 lines)", meter.measure([&] {
                    QCOMPARE(purchasing::saveReceipt(c, {day, QStringLiteral("华丰五金"), QStringLiteral("原料仓"), {}, QStringLiteral("个"), user, {}},
                                                     numbers[0], receiptLines(200), yes).status,
                             docs::SaveOutcome::Saved);
                  })});
    table.append({"later receipt save (200 lines)", meter.measure([&] {
                    QCOMPARE(purchasing::saveReceipt(c, {day, QStringLiteral("华丰五金"), QStringLiteral("原料仓"), {}, QStringLiteral("个"), user, {}},
                                                     numbers[1], receiptLines(200), yes).status,
                             docs::SaveOutcome::Saved);
                  })});
    QWidget* form = nullptr;
    table.append({"open a receipt by number", meter.measure([&] { form = OpenDocument(QStringLiteral("SH"), day, numbers[1]); })});
    QVERIFY(form);
    auto* document = dynamic_cast<DocumentFormInterface*>(form);
    QVERIFY(document);
    table.append({"previous receipt", meter.measure([&] { document->QianDan(); })});
    QVERIFY(fx.driver.messages.isEmpty());

    table.append({"logout", meter.measure([&] {
                    Forms::loaded<DuvaDe>()->Teichu_Click();
                    testing::settle();
                  })});
    QVERIFY(!Forms::find(QStringLiteral("DuvaDe")));

    qInfo("%-32s %6s %6s %9s", "action (20 ms round trip)", "trips", "turns", "seconds");
    for (const auto& [name, cost] : table) qInfo("%-32s %6lld %6lld %9.3f", name, cost.trips, cost.turns, cost.seconds);
    qInfo("longest stall of the window's thread during the ticks: %lld ms", longestGap);

    const QHash<QString, qint64> most{{"login window", 10}, {"login", 16}, {"message-centre tick", 1},
                                      {"first receipt save (200 lines)", 13}, {"later receipt save (200 lines)", 13},
                                      {"open a receipt by number", 8}, {"previous receipt", 4}, {"logout", 3}};
    for (const auto& [name, cost] : table)
      QVERIFY2(cost.trips <= most.value(QString::fromLatin1(name)), qPrintable(QStringLiteral("%1: %2").arg(name).arg(cost.trips)));
    Clock::setFixed({});
  }

  // The socket cut as the login writes its online row: the login fails whole, naming the server,
  // leaves no row, and the next OK opens the connection again and logs in.
  void aLoginCutMidwayIsToldAndTheNextGoesThrough() {
    if (!testing::onPostgres()) QSKIP("needs the PostgreSQL test server");
    RelayedLogin at;
    QVERIFY(at.proxy.port() > 0);
    QVERIFY(at.fx.start());
    at.proxy.cutWhenSent("insert into Zxyh", testing::DelayProxy::Cut::Before);
    at.fx.logIn(user, QStringLiteral("pw"));
    QVERIFY(at.proxy.cutDone());
    QVERIFY(!Forms::find(QStringLiteral("DuvaDe")));
    QVERIFY2(at.fx.driver.lastText().startsWith(QStringLiteral("登录失败：与服务器 127.0.0.1 的连接已断开")),
             qPrintable(at.fx.driver.lastText()));
    QCOMPARE(at.onlineRows(), 0);

    at.fx.driver.clear();
    at.fx.logIn(user, QStringLiteral("pw"));
    QVERIFY2(Forms::find(QStringLiteral("DuvaDe")), qPrintable(at.fx.driver.texts().join('\n')));
    QVERIFY(at.fx.driver.messages.isEmpty());
    QCOMPARE(at.onlineRows(), 1);
    Forms::loaded<DuvaDe>()->Teichu_Click();
    testing::settle();
    QCOMPARE(at.onlineRows(), 0);
  }

  // The server falls silent with a poll on its way: logout still ends within the limit on silence,
  // and says what it could not write.
  void logoutEndsWithinTheLimitOnASilentServer() {
    if (!testing::onPostgres()) QSKIP("needs the PostgreSQL test server");
    RelayedLogin at;
    QVERIFY(at.proxy.port() > 0);
    LoginFixture& fx = at.fx;
    testing::DelayProxy& proxy = at.proxy;
    QVERIFY(fx.start());
    fx.logIn(user, QStringLiteral("pw"));
    auto* centre = static_cast<Gsxxzx*>(Forms::find(QStringLiteral("Gsxxzx")));
    QVERIFY(centre);
    QTRY_VERIFY(!centre->polling());
    db::pg::setSilenceLimit(std::chrono::milliseconds(1500));
    centre->Timer1_Timer();
    QVERIFY(centre->polling());
    proxy.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    Forms::loaded<DuvaDe>()->Teichu_Click();
    testing::settle();
    const qint64 took = clock.elapsed();
    proxy.setSilent(false);
    db::pg::setSilenceLimit(std::chrono::milliseconds(0));
    QVERIFY2(took < 1500 + 2000, qPrintable(QString::number(took)));   // the limit, and what a busy machine adds
    QVERIFY(!Forms::find(QStringLiteral("DuvaDe")));
    // What could not be written is said once, naming the server.
    QCOMPARE(fx.driver.texts().size(), 1);
    QVERIFY2(fx.driver.lastText().startsWith(QStringLiteral("日志写入失败：服务器 127.0.0.1 没有响应")), qPrintable(fx.driver.lastText()));
  }
};

QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
