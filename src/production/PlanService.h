#pragma once
// Saving and deleting a production plan: its lines (every open quantity equal to the planned one),
// its index row and the log, in one transaction. A plan moves no stock.
#include <QList>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentSteps.h"
#include "core/DocumentLine.h"
#include "production/PlanningHeader.h"

namespace db {
class Connection;
}

namespace production {

struct PlanHeader : PlanningHeader {
  QDate start, finish;    // 开工日期, 完工日期
  QString operatorName;
};

// Stores the plan under `h.number` in the caller's transaction; throws docs::Refusal or db::DbError.
void writePlan(db::Connection& c, const PlanHeader& h, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit.
docs::SaveOutcome savePlan(db::Connection& c, const PlanHeader& h, const QList<docs::DocumentLine>& lines,
                           const std::function<bool(const QString&)>& confirmRenumber);

// Reads the plan's index row for update, refuses while a material plan or a completion refers to
// the plan, then removes its lines and index row, logged, in the caller's transaction. A number
// without stored lines is refused without a message: nothing written, nothing logged.
void erasePlan(db::Connection& c, const QString& number, const QString& operatorName);

// Takes the lock a document made from the plan holds while it is saved: the plan's index row,
// read for update. False when the plan has no index row.
bool lockPlan(db::Connection& c, const QString& number);

// The index row of a production document: the department names it, its batch stands where a
// salesman would, the total is a number and it starts as not done.
docs::IndexRow productionIndexRow(const QString& kind, const QString& table, const PlanningHeader& h, double total);

QString usedByMaterialPlan();   // "生产计划已生成用料计划！除非先删除用料计划！"
QString usedByCompletion();     // "已有生产完工！除非先删除相关产品完工单！"

}  // namespace production
