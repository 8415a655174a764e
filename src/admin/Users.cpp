/*
 * Reads and changes the users in ksdl and keeps their rights rows in ksjc, which are found by
 * name, in step with them. Add, rename and remove lock the whole user table before they check
 * anything, because their checks look at names or at the largest ID; the two password changes
 * touch one row by ID and do without that lock. A refusal returns before any row has changed and
 * before the commit. Database errors of a change come back as its outcome, while list lets them
 * through to its caller.
 */
#include "admin/Users.h"

#include <QSqlQuery>

#include "core/Password.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace users {

namespace {

const QString titleAdd = QStringLiteral("新增操作员");
const QString titleRename = QStringLiteral("更改用户名");
const QString titleDelete = QStringLiteral("删除提示");
const QString titleClear = QStringLiteral("撤消口令");
// The prefix also keeps the message non-empty when the database gives no text, and Outcome::ok()
// looks at nothing but the message.
const QString saveFailed = QStringLiteral("保存失败：");
const QString deleteFailed = QStringLiteral("删除失败：");
const QString gone = QStringLiteral("该用户已不存在！");

Outcome refused(const QString& message, const QString& title) { return {message, title, 0}; }

// The stored form of a typed password: "" (never NULL, which would open nothing) for none.
QString stored(const QString& plain) { return plain.isEmpty() ? QString("") : password::hash(plain); }

// Inside the writing transaction: no other workstation adds or renames until it ends.
void lockUsers(db::Connection& c) { db::dialect::lockTable(c, QStringLiteral("ksdl")); }

// Why a name cannot be stored for the user `exceptId` (0 for a new user); empty when it can.
QString nameProblem(db::Connection& c, const QString& name, int exceptId) {
  // Trimming serves this test only: a name is stored as typed, outer blanks included.
  if (name.trimmed().isEmpty()) return QStringLiteral("用户名不能为空！");
  // Leaving out the user's own row lets user 5 keep his name or change just its trailing blanks.
  // The answer holds only while lockUsers is in force.
  const int taken = c.scalar(QStringLiteral("select count(*) from ksdl where %1 and ID <> ?")
                                 .arg(db::dialect::rtrimEquals(QStringLiteral("用户名"))),
                             {name, exceptId})
                        .toInt();
  return taken > 0 ? QStringLiteral("该用户名已存在！") : QString();
}

// The stored name of a user, or a null string when there is no such user.
QString nameOf(db::Connection& c, int id) {
  // Callers test isNull() and not isEmpty(), so that only a missing user counts as gone.
  const QVariant v = c.scalar(QStringLiteral("select 用户名 from ksdl where ID = ?"), {id});
  return v.isValid() ? v.toString() : QString();
}

}  // namespace

QList<User> list(db::Connection& business) {
  QList<User> out;
  QSqlQuery q = business.select(QStringLiteral("select ID, 用户名 from ksdl order by ID"));
  while (q.next()) out << User{q.value(0).toInt(), q.value(1).toString()};
  return out;
}

Outcome add(db::Connection& c, const QString& name, const QString& plainPassword) {
  try {
    db::Transaction t(c);
    // Must come before the name check and the ID: otherwise two workstations could both find a
    // name free, or both draw the same ID. With IDs 1, 2 and 5 stored the new user gets 6; an
    // empty table gives 1.
    lockUsers(c);
    if (const QString problem = nameProblem(c, name, 0); !problem.isEmpty()) return refused(problem, titleAdd);
    // A freed largest ID is handed out again.
    const int id = c.scalar(QStringLiteral("select coalesce(max(ID), 0) + 1 from ksdl")).toInt();
    db::insertRow(c, QStringLiteral("ksdl"),
                  {{QStringLiteral("用户名"), name}, {QStringLiteral("密码"), stored(plainPassword)}, {QStringLiteral("ID"), id}});
    t.commit();
    return {QString(), titleAdd, id};
  } catch (const db::DbError& e) {
    return refused(saveFailed + e.text, titleAdd);
  }
}

Outcome rename(db::Connection& c, int id, const QString& newName) {
  try {
    db::Transaction t(c);
    lockUsers(c);
    // Read before the update, because the rights rows still carry the old name and are found by
    // it.
    const QString old = nameOf(c, id);
    if (old.isNull()) return refused(gone, titleRename);
    if (const QString problem = nameProblem(c, newName, id); !problem.isEmpty()) return refused(problem, titleRename);
    db::updateRow(c, QStringLiteral("ksdl"), id, {{QStringLiteral("用户名"), newName}});
    // Rows left under the old name would no longer be the user's, and a user without rows has
    // every module. The new name is bound first, the old one second.
    c.execute(QStringLiteral("update ksjc set yonhu = ? where %1").arg(db::dialect::rtrimEquals(QStringLiteral("yonhu"))),
              {newName, old});
    t.commit();
    return {QString(), titleRename, id};
  } catch (const db::DbError& e) {
    return refused(saveFailed + e.text, titleRename);
  }
}

Outcome remove(db::Connection& c, int id) {
  if (id == administratorId) return refused(QStringLiteral("你不能删除管理员！"), titleDelete);
  try {
    db::Transaction t(c);
    lockUsers(c);
    const QString name = nameOf(c, id);
    if (name.isNull()) return refused(gone, titleDelete);
    // The user goes first, so that the "not exists" below no longer sees him; the other way round
    // his own row would keep his rights rows alive.
    c.execute(QStringLiteral("delete from ksdl where ID = ?"), {id});
    // Rights rows that another user of the same name (an older database may hold two) still reads
    // stay: without them he would have every module.
    c.execute(QStringLiteral("delete from ksjc where %1 and not exists (select 1 from ksdl where %2)")
                  .arg(db::dialect::rtrimEquals(QStringLiteral("yonhu")), db::dialect::rtrimEquals(QStringLiteral("用户名"))),
              {name, name});
    t.commit();
    return {QString(), titleDelete, id};
  } catch (const db::DbError& e) {
    return refused(deleteFailed + e.text, titleDelete);
  }
}

Outcome clearPassword(db::Connection& c, int id) {
  try {
    db::Transaction t(c);
    // No look-up is needed first: an update that meets no row means the user is gone.
    if (db::updateRow(c, QStringLiteral("ksdl"), id, {{QStringLiteral("密码"), QString("")}}) == 0)
      return refused(gone, titleClear);
    t.commit();
    return {QString(), titleClear, id};
  } catch (const db::DbError& e) {
    return refused(saveFailed + e.text, titleClear);
  }
}

ChangeOutcome changePassword(db::Connection& c, int id, const QString& oldPassword, const QString& newPassword,
                             const QString& repeated) {
  try {
    db::Transaction t(c);
    // The dialect's row lock ties the check to the write, so the password compared is still the
    // stored one when it is replaced.
    QSqlQuery q = c.select(QStringLiteral("select 密码 from ksdl where ID = ?") + db::dialect::forUpdate(c), {id});
    if (!q.next()) return {Change::NoSuchUser, {}};
    const QVariant current = q.value(0);
    // The value was taken out beforehand, since finish() ends the result it came from.
    q.finish();
    // A wrong old password and two differing new ones give the same answer. Two empty new ones
    // agree, and leave the user without a password.
    if (!password::matches(oldPassword, current) || newPassword != repeated) return {Change::Refused, {}};
    db::updateRow(c, QStringLiteral("ksdl"), id, {{QStringLiteral("密码"), stored(newPassword)}});
    t.commit();
    return {Change::Changed, {}};
  } catch (const db::DbError& e) {
    return {Change::Failed, e.text};
  }
}

}  // namespace users
