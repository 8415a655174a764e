#pragma once
// The production progress of a period: the plan headers (one per distinct batch and dates of a
// plan) into scjd_temp, every line of the listed plans into the working copy ScJH and their
// completions, once per plan, into the working copy Scwgb. The business tables are read at one
// moment and never written; the three work tables are rewritten in one transaction, so a failed
// rebuild leaves them as they were. A period without plans keeps the previous completion copies.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class Connection;
}

namespace production {

struct ProgressRebuild {
  QString error;        // empty when the work tables were rewritten
  QStringList plans;    // the plan numbers of the headers, in their order
};

// `plan` blank: every plan dated from `from` to `to`; else only that plan number (trimmed).
ProgressRebuild rebuildProgress(db::Connection& business, db::Connection& work, const QDate& from, const QDate& to,
                                const QString& plan);
// For tests: runs between the read of the plan lines and the read of the completions.
void setBetweenProgressReads(std::function<void()> hook);

struct ProgressCompletion {
  QVariant quantity;
  QString date, warehouse;
};
struct ProgressLine {
  QString code, name, unit;
  QVariant planned, open, done;   // done = planned − open
  QList<ProgressCompletion> completions;
};
struct ProgressPlan {
  QString batch, number, start, finish;
  QList<ProgressLine> lines;
};
// What the work tables hold, as the view and the printout show it; throws db::DbError.
QList<ProgressPlan> progressTree(db::Connection& work);

}  // namespace production
