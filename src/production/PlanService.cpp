/*
 * Stores a production plan as one ScJH row per counted line plus an index row and a log entry, and
 * takes the lines and the index row away again on deletion. savePlan hands writePlan to the shared
 * save routine, while writePlan and erasePlan open no transaction themselves and rely on the
 * caller's. The index row doubles as the plan's lock, which erasePlan takes before it looks for
 * documents that refer to the plan.
 */
#include "production/PlanService.h"

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"

namespace production {

namespace {
// The index row is written, locked and erased under this kind, so a changed text would no longer
// find the rows of plans already saved.
const QString kPlanKind = QStringLiteral("生产计划");
}  // namespace

// Takes just the shared header part, so production plan and material plan can both use it.
// Trimming and rounding happen here, and callers may pass a plain sum as the total.
docs::IndexRow productionIndexRow(const QString& kind, const QString& table, const PlanningHeader& h, double total) {
  docs::IndexRow idx;
  idx.date = Clock::dateText(h.date);
  idx.kind = kind;
  idx.number = h.number.trimmed();
  idx.name = h.department.trimmed();
  idx.amount = fmt::roundMoney(total);
  idx.table = table;
  idx.salesman = h.batch.trimmed();   // a production document has no salesman; its batch stands here
  return idx;
}

QString usedByMaterialPlan() { return QStringLiteral("生产计划已生成用料计划！除非先删除用料计划！"); }
QString usedByCompletion() { return QStringLiteral("已有生产完工！除非先删除相关产品完工单！"); }

void writePlan(db::Connection& c, const PlanHeader& h, const QList<docs::DocumentLine>& lines) {
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  const QString date = Clock::dateText(h.date), start = Clock::dateText(h.start), finish = Clock::dateText(h.finish);
  double total = 0;
  for (const docs::DocumentLine& l : counted) {
    // The amount is the stored quantity times the stored price, whatever the line showed.
    const double quantity = fmt::roundQuantity(l.quantity), price = fmt::roundMoney(l.price);
    // Both factors are rounded before they are multiplied, so the amount can be recomputed from
    // the stored row. The total adds up these rounded amounts and therefore agrees with the stored
    // lines.
    const double amount = fmt::roundMoney(quantity * price);
    total += amount;
    // The open quantity starts equal to the planned one: a line for 50 is stored with 50 open, so
    // planned minus open begins at 0.
    db::insertRow(c, QStringLiteral("ScJH"),
                  {{QStringLiteral("部门"), h.department},
                   {QStringLiteral("生产批次"), h.batch},
                   {QStringLiteral("产品编码"), l.code.trimmed()},
                   {QStringLiteral("产品名称"), l.name.trimmed()},
                   {QStringLiteral("产品类别"), l.category.trimmed()},
                   {QStringLiteral("货品属性"), l.attribute.trimmed()},
                   {QStringLiteral("单位"), l.unit.trimmed()},
                   {QStringLiteral("参考单价"), price},
                   {QStringLiteral("生产计划数量"), quantity},
                   {QStringLiteral("未完工数量"), quantity},
                   {QStringLiteral("参考金额"), amount},
                   {QStringLiteral("开单日期"), date},
                   {QStringLiteral("单号"), h.number},
                   {QStringLiteral("备注"), l.remark.trimmed()},
                   {QStringLiteral("开工日期"), start},
                   {QStringLiteral("完工日期"), finish}});
  }
  docs::writeIndexRow(c, productionIndexRow(kPlanKind, QStringLiteral("SCJH"), h, total));
  WriteLog(c, h.operatorName, kPlanKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome savePlan(db::Connection& c, const PlanHeader& h, const QList<docs::DocumentLine>& lines,
                           const std::function<bool(const QString&)>& confirm) {
  // The lambda has to write `numbered` and not `h`, because the number may change during the save
  // and the lines, index row and log must all carry the settled one.
  return docs::saveHeader(c, *docs::typeByPrefix(QStringLiteral("SJ")), h, h.number, confirm,
                          [&](const PlanHeader& numbered) { writePlan(c, numbered, lines); });
}

// Call this inside the transaction that does the work, since a row read for update is held until
// that transaction ends.
bool lockPlan(db::Connection& c, const QString& number) {
  return docs::lockIndexRow(c, number.trimmed(), kPlanKind).rows > 0;
}

void erasePlan(db::Connection& c, const QString& shown, const QString& operatorName) {
  const QString number = shown.trimmed();
  // Documents made from the plan take the same lock while they are saved, so none can appear
  // between these checks and the deletes.
  lockPlan(c, number);
  if (c.scalar(QStringLiteral("select count(*) from ScylJH where rtrim(生产计划单编号) = ?"), {number}).toInt() > 0)
    throw docs::Refusal{usedByMaterialPlan(), QStringLiteral("不能删除")};
  if (c.scalar(QStringLiteral("select count(*) from scwgb where rtrim(生产计划单号) = ?"), {number}).toInt() > 0)
    throw docs::Refusal{usedByCompletion(), QStringLiteral("不能删除")};
  // Whether the plan exists is judged by its lines, not by lockPlan's result, so a number that has
  // an index row but no lines is refused as well.
  if (c.scalar(QStringLiteral("select count(*) from ScJH where 单号 = ?"), {number}).toInt() == 0)
    throw docs::Refusal{};   // never saved: nothing to delete, nothing to log
  WriteLog(c, operatorName, kPlanKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from ScJH where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kPlanKind);
}

}  // namespace production
