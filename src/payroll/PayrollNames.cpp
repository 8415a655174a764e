/*
 * Reads and maintains the job types in Gjjgz and the operations with their rates in Gjjgx, both
 * divided by a 类型 text made from PayKind. The list and search functions only build a statement
 * with its binds for the caller to run, while the functions that return names or rates query at
 * once and let a db::DbError through. Additions, renames and rate changes go through guarded(),
 * which holds one lock across the test and the write. Deletions go through removeById(), which
 * takes no such lock.
 */
#include "payroll/PayrollNames.h"

#include <QSqlQuery>
#include <functional>

#include "core/NumberFormat.h"
#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace payroll {

namespace {

using db::dialect::rtrimEquals;

// Runs one change in a transaction under the names lock; `work` returns the outcome, and only
// Done commits.
Result guarded(db::Connection& c, const std::function<Outcome()>& work) {
  try {
    db::Transaction tx(c);
    // The lock comes before work() so that the count and the write inside it act as one step. If
    // it were taken after the count, two workstations could both count 0 for the same name and
    // both insert it.
    db::dialect::lockUntilCommit(c, db::dialect::Lock::PayrollNames);
    const Outcome o = work();
    if (o == Outcome::Done) tx.commit();
    // Duplicate and Missing also return here, with an empty error text and tx uncommitted.
    return {o, {}};
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text};
  }
}

