/*
 * Turns a production plan into the materials it needs, and saves and deletes material plans.
 * Saving stores the lines in ScylJH, adds their quantities to the open needs and marks the
 * production plan as done. Deleting reads those lines back, subtracts the same quantities and
 * resets the mark, but is refused once a requisition refers to the plan. Write and erase both run
 * inside the caller's transaction, which has to undo the earlier steps if a later one throws.
 */
#include "production/MaterialPlanService.h"

#include <QHash>
#include <QSqlQuery>

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OpenNeed.h"
#include "core/OperationLog.h"
#include "db/RowWrite.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "production/PlanService.h"

namespace production {

namespace {
// Serves as the index row's kind and as the log's object, and the delete finds the index row by
// it.
const QString kMaterialPlanKind = QStringLiteral("用料计划");

// Marks the production plan's own index row: "是" once a material plan is made from it.
void markPlan(db::Connection& c, const QString& plan, const QString& done) {
  c.execute(QStringLiteral("update SearchDG set 执行完毕 = ? where rtrim(单号) = ? and 业务类型 = ?"),
            {done, plan.trimmed(), QStringLiteral("生产计划")});
}
}  // namespace

QString requisitioned() { return QStringLiteral("用料计划已有领料！除非先删除相关领料单据！"); }

// Multiplies each product's planned quantity by the material's quota in yldine and sums by
// material code, in order of first appearance. Ten of one product at 2 each and five of another at
// 4 each give one line of 40. The joins are inner: a product without yldine rows, or a material
// without a kuchun row, yields nothing.
QList<PlanMaterial> explodePlan(db::Connection& c, const QString& plan) {
  QSqlQuery q = c.select(
      QStringLiteral("select y.原料编码, y.原料名称, y.单位, y.定额数量 * j.生产计划数量, y.参考单价, k.货品属性 "
                     "from ScJH j join yldine y on rtrim(y.所组编码) = rtrim(j.产品编码) "
                     "join kuchun k on rtrim(k.货品编码) = rtrim(y.原料编码) "
                     "where rtrim(j.单号) = rtrim(?) order by j.ID, y.ID"),
      {plan});
  QList<PlanMaterial> out;
  // Maps a material code to its index in `out`; an index stays valid when the list grows, where a
  // pointer might not.
  QHash<QString, int> at;
  while (q.next()) {
    const QString code = q.value(0).toString().trimmed();
    const double quantity = q.value(3).toDouble(), price = q.value(4).toDouble();
    auto it = at.constFind(code);
    if (it == at.constEnd()) {
      at.insert(code, out.size());
      // Name, attribute, unit and price come from the first row of the material; quantity and
      // amount start at 0 because the code below adds this row too.
      out << PlanMaterial{code, q.value(1).toString().trimmed(), q.value(5).toString().trimmed(),
                          q.value(2).toString().trimmed(), price, 0, 0};
      // Looked up again because the insert invalidates the earlier iterator.
      it = at.constFind(code);
    }
    PlanMaterial& m = out[it.value()];
    m.quantity += quantity;
    // Each row counts at its own price: 20 at 3 and 20 at 4 give an amount of 140, while the price
    // shown stays 3. Amount is therefore not always quantity times price.
    m.amount += quantity * price;
  }
  return out;
}

void writeMaterialPlan(db::Connection& c, const MaterialPlanHeader& h, const QList<docs::DocumentLine>& lines) {
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  const QString plan = h.plan.trimmed();
  // Held until the transaction ends, so the production plan cannot be deleted by a routine taking
  // the same lock while its mark is being set.
  if (!plan.isEmpty()) lockPlan(c, plan);
  const QString date = Clock::dateText(h.date);
  double total = 0;
  db::RowSet rows;
  QList<need::Need> needs;
  for (const docs::DocumentLine& l : counted) {
    const double quantity = fmt::roundQuantity(l.quantity), price = fmt::roundMoney(l.price);
    const double amount = fmt::roundMoney(quantity * price);
    // Sums amounts already rounded, so the total agrees with the stored 参考金额 values.
    total += amount;
    rows.add({{QStringLiteral("单号"), h.number},
              {QStringLiteral("开单日期"), date},
              {QStringLiteral("部门"), h.department},
              {QStringLiteral("生产批次"), h.batch},
              {QStringLiteral("生产计划单编号"), h.plan},
              {QStringLiteral("原料类别"), l.category.trimmed()},
              {QStringLiteral("原料编码"), l.code.trimmed()},
              {QStringLiteral("原料名称"), l.name.trimmed()},
              {QStringLiteral("单位"), l.unit.trimmed()},
              {QStringLiteral("货品属性"), l.attribute.trimmed()},
              {QStringLiteral("参考单价"), price},
              {QStringLiteral("计划用料数量"), quantity},
              {QStringLiteral("未领用数量"), quantity},
              {QStringLiteral("参考金额"), amount},
              {QStringLiteral("备注"), l.remark.trimmed()}});
    // Carries the rounded price, as the row stores it, so that the delete builds the same material
    // from the stored row.
    needs << need::Need{{l.code.trimmed(), l.name.trimmed(), l.unit.trimmed(), price}, quantity};
  }
  db::insertRows(c, QStringLiteral("ScylJH"), rows);
  need::addOrCreateOpenNeeds(c, needs);
  if (!plan.isEmpty()) markPlan(c, plan, QStringLiteral("是"));
  docs::writeIndexRow(c, productionIndexRow(kMaterialPlanKind, QStringLiteral("ScylJH"), h, total));
  WriteLog(c, h.operatorName, kMaterialPlanKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveMaterialPlan(db::Connection& c, const MaterialPlanHeader& h, const QList<docs::DocumentLine>& lines,
                                   const std::function<bool(const QString&)>& confirm) {
  // The write uses `numbered`, since the number may have changed from the one in h during the
  // save.
  return docs::saveHeader(c, *docs::typeByPrefix(QStringLiteral("YL")), h, h.number, confirm,
                          [&](const MaterialPlanHeader& numbered) { writeMaterialPlan(c, numbered, lines); });
}

void eraseMaterialPlan(db::Connection& c, const QString& shown, const QString& operatorName) {
  const QString number = shown.trimmed();
  docs::lockIndexRow(c, number, kMaterialPlanKind);
  // Checked after the index row is locked and before anything changes. A single requisition row
  // naming this plan is enough to refuse.
  if (c.scalar(QStringLiteral("select count(*) from Clinliao where rtrim(用料计划单号) = ?"), {number}).toInt() > 0)
    throw docs::Refusal{requisitioned(), QStringLiteral("不能删除")};
  struct Saved {
    need::Material material;
    double quantity;
  };
  QList<Saved> saved;
  QString plan;
  QSqlQuery q = c.select(QStringLiteral("select 生产计划单编号, 原料编码, 原料名称, 单位, 参考单价, 计划用料数量 from ScylJH "
                                        "where 单号 = ? order by ID"),
                         {number});
  while (q.next()) {
    // The first row is enough, because the save writes the header's plan to each row.
    if (saved.isEmpty()) plan = q.value(0).toString().trimmed();
    saved << Saved{{q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                    q.value(4).toDouble()},
                   q.value(5).toDouble()};
  }
  if (saved.isEmpty()) throw docs::Refusal{};   // nothing stored under the number
  if (!plan.isEmpty()) lockPlan(c, plan);
  // Every saved line goes back, whatever its amount; a material whose need row is gone is left
  // owing its quantity.
  QList<need::Need> given;
  // The negative quantity cancels what the save added: a line saved with 40 gives -40 here.
  for (const Saved& s : saved) given << need::Need{s.material, -s.quantity};
  need::addOrCreateOpenNeeds(c, given);
  if (!plan.isEmpty()) markPlan(c, plan, QStringLiteral("否"));
  WriteLog(c, operatorName, kMaterialPlanKind, QStringLiteral("删除"), number);
  // The rows go last, after their quantities have been returned; they are the only source for
  // those amounts here.
  c.execute(QStringLiteral("delete from ScylJH where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kMaterialPlanKind);
}

}  // namespace production
