/*
 * Keeps the staff rows and builds the SQL that lists and searches them. add and update follow one
 * path: open a transaction, lock, look for the code in another row, write, commit. Both, like
 * remove, catch database errors and return their text, so a caller tests the result instead of
 * catching. The two query functions run nothing: they return SQL with its bind values in the order
 * of the question marks.
 */
#include "masterdata/Employees.h"

#include <QStringList>

#include "db/RowWrite.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace employees {

namespace {
const QStringList& operators() {
  static const QStringList ops{QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="),
                               QStringLiteral("<=")};
  return ops;
}

// Must run inside the transaction and before codeTaken: PostgreSQL holds the lock until the
// transaction ends, while plain reads go on.
void lockForCodes(db::Connection& c) {
  // Two workstations adding the same code at once: the second waits and then sees the first.
  if (c.isPostgres()) c.execute(QStringLiteral("lock table ygzl in share row exclusive mode"));
}
}  // namespace

bool codeTaken(db::Connection& c, const QString& code, qlonglong exceptId) {
  return c.scalar(QStringLiteral("select count(*) from ygzl where trim(员工编号) = ? and ID <> ?"),
                  {code.trimmed(), exceptId})
             .toInt() > 0;
}

Result add(db::Connection& c, const Values& values) {
  try {
    db::Transaction tx(c);
    lockForCodes(c);
    if (codeTaken(c, values.value(QStringLiteral("员工编号")).toString())) return {Outcome::DuplicateCode, {}};
    db::insertRow(c, QStringLiteral("ygzl"), values);
    tx.commit();
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text};
  }
  return {};
}

Result update(db::Connection& c, qlonglong id, const Values& values) {
  try {
    db::Transaction tx(c);
    lockForCodes(c);
    // Leaving out the row itself lets a change that keeps the old code pass.
    if (codeTaken(c, values.value(QStringLiteral("员工编号")).toString(), id)) return {Outcome::DuplicateCode, {}};
    // A count of 0, say because the row was deleted meanwhile, returns Missing without a commit.
    if (db::updateRow(c, QStringLiteral("ygzl"), id, values) != 1) return {Outcome::Missing, {}};
    tx.commit();
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text};
  }
  return {};
}

// An empty text means success, also when no row had this id, since the number of deleted rows is
// not looked at.
QString remove(db::Connection& c, qlonglong id) {
  try {
    db::Transaction tx(c);
    c.execute(QStringLiteral("delete from ygzl where ID = ?"), {id});
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

bool isOperator(const QString& op) { return operators().contains(op.trimmed()); }

Query listQuery() { return {QStringLiteral("select * from ygzl order by ID"), {}}; }

Query searchQuery(const Criteria& k) {
  if (k.department.isEmpty() && k.category.isEmpty() && k.code.trimmed().isEmpty() && k.name.trimmed().isEmpty() &&
      !k.byJoinDate)
    return listQuery();
  // The 1=1 lets each filter begin with "and", whichever of them comes first.
  Query q{QStringLiteral("select * from ygzl where 1=1"), {}};
  if (!k.department.isEmpty()) {
    q.sql += QStringLiteral(" and rtrim(部门) = rtrim(?)");
    q.binds << k.department;
  }
  if (!k.category.isEmpty()) {
    q.sql += QStringLiteral(" and rtrim(员工类别) = rtrim(?)");
    q.binds << k.category;
  }
  if (!k.code.trimmed().isEmpty()) {
    q.sql += QStringLiteral(" and trim(员工编号) = ?");
    q.binds << k.code.trimmed();
  }
  if (!k.name.trimmed().isEmpty()) {
    q.sql += QStringLiteral(" and trim(员工名称) = ?");
    q.binds << k.name.trimmed();
  }
  if (k.byJoinDate && isOperator(k.op1)) {
    // The operator is one of our own five spellings, never the typed text itself.
    const QString op1 = operators().at(operators().indexOf(k.op1.trimmed()));
    // The bracket opened here is closed below with or without a second condition. With >= and <
    // joined by or it reads (入职日期 >= ? or 入职日期 < ?).
    q.sql += QStringLiteral(" and (入职日期 %1 ?").arg(op1);
    q.binds << Clock::dateText(k.date1);
    if (k.join != Criteria::Join::None && isOperator(k.op2)) {
      const QString op2 = operators().at(operators().indexOf(k.op2.trimmed()));
      q.sql += QStringLiteral(" %1 入职日期 %2 ?").arg(k.join == Criteria::Join::And ? QStringLiteral("and")
                                                                                    : QStringLiteral("or"),
                                                      op2);
      q.binds << Clock::dateText(k.date2);
    }
    q.sql += QStringLiteral(")");
  }
  q.sql += QStringLiteral(" order by ID");
  return q;
}

}  // namespace employees