// The table name is put into the text because SQL accepts no bind in that place, so callers must
// pass fixed names. The number of rows deleted is not looked at: an id that is already gone gives
// the same empty result as a deletion.
QString removeById(db::Connection& c, const QString& table, qlonglong id) {
  try {
    db::Transaction tx(c);
    c.execute(QStringLiteral("delete from %1 where ID = ?").arg(table), {id});
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

// A null value becomes an empty entry instead of being skipped, so the list is as long as the
// result.
QStringList firstColumn(db::Connection& c, const QString& sql, const QVariantList& binds = {}) {
  QSqlQuery q = c.select(sql, binds);
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

bool jobTypeTaken(db::Connection& c, PayKind kind, const QString& name) {
  return c.scalar(QStringLiteral("select count(*) from Gjjgz where 类型 = ? and ") + rtrimEquals(QStringLiteral("工种")),
                  {jobKindText(kind), name})
             .toInt() > 0;
}

// The binds follow the placeholders, not the parameters: kind, job type, then operation. The count
// itself is returned because addOperation() needs 0 and changeRate() needs exactly 1.
int operationCount(db::Connection& c, PayKind kind, const QString& operation, const QString& jobType) {
  return c.scalar(QStringLiteral("select count(*) from Gjjgx where 类型 = ? and ") + rtrimEquals(QStringLiteral("所属工种")) +
                      QStringLiteral(" and ") + rtrimEquals(QStringLiteral("工序名称")),
                  {operationKindText(kind), jobType, operation})
      .toInt();
}

}  // namespace

QString jobKindText(PayKind kind) { return kind == PayKind::Piece ? QStringLiteral("计件工种") : QStringLiteral("计时工种"); }
QString operationKindText(PayKind kind) {
  return kind == PayKind::Piece ? QStringLiteral("计件工序") : QStringLiteral("计时工序");
}

ListSql jobTypeList(PayKind kind) {
  return {QStringLiteral("select * from Gjjgz where 类型 = ? order by 工种, ID"), {jobKindText(kind)}};
}

ListSql jobTypeSearch(PayKind kind, const QString& name) {
  // A name made only of blanks drops the name condition instead of looking for an empty name.
  if (name.trimmed().isEmpty()) return {QStringLiteral("select * from Gjjgz where 类型 = ? order by ID"), {jobKindText(kind)}};
  return {QStringLiteral("select * from Gjjgz where 类型 = ? and ") + rtrimEquals(QStringLiteral("工种")) +
              QStringLiteral(" order by ID"),
          {jobKindText(kind), name}};
}

Result addJobType(db::Connection& c, PayKind kind, const QString& name) {
  // Trimmed before the test, so the text compared is also the text written.
  const QString n = name.trimmed();
  return guarded(c, [&] {
    if (jobTypeTaken(c, kind, n)) return Outcome::Duplicate;
    db::insertRow(c, QStringLiteral("Gjjgz"), {{QStringLiteral("工种"), n}, {QStringLiteral("类型"), jobKindText(kind)}});
    return Outcome::Done;
  });
}

Result renameJobType(db::Connection& c, PayKind kind, qlonglong id, const QString& name) {
  const QString n = name.trimmed();
  return guarded(c, [&] {
    if (jobTypeTaken(c, kind, n)) return Outcome::Duplicate;
    return db::updateRow(c, QStringLiteral("Gjjgz"), id, {{QStringLiteral("工种"), n}}) == 1 ? Outcome::Done : Outcome::Missing;
  });
}

QString removeJobType(db::Connection& c, qlonglong id) { return removeById(c, QStringLiteral("Gjjgz"), id); }

QStringList jobTypeNames(db::Connection& c, PayKind kind) {
  return firstColumn(c, QStringLiteral("select 工种 from Gjjgz where 类型 = ? order by ID"), {jobKindText(kind)});
}

ListSql operationList(PayKind kind) {
  return {QStringLiteral("select * from Gjjgx where 类型 = ? order by 所属工种, ID"), {operationKindText(kind)}};
}

ListSql operationSearch(PayKind kind, const QString& operation, const QString& jobType) {
  ListSql l{QStringLiteral("select * from Gjjgx where 类型 = ?"), {operationKindText(kind)}};
  // A condition and its bind are added together, which keeps placeholders and binds in step. With
  // a blank job type and a given operation, the statement has two placeholders and the binds are
  // the kind text and the operation.
  if (!jobType.trimmed().isEmpty()) {
    l.sql += QStringLiteral(" and ") + rtrimEquals(QStringLiteral("所属工种"));
    l.binds << jobType;
  }
  if (!operation.trimmed().isEmpty()) {
    l.sql += QStringLiteral(" and ") + rtrimEquals(QStringLiteral("工序名称"));
    l.binds << operation;
  }
  l.sql += QStringLiteral(" order by 所属工种, ID");
  return l;
}

Result addOperation(db::Connection& c, PayKind kind, const QString& operation, const QString& jobType, double rate) {
  return guarded(c, [&] {
    // The same operation name may stand under another job type or in the other kind; only the
    // combination of the three is refused.
    if (operationCount(c, kind, operation, jobType) > 0) return Outcome::Duplicate;
    db::insertRow(c, QStringLiteral("Gjjgx"),
                  {{QStringLiteral("工序名称"), operation},
                   {QStringLiteral("所属工种"), jobType},
                   {QStringLiteral("工价"), fmt::roundQuantity(rate)},
                   {QStringLiteral("类型"), operationKindText(kind)}});
    return Outcome::Done;
  });
}

Result changeRate(db::Connection& c, PayKind kind, qlonglong id, const QString& operation, const QString& jobType,
                  double rate) {
  return guarded(c, [&] {
    // The id is tested first so that a row deleted in the meantime is reported as Missing. The
    // pair's count would then usually be 0, which the next test would report as Duplicate.
    if (c.scalar(QStringLiteral("select count(*) from Gjjgx where ID = ?"), {id}).toInt() == 0) return Outcome::Missing;
    if (operationCount(c, kind, operation, jobType) != 1) return Outcome::Duplicate;
    return db::updateRow(c, QStringLiteral("Gjjgx"), id, {{QStringLiteral("工价"), fmt::roundQuantity(rate)}}) == 1
               ? Outcome::Done
               : Outcome::Missing;
  });
}

QString removeOperation(db::Connection& c, qlonglong id) { return removeById(c, QStringLiteral("Gjjgx"), id); }

QStringList processNames(db::Connection& c) {
  return firstColumn(c, QStringLiteral("select 工序名称 from gxset order by eef"));
}

QList<OperationRate> operationRates(db::Connection& c, PayKind kind, const QString& jobType) {
  // The loop reads by position, so the name must stay first and the rate second. A null rate reads
  // as 0.
  QSqlQuery q = c.select(QStringLiteral("select 工序名称, 工价 from Gjjgx where 类型 = ? and ") + rtrimEquals(QStringLiteral("所属工种")) +
                             QStringLiteral(" order by ID"),
                         {operationKindText(kind), jobType});
  QList<OperationRate> out;
  while (q.next()) out << OperationRate{q.value(0).toString(), q.value(1).toDouble()};
  return out;
}

}  // namespace payroll
