#pragma once
// The material plan: a production plan exploded through the material quota into the materials it
// needs, saved with its lines, the open material need they raise, the production plan marked as
// planned, its index row and the log, in one transaction; deleted with all of that taken back.
#include <QList>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"
#include "production/PlanningHeader.h"

namespace db {
class Connection;
}

namespace production {

struct MaterialPlanHeader : PlanningHeader {
  QString plan;           // 生产计划单编号: the production plan the lines come from
  QString operatorName;
};

// One material of an exploded production plan.
struct PlanMaterial {
  QString code, name, attribute, unit;
  double price = 0;      // the quota's reference price
  double quantity = 0;   // quota quantity times planned quantity, summed over the plan
  double amount = 0;     // the same times the price, summed
};

// The materials of the production plan `plan`: every plan line times every quota row of its
// product, one entry per material (trimmed code) in the order materials first appear (plan lines,
// then quota rows, by ID). Materials missing from kuchun are left out. One level only: a
// semi-finished product among the materials is not exploded further. Throws db::DbError.
QList<PlanMaterial> explodePlan(db::Connection& c, const QString& plan);

// Stores the material plan under `h.number` in the caller's transaction; throws docs::Refusal or
// db::DbError. Takes the production plan's lock first, so the plan cannot be deleted meanwhile.
void writeMaterialPlan(db::Connection& c, const MaterialPlanHeader& h, const QList<docs::DocumentLine>& lines);

docs::SaveOutcome saveMaterialPlan(db::Connection& c, const MaterialPlanHeader& h, const QList<docs::DocumentLine>& lines,
                                   const std::function<bool(const QString&)>& confirmRenumber);

// Refused while a requisition refers to the plan; otherwise every saved line's quantity leaves the
// open need (a material without a need row gets one, negative), the production plan of the saved
// lines is offered again, and the lines and index row go, logged, in the caller's transaction. A
// number without stored lines is refused without a message.
void eraseMaterialPlan(db::Connection& c, const QString& number, const QString& operatorName);

QString requisitioned();   // "用料计划已有领料！除非先删除相关领料单据！"

}  // namespace production
