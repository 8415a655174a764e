#include "core/AppState.h"

#include <QCoreApplication>
#include <QThread>

namespace app {

State& state() {
  static State s;
  return s;
}

State& formState() {
  Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
             "app::formState", "form procedures run on the GUI thread; services return their verdicts");
  return state();
}

namespace {
db::Connection& connected(db::Connection* c) {
  if (!c) throw db::DbError(QStringLiteral("数据库未连接"));
  return *c;
}
}  // namespace

db::Connection& mainConnection() { return connected(state().MainConn); }
db::Connection& tempConnection() { return connected(state().TempConn); }

QString companyName() { return QStringLiteral("岚 峤 汽 车 配 件 有 限 公 司"); }

}  // namespace app
