#include "core/OrderSteps.h"

#include <QSqlQuery>

#include "core/DocumentIndex.h"
#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "db/RowWrite.h"

namespace docs {

void writeOrder(db::Connection& c, const OrderType& type, const OrderHeader& h, const QList<DocumentLine>& lines) {
  QList<DocumentLine> counted;
  for (const DocumentLine& l : lines)
    if (l.counts()) counted << l;
  if (counted.isEmpty()) {
    if (type.silentWithoutLines) throw Refusal{};
    countedLines(lines);   // refuses with its message
  }
  const QString date = Clock::dateText(h.date);
  const QString delivery = Clock::dateText(h.delivery);
  double total = 0;
  // The partner column comes from the order type's fixed settings, never from input.
  db::RowSet rows;
  for (const DocumentLine& l : counted) {
    const double amount = fmt::roundMoney(l.amount);
    total += amount;
    rows.add(db::Row{{QStringLiteral("交货日期"), delivery},
                     {QStringLiteral("合同号"), h.contract}} + goodsFields(l) +
             db::Row{{QStringLiteral("单价"), fmt::roundMoney(l.price)},
                     {QStringLiteral("件数"), storedCount(l.count)},
                     {QStringLiteral("数量"), fmt::roundQuantity(l.quantity)},
                     {QStringLiteral("完成数量"), 0.0},
                     {QStringLiteral("金额"), amount},
                     {type.partnerColumn, h.partner},
                     {QStringLiteral("日期"), date},
                     {QStringLiteral("单号"), h.number},
                     {QStringLiteral("备注"), type.trimRemark ? l.remark.trimmed() : l.remark},
                     {QStringLiteral("业务员"), h.salesman},
                     {QStringLiteral("danwei"), h.unit}});
  }
  db::insertRows(c, type.lineTable, rows);
  IndexRow idx = indexRow(h, type.kind, type.lineTable, total);
  idx.contract = h.contract;
  idx.deadline = delivery;
  writeIndexRow(c, idx);
  WriteLog(c, h.operatorName, type.kind, QStringLiteral("保存"), h.number);
}

void eraseOrder(db::Connection& c, const OrderType& type, const QString& number, const QString& operatorName) {
  // An order another workstation has deleted meanwhile is refused: no second log row.
  lockIndexRowToErase(c, number, type.kind);
  // Every line is locked, not only the completed ones: a line being completed elsewhere right now
  // is then read as it stands once that save has ended. They are locked by goods code, the order
  // in which later documents complete them (addToSourceLines), so neither waits on the other in a
  // circle.
  QSqlQuery q = c.select(
      QStringLiteral("select coalesce(完成数量, 0) from %1 where 单号 = ? order by 货品编码, ID").arg(type.lineTable) +
          db::dialect::forUpdate(c),
      {number});
  while (q.next())
    if (q.value(0).toDouble() != 0) throw Refusal{type.completedRefusal, QStringLiteral("不能删除")};
  WriteLog(c, operatorName, type.kind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from %1 where 单号 = ?").arg(type.lineTable), {number});
  eraseIndexRow(c, number, type.kind);
}

}  // namespace docs
