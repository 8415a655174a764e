/*
 * Keeps the one shared State and gives access to its connections and names.
 */
#include "core/AppState.h"


namespace app {

State& state() {
  static State s;
  return s;
}

namespace {
// Turns an unset pointer into a DbError, so callers handle it like other database failures.
db::Connection& connected(db::Connection* c) {
  if (!c) throw db::DbError(QStringLiteral("数据库未连接"));
  return *c;
}
}  // namespace

db::Connection& mainConnection() { return connected(state().MainConn); }
db::Connection& tempConnection() { return connected(state().TempConn); }

QString operatorName() { return state().CurrentUser[1]; }

QString companyName() { return QStringLiteral("岚 峤 汽 车 配 件 有 限 公 司"); }

}  // namespace app
