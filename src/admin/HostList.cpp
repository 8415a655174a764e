/*
 * Writes and deletes rows of the login host table, each change in its own transaction, and turns a
 * database error into the text to show.
 */
#include "admin/HostList.h"

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace hosts {

QString save(db::Connection& c, qlonglong id, const Host& host) {
  const QString name = host.name.trimmed(), note = host.note.trimmed();
  // Measured after trimming, so outer blanks don't count: a name of 64 characters passes, 65 is
  // refused before the database is touched.
  if (name.size() > maxHostLength || note.size() > maxNoteLength) return QStringLiteral("添加失败！");
  const QString mark = host.isDefault ? defaultMark : QString("");
  const db::Row row{{QStringLiteral("主机名"), name}, {QStringLiteral("说明"), note}, {QStringLiteral("默认主机"), mark}};
  try {
    db::Transaction t(c);
    // Shares the transaction with the write below, and the failing paths return before the commit.
    if (host.isDefault) c.execute(QStringLiteral("update LoginM set 默认主机 = ?"), {QString("")});
    if (id == 0) {
      db::insertRow(c, QStringLiteral("LoginM"), row);
    } else if (db::updateRow(c, QStringLiteral("LoginM"), id, row) == 0) {
      return QStringLiteral("添加失败！");   // the row is gone
    }
    t.commit();
    return {};
  } catch (const db::DbError&) {
    return QStringLiteral("添加失败！");
  }
}

QString remove(db::Connection& c, qlonglong id) {
  try {
    db::Transaction t(c);
    // The number of deleted rows is not looked at, so an ID that no longer exists also returns the
    // empty string.
    c.execute(QStringLiteral("delete from LoginM where ID = ?"), {id});
    t.commit();
    return {};
  } catch (const db::DbError& e) {
    return QStringLiteral("删除失败：") + e.text;
  }
}

}  // namespace hosts
