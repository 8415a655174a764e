/*
 * Keeps one session object for the whole process, with pointers to connections that it borrows and
 * never owns. Attaching stores their addresses, the accessors turn a null pointer into a
 * db::DbError, and detaching clears them, so callers must detach before the connections die.
 */
#include "core/Session.h"

#include "platform/Dialect.h"

namespace app {

Session& session() {
  static Session s;
  return s;
}

namespace {
db::Connection& connected(db::Connection* c) {
  if (!c) throw db::DbError(QStringLiteral("数据库未连接"));
  return *c;
}
}  // namespace

db::Connection& Session::business() const { return connected(business_); }
db::Connection& Session::working() const { return connected(working_); }

void Session::attach(db::Connection& business, db::Connection& working) {
  business_ = &business;
  working_ = &working;
  // Report builds then read the business file in their own statements; without it they stream.
  db::dialect::attachBusiness(working, business);
}

void Session::attach(db::Connection& business) { business_ = &business; }

// Each pointer is cleared only if it still refers to the connection given, so a late detach leaves
// a newer one alone.
void Session::detach(const db::Connection& business, db::Connection& working) {
  detach(business);
  if (working_ == &working) {
    working_ = nullptr;
    working.detach(db::dialect::businessSchema());
  }
}

void Session::detach(const db::Connection& business) {
  if (business_ == &business) business_ = nullptr;
}

QString companyName() { return QStringLiteral("岚 峤 汽 车 配 件 有 限 公 司"); }

}  // namespace app
