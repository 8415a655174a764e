#pragma once
// Job types (Gjjgz) and operations with their rates (Gjjgx) of one kind of work. No name is
// stored twice in a kind: each add or change tests for the name and writes in one transaction
// under a lock every workstation takes. Other tables carry copies of these names, never keys, so
// renaming or deleting here changes nothing else.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/WageLines.h"

namespace db {
class Connection;
}

namespace payroll {

// "计件工种" / "计时工种", the 类型 of a job type; "计件工序" / "计时工序", that of an operation.
QString jobKindText(PayKind kind);
QString operationKindText(PayKind kind);

enum class Outcome { Done, Duplicate, Missing, Failed };
struct Result {
  Outcome outcome = Outcome::Done;
  QString error;   // the database's reason when Failed
};

struct ListSql {
  QString sql;
  QVariantList binds;
};

// ---- job types
// Every job type of the kind by name, or, with a non-blank `name`, the one of exactly that name.
ListSql jobTypeList(PayKind kind);
ListSql jobTypeSearch(PayKind kind, const QString& name);
Result addJobType(db::Connection& c, PayKind kind, const QString& name);   // stored trimmed
// The new name is tested like an added one, so an unchanged name is a duplicate.
Result renameJobType(db::Connection& c, PayKind kind, qlonglong id, const QString& name);
QString removeJobType(db::Connection& c, qlonglong id);   // empty, or the reason it failed
QStringList jobTypeNames(db::Connection& c, PayKind kind);   // throws db::DbError

// ---- operations
ListSql operationList(PayKind kind);
// Blank texts are no condition.
ListSql operationSearch(PayKind kind, const QString& operation, const QString& jobType);
Result addOperation(db::Connection& c, PayKind kind, const QString& operation, const QString& jobType, double rate);
// Only the rate changes; refused as a duplicate unless the pair is stored exactly once in the kind.
Result changeRate(db::Connection& c, PayKind kind, qlonglong id, const QString& operation, const QString& jobType,
                  double rate);
QString removeOperation(db::Connection& c, qlonglong id);
QStringList processNames(db::Connection& c);
struct OperationRate {
  QString operation;
  double rate = 0;
};
// The operations of a job type in the kind, with their rates, in table order; throws db::DbError.
QList<OperationRate> operationRates(db::Connection& c, PayKind kind, const QString& jobType);   // the production processes; throws db::DbError

}  // namespace payroll
