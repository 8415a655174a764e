/*
 * Builds the statements that list wage lines, reads the departments and employees to choose from,
 * and writes single lines. The statement builders run nothing: periodLines() sets the period,
 * narrowToPeople() appends its conditions, and wageList() adds the order last. The three writing
 * functions each use one transaction of their own and return a db::DbError as text, while the two
 * reading functions let it through.
 */
#include "payroll/WageBook.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace payroll {

namespace {
const QString kInService = QStringLiteral("√");
}

QString allDepartments() { return QStringLiteral("所有部门"); }

bool everyDepartment(const QString& department) { return department == allDepartments() || department.trimmed().isEmpty(); }

// Each condition starts with " and ", so it must be added before any order clause. The binds are
// appended in the same order as their placeholders, department before employee.
void narrowToPeople(ListSql& list, const QString& department, const QString& employee, const QString& nameColumn) {
  if (!everyDepartment(department)) {
    list.sql += QStringLiteral(" and ") + db::dialect::rtrimEquals(QStringLiteral("部门"));
    list.binds << department;
  }
  if (!employee.trimmed().isEmpty()) {
    list.sql += QStringLiteral(" and ") + db::dialect::rtrimEquals(nameColumn);
    list.binds << employee;
  }
}

ListSql periodLines(const QString& select, const QDate& from, const QDate& to, const QString& department,
                    const QString& employee) {
  const QString day = QStringLiteral("yyyy/MM/dd");
  // The zero-padded form sorts as text in the same order as the dates: 2024/09/30 comes before
  // 2024/10/01.
  ListSql l{select + QStringLiteral(" where 日期 >= ? and 日期 <= ?"), {from.toString(day), to.toString(day)}};
  narrowToPeople(l, department, employee);
  return l;
}

ListSql wageList(PayKind kind, const QDate& from, const QDate& to, const QString& department, const QString& employee) {
  ListSql l = periodLines(QStringLiteral("select * from %1").arg(wages::tableOf(kind).table), from, to, department, employee);
  l.sql += kind == PayKind::Piece ? QStringLiteral(" order by 日期 desc, 部门, 姓名, ID")
                                  : QStringLiteral(" order by 日期, 部门, 姓名, ID");
  return l;
}

ListSql emptyWageList(PayKind kind) {
  // The condition 1=0 matches no row, yet the result still carries the table's columns.
  return {QStringLiteral("select * from %1 where 1=0").arg(wages::tableOf(kind).table), {}};
}

QStringList departmentNames(db::Connection& c) {
  QSqlQuery q = c.select(QStringLiteral("select 部门名称 from ygbm order by ID"));
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

QStringList employeesInService(db::Connection& c, const QString& department) {
  // With a department, its placeholder stands before the one for the service mark, so it is bound
  // first. A null mark equals nothing, which leaves that employee out.
  QSqlQuery q = everyDepartment(department)
                    ? c.select(QStringLiteral("select 员工名称 from ygzl where rtrim(是否在职) = ? order by ID"), {kInService})
                    : c.select(QStringLiteral("select 员工名称 from ygzl where ") + db::dialect::rtrimEquals(QStringLiteral("部门")) +
                                   QStringLiteral(" and rtrim(是否在职) = ? order by ID"),
                               {department, kInService});
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

// The order must stay that of the table's columns, because wageList() selects them with *.
// Quantity, rate and amount are rounded here, so the row does not show digits beyond those.
QVariantList storedRow(const wages::WageLine& l, qlonglong id) {
  return {l.department,
          l.employee,
          l.date.toString(QStringLiteral("yyyy/MM/dd")),
          l.jobType,
          l.operation,
          fmt::roundQuantity(l.quantity),
          fmt::roundQuantity(l.rate),
          fmt::roundMoney(l.amount),
          id};
}

Written appendLine(db::Connection& c, PayKind kind, const wages::WageLine& line) {
  Written w;
  try {
    db::Transaction tx(c);
    wages::insertLine(c, kind, line);
    // The id is read on the same connection right after the insert and before the commit, while
    // this line is still the last one inserted there.
    w.id = wages::lastLineId(c);
    tx.commit();
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text, 0};
  }
  return w;
}

Written overwriteLine(db::Connection& c, PayKind kind, qlonglong id, const wages::WageLine& line) {
  try {
    db::Transaction tx(c);
    // Any count other than 1 returns before the commit, so no change is kept; the caller gets its
    // own id back.
    if (wages::updateLine(c, kind, id, line) != 1) return {Outcome::Missing, {}, id};
    tx.commit();
  } catch (const db::DbError& e) {
    return {Outcome::Failed, e.text, id};
  }
  return {Outcome::Done, {}, id};
}

QString removeLine(db::Connection& c, PayKind kind, qlonglong id) {
  try {
    db::Transaction tx(c);
    // The count of deleted rows is not checked, so a line that is already gone gives the empty
    // text of success.
    c.execute(QStringLiteral("delete from %1 where ID = ?").arg(wages::tableOf(kind).table), {id});
    tx.commit();
  } catch (const db::DbError& e) {
    return e.text;
  }
  return {};
}

}  // namespace payroll
