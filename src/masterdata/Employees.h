#pragma once
// The staff register (table ygzl): unique employee codes, add and change in one transaction,
// delete by row, and the search of the find dialog.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace employees {

using Values = QHash<QString, QVariant>;   // column -> value as stored

enum class Outcome { Done, DuplicateCode, Missing, Failed };
struct Result {
  Outcome outcome = Outcome::Done;
  QString error;
};

// Whether another row (not `exceptId`) has this code, blanks around it ignored.
bool codeTaken(db::Connection& c, const QString& code, qlonglong exceptId = -1);
Result add(db::Connection& c, const Values& values);
Result update(db::Connection& c, qlonglong id, const Values& values);
QString remove(db::Connection& c, qlonglong id);

// The comparison operators of the date conditions; anything else is refused.
bool isOperator(const QString& op);

struct Criteria {
  QString department, category, code, name;   // as typed
  bool byJoinDate = false;
  QString op1;
  QDate date1;
  enum class Join { None, And, Or } join = Join::None;
  QString op2;
  QDate date2;
};
struct Query {
  QString sql;
  QVariantList binds;
};
Query listQuery();
// The two date conditions form one bracketed condition, so "或" never drops the other filters.
Query searchQuery(const Criteria& criteria);

}  // namespace employees
