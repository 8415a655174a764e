/*
 * Saves, lists and deletes completions, moving stock and a production plan's unfinished quantity
 * in step. Both save and delete lock first, then post stock, and only then change the plan's
 * lines, so a refused posting throws before the later steps run. The delete works from the stored
 * rows and not from the form, and reverses the signs the save used. Neither writeCompletion nor
 * eraseCompletion commits: they rely on the caller's transaction to drop what was done before an
 * exception.
 */
#include "production/CompletionService.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/Stock.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "production/PlanService.h"
#include "production/WageLines.h"

namespace production {

namespace {
// Written to the index row by the save and used by the delete to lock and remove that row, so both
// must use the same text.
const QString kKind = QStringLiteral("产品完工");
const QString kLogObject = QStringLiteral("产品完工单");

// The unfinished quantity of the plan's first line of each product: the save and the delete find
// the same line, so the delete gives back exactly what the save took.
const docs::SourceColumn kPlanUnfinished{QStringLiteral("ScJH"), QStringLiteral("未完工数量"), QStringLiteral("产品编码")};

// The plan's index row, read for update: the plan delete takes the same lock, so a plan is never
// deleted under a completion being saved or deleted.
void lockPlans(db::Connection& c, QStringList plans) {
  // Lines may name no plan or repeat one: "P2", "", "P1", "P2" locks P1, then P2. The fixed order
  // keeps two transactions that share several plans from each holding a lock the other waits for.
  plans.removeAll(QString());
  plans.removeDuplicates();
  std::sort(plans.begin(), plans.end());
  for (const QString& p : plans) lockPlan(c, p);
}
}  // namespace

void writeCompletion(db::Connection& c, const CompletionHeader& h, const QList<docs::DocumentLine>& lines) {
  if (h.base.partner.isEmpty() || h.base.warehouse.isEmpty())
    throw docs::Refusal{QStringLiteral("请添写完整!"), QStringLiteral("提示")};
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  const QString warehouse = h.base.warehouse.trimmed(), plan = h.plan.trimmed();
  // Taken before stock is touched and held while the plan's lines are lowered further down. A
  // completion without a plan locks nothing.
  lockPlans(c, {plan});

  // Finished products go into plain stock, never into a process column.
  QList<stock::Move> moves;
  // The last member, the process, stays empty even when the line names one; the line's process is
  // still stored in scwgb.
  for (const docs::DocumentLine& l : counted) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, {}};
  // Goods and warehouse rows must be there; a shortage does not matter (stock may go below zero).
  stock::require(stock::postPresent(c, moves, +1));

  const QString date = Clock::dateText(h.base.date);
  // An invalid QVariant is bound as NULL, so rows saved without wages carry no mark rather than a
  // 0.
  const QVariant wagesMark = h.wages ? QVariant(1) : QVariant();
  double total = 0;
  db::RowSet rows;
  QList<docs::SourceAdd> finished;
  for (const docs::DocumentLine& l : counted) {
    const QString code = l.code.trimmed();
    const double quantity = fmt::roundQuantity(l.quantity), price = fmt::roundMoney(l.price);
    // The index amount can differ slightly from the sum of the stored 金额 values, which are rounded
    // line by line.
    total += quantity * price;   // the index row rounds the sum once
    rows.add({{QStringLiteral("部门"), h.base.partner},
              {QStringLiteral("入库仓"), h.base.warehouse},
              {QStringLiteral("产品编码"), code},
              {QStringLiteral("产品名称"), l.name.trimmed()},
              {QStringLiteral("产品类别"), l.category.trimmed()},
              {QStringLiteral("货品属性"), l.attribute.trimmed()},
              {QStringLiteral("单位"), l.unit.trimmed()},
              {QStringLiteral("单价"), price},
              {QStringLiteral("件数"), docs::storedCount(l.count)},
              {QStringLiteral("数量"), quantity},
              {QStringLiteral("加工工序"), l.process.trimmed()},
              {QStringLiteral("金额"), fmt::roundMoney(quantity * price)},
              {QStringLiteral("danwei"), h.base.unit},
              {QStringLiteral("开单日期"), date},
              {QStringLiteral("单号"), h.base.number},
              {QStringLiteral("完工人"), h.base.salesman},
              {QStringLiteral("备注"), l.remark.trimmed()},
              {QStringLiteral("生产批次"), h.batch},
              {QStringLiteral("生产计划单号"), h.plan},
              {QStringLiteral("scjj"), wagesMark}});
    // With 100 unfinished, completing 120 leaves -20. Deleting that completion adds the 120 back
    // and restores 100, which would fail if the value were held at 0 here.
    if (!plan.isEmpty()) finished << docs::SourceAdd{plan, code, -quantity};   // below zero is allowed
  }
  db::insertRows(c, QStringLiteral("scwgb"), rows);
  docs::addToSourceLines(c, kPlanUnfinished, finished);

