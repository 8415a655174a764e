#pragma once
// A fresh workstation for driving the login and the main window: an empty data folder with this
// computer's business database and working database, scripted message boxes, and helpers to
// seed hosts and users and to read what the program wrote.
#include <QCoreApplication>
#include <QtTest>

#include "db/Databases.h"
#include "platform/Connection.h"
#include "shell/ALogin.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/Forms.h"
#include "support/ScriptedDriver.h"
#include "support/TestDatabases.h"
#include "support/Widgets.h"

void register_shell();
void register_admin();

namespace testing {

// The forms a login can reach: the login, the frame and its panels, and the message centre.
inline void registerLoginForms() {
  QCoreApplication::setApplicationName(QStringLiteral("lorvan"));
  register_shell();
  register_admin();
}

inline void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

struct LoginFixture {
  TestDatabases dbs;   // points the data folder at a temporary one
  ScriptedDriver driver;
  db::Connection business;   // this computer's business database, as the login opens it
  db::Connection work;       // the working database with the host list

  LoginFixture() {
    if (!db::openAndPrepare(business, db::localBusinessTarget(), db::Store::Business).isEmpty() ||
        !db::openAndPrepare(work, db::workTarget(), db::Store::Work).isEmpty())
      qFatal("cannot prepare the workstation's databases");
  }
  ~LoginFixture() {
    Forms::unloadAll();
    settle();
    business.close();
    work.close();
  }

  void addHost(const QString& host, const QString& mark = QString()) {
    work.execute(QStringLiteral("insert into LoginM (主机名, 说明, 默认主机) values (?, ?, ?)"), {host, QString(""), mark});
  }
  static void addUser(db::Connection& c, const QString& name, const QString& stored, int id) {
    c.execute(QStringLiteral("insert into ksdl (用户名, 密码, ID) values (?, ?, ?)"), {name, stored, id});
  }
  static int count(db::Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("select count(*) from ") + table).toInt();
  }
  // The log's entries as "operator|object|action|docNo|time", oldest first.
  static QStringList log(db::Connection& c) {
    QStringList out;
    QSqlQuery q = c.select(QStringLiteral("select 操作人, 对象, 属性, 单据, 时间 from Rzhi order by ID"));
    while (q.next())
      out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString()}
                 .join('|');
    return out;
  }

  ALogin* start() { return qobject_cast<ALogin*>(Forms::show(QStringLiteral("ALogin"))); }
  ALogin* login() const { return qobject_cast<ALogin*>(Forms::find(QStringLiteral("ALogin"))); }
  // Types the user and password into the login form and presses OK.
  void logIn(const QString& user, const QString& password) {
    ALogin* f = login();
    type(f, QStringLiteral("Combo1"), user);
    type(f, QStringLiteral("txt"), password);
    click(f, QStringLiteral("cmdO"));
    settle();
  }
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
    old_ = qgetenv(name);
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

}  // namespace testing
