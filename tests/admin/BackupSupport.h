#pragma once
// What the backup tests share: the program's own connections closed before a restore, as the main
// window closes them, and a child process of the test program itself for the kill tests.
#include <QCoreApplication>
#include <QProcess>

#include "core/Session.h"
#include "platform/Connection.h"

namespace backup_support {

// The main window closes its lists and both connections before a restore; a restore refuses
// while any connection holds the database.
inline void closeAsTheProgramDoes(db::Connection& business, db::Connection& work) {
  auto& s = app::session();
  s.SalesmanRs.close();
  s.WarehouseRs.close();
  s.UnitRs.close();
  business.close();
  work.close();
}

// Starts this test program again with `variable` set to `value`: the child does one job until killed.
inline void startChild(QProcess& child, const char* variable, const QString& value) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(variable), value);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
}

}  // namespace backup_support