  docs::IndexRow row;
  row.date = date;
  row.kind = kKind;
  row.number = h.base.number.trimmed();
  row.name = h.base.partner.trimmed();
  row.warehouse = warehouse;
  row.amount = fmt::roundMoney(total);
  row.table = QStringLiteral("Scwgb");
  row.salesman = QStringLiteral("");
  row.done = QStringLiteral("");
  docs::writeIndexRow(c, row);

  if (h.wages) {
    // A copy, so that wages are reckoned on the quantities stored in scwgb and not on the
    // unrounded input.
    QList<docs::DocumentLine> paid = counted;
    for (docs::DocumentLine& l : paid) l.quantity = fmt::roundQuantity(l.quantity);   // as stored
    writeWageLines(c, WageSource{h.base.date, h.base.partner, h.base.salesman}, paid);
  }
  WriteLog(c, h.base.operatorName, kLogObject, QStringLiteral("保存"), h.base.number);
}

docs::SaveOutcome saveCompletion(db::Connection& c, const CompletionHeader& h, const QList<docs::DocumentLine>& lines,
                                 const std::function<bool(const QString&)>& confirm) {
  // saveHeader may settle on another number than the one shown, so the write must use the header
  // it hands back, `numbered`, and not h.
  return docs::saveHeader(c, *docs::typeByPrefix(QStringLiteral("WG")), h, h.base.number, confirm,
                          [&](const CompletionHeader& numbered) { writeCompletion(c, numbered, lines); });
}

// Returns one entry per plan row without merging, so a product planned on two rows appears twice.
// Rows completed exactly or beyond the plan, such as one at -20, are left out.
QList<PlanLine> openPlanLines(db::Connection& c, const QString& plan) {
  QList<PlanLine> lines;
  QSqlQuery q = c.select(QStringLiteral("select 产品编码, 产品名称, 货品属性, 单位, 参考单价, 未完工数量 from ScJH "
                                        "where rtrim(单号) = rtrim(?) and 未完工数量 > 0 order by ID"),
                         {plan});
  while (q.next())
    lines << PlanLine{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                      q.value(3).toString().trimmed(), q.value(4).toDouble(), q.value(5).toDouble()};
  return lines;
}

void eraseCompletion(db::Connection& c, const QString& shown, const QString& operatorName) {
  struct Stored {
    QString warehouse, code, name, plan;
    double quantity = 0;
  };
  const QString number = shown.trimmed();
  // Two workstations deleting one completion take turns; the second finds nothing left.
  const docs::IndexState index = docs::lockIndexRow(c, number, kKind);
  QList<Stored> stored;
  {
    QSqlQuery q = c.select(QStringLiteral("select 入库仓, 产品编码, 产品名称, 生产计划单号, 数量 from scwgb where rtrim(单号) = ? order by ID"),
                           {number});
    while (q.next())
      stored << Stored{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed(), q.value(4).toDouble()};
  }
  // Both must be missing to refuse. Lines without an index row, or an index row without lines, are
  // still cleaned up below.
  if (stored.isEmpty() && index.rows == 0) throw docs::Refusal{};   // never saved: nothing to undo, nothing to log

  QStringList plans;
  for (const Stored& s : stored) plans << s.plan;
  lockPlans(c, plans);
  QList<stock::Move> moves;
  // A row without a product code has no stock to take back, but is still deleted with the others.
  for (const Stored& s : stored)
    if (!s.code.isEmpty()) moves << stock::Move{s.code, s.quantity, s.warehouse, {}};
  stock::require(stock::postPresent(c, moves, -1));
  WriteLog(c, operatorName, kLogObject, QStringLiteral("删除"), number);
  QList<docs::SourceAdd> given;
  // Each row returns its quantity to the plan stored with it, as a positive amount against the
  // save's negative one.
  for (const Stored& s : stored)
    if (!s.name.isEmpty() && !s.plan.isEmpty()) given << docs::SourceAdd{s.plan, s.code, s.quantity};
  docs::addToSourceLines(c, kPlanUnfinished, given);
  c.execute(QStringLiteral("delete from scwgb where rtrim(单号) = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
}

}  // namespace production
