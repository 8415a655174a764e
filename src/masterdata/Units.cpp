/*
 * Adds and deletes unit names in danwei, each with a single statement on the caller's connection.
 * Bad input and database errors come back as an Outcome holding text and title for the caller to
 * show; a DbError does not escape.
 */
#include "masterdata/Units.h"

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace units {

using stockmaster::Outcome;

Outcome add(db::Connection& c, const QString& entered) {
  const QString name = entered.trimmed();
  const QString title = QStringLiteral("添加单位");
  if (name.isEmpty()) return Outcome::refused(QStringLiteral("单位不能为空！"), title);
  if (name.size() > MaxNameLength) return Outcome::refused(QStringLiteral("添加失败！"), title);
  try {
    db::insertRow(c, QStringLiteral("danwei"), {{QStringLiteral("计量单位"), name}});
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(QStringLiteral("添加失败！") + e.text, title);
  }
}

Outcome remove(db::Connection& c, qlonglong id) {
  const Outcome failed = Outcome::refused(QStringLiteral("删除失败您可能没有选择记录！"), QStringLiteral("删除"));
  try {
    // An ID without a row deletes 0 rows and is refused, so success means exactly one row went.
    if (c.execute(QStringLiteral("delete from danwei where ID = ?"), {id}) != 1) return failed;
    return Outcome::ok();
  } catch (const db::DbError& e) {
    return Outcome::failure(failed.text + e.text, failed.title);
  }
}

}  // namespace units
