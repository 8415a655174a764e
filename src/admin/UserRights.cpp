/*
 * Reads and replaces the module rights of one user in ksjc, where Bh is the module number and a
 * zhi of 1 means allowed. A user without rows there counts as allowed everything, so save() writes
 * a row for every module, denied ones included.
 */
#include "admin/UserRights.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "shell/ModuleRights.h"

namespace userrights {

namespace {
// The rows are keyed by the user's name as it is stored now.
QVariant nameOf(db::Connection& c, int userId) {
  return c.scalar(QStringLiteral("select 用户名 from ksdl where ID = ?"), {userId});
}
}  // namespace

QList<bool> read(db::Connection& c, int userId) {
  QList<bool> allowed(rights::kModuleCount, true);
  const QVariant name = nameOf(c, userId);
  if (!name.isValid()) return allowed;
  QSqlQuery q = c.select(QStringLiteral("select Bh, zhi from ksjc where %1 order by ID")
                             .arg(db::dialect::rtrimEquals(QStringLiteral("yonhu"))),
                         {name.toString()});
  bool any = false;
  while (q.next()) {
    // The first row switches the default from all allowed to all denied: with module 3 stored as 1
    // and module 5 as 0, only module 3 is true.
    if (!any) allowed.fill(false);
    any = true;
    bool ok = false;
    const int module = q.value(0).toInt(&ok);
    // A module number that is not numeric or out of range is skipped, which keeps the index inside
    // the list.
    if (ok && module >= 0 && module < rights::kModuleCount)
      allowed[module] = !q.value(1).isNull() && q.value(1).toInt() == 1;
  }
  return allowed;
}

QString save(db::Connection& c, int userId, const QList<bool>& allowed) {
  try {
    db::Transaction t(c);
    // Two saves at once must not hand out the same IDs.
    db::dialect::lockTable(c, QStringLiteral("ksjc"));
    const QVariant name = nameOf(c, userId);
    if (!name.isValid()) return QStringLiteral("保存失败：该用户已不存在！");
    // Delete and insert share the transaction: a delete left standing alone would read as
    // everything allowed.
    c.execute(QStringLiteral("delete from ksjc where %1").arg(db::dialect::rtrimEquals(QStringLiteral("yonhu"))), {name});
    // Read under the lock. With a largest ID of 120, module 0 gets 121 and module 7 gets 128.
    const int last = c.scalar(QStringLiteral("select coalesce(max(ID), 0) from ksjc")).toInt();
    // All rows in one statement: one round trip whatever the module count.
    db::RowSet rows;
    for (int m = 0; m < rights::kModuleCount; ++m)
      rows.add({{QStringLiteral("ID"), last + 1 + m},
                {QStringLiteral("yonhu"), name},
                {QStringLiteral("Bh"), m},
                {QStringLiteral("zhi"), (m < allowed.size() && allowed[m]) ? 1 : 0}});
    db::insertRows(c, QStringLiteral("ksjc"), rows);
    t.commit();
    return {};
  } catch (const db::DbError& e) {
    return QStringLiteral("保存失败：") + e.text;
  }
}

}  // namespace userrights
