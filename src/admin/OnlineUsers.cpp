/*
 * Runs one SQL statement per call against Zxyh and keeps no state between calls. A message passes
 * from deliver() to a poll through mailbox() and is cleared by takeMessage(); leave() reads the
 * mailbox a last time while removing the row.
 */
#include "admin/OnlineUsers.h"

#include <QSqlQuery>

#include "platform/Connection.h"

namespace online {

QList<OnlineUser> list(db::Connection& c) {
  QList<OnlineUser> users;
  QSqlQuery q = c.select(QStringLiteral("select ID, 用户名 from Zxyh order by ID"));
  while (q.next()) users << OnlineUser{q.value(0).toInt(), q.value(1).toString()};
  return users;
}

int logOff(db::Connection& c, int id) { return c.execute(QStringLiteral("delete from Zxyh where ID = ?"), {id}); }

std::optional<QString> mailbox(db::Connection& c, int id) {
  QSqlQuery q = c.select(QStringLiteral("select ML from Zxyh where ID = ?"), {id});
  if (!q.next()) return std::nullopt;
  // NULL becomes an empty string, so nullopt alone means that the row is gone.
  return q.value(0).isNull() ? QString("") : q.value(0).toString();
}

std::optional<QString> leave(db::Connection& c, int id) {
  // Read and removed in one statement: logout waits on one round trip for both.
  QSqlQuery q = c.select(QStringLiteral("delete from Zxyh where ID = ? returning ML"), {id});
  if (!q.next()) return std::nullopt;
  return q.value(0).isNull() ? QString("") : q.value(0).toString();
}

// False covers both a mailbox still holding text and a row that no longer exists, as either way
// zero rows change.
bool deliver(db::Connection& c, int id, const QString& message) {
  return c.execute(QStringLiteral("update Zxyh set ML = ? where ID = ? and (ML is null or rtrim(ML) = '')"),
                   {message, id}) == 1;
}

void takeMessage(db::Connection& c, int id, const QString& message) {
  c.execute(QStringLiteral("update Zxyh set ML = '' where ID = ? and ML = ?"), {id, message});
}

}  // namespace online
