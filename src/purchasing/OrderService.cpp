#include "purchasing/OrderService.h"

#include <QSqlQuery>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"

namespace purchasing {

namespace {
const QString kKind = QStringLiteral("采购订单");

}  // namespace

QString orderReceivedMessage() { return QStringLiteral("订单已有采购！除非先删除收货单！"); }

void writeOrder(db::Connection& c, const OrderHeader& h, const QList<OrderLine>& lines) {
  const QList<OrderLine> counted = docs::countedLines(lines);
  const QString date = Clock::dateText(h.date);
  const QString delivery = Clock::dateText(h.delivery);
  double total = 0;
  for (const OrderLine& l : counted) {
    const double amount = fmt::roundMoney(l.amount);
    total += amount;
    c.execute(QStringLiteral("insert into CgddB (交货日期, 合同号, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 单价, 件数, 数量, 完成数量, "
                             "金额, 供应商, 日期, 单号, 备注, 业务员, danwei) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
              {delivery, h.contract, l.code.trimmed(), l.name.trimmed(), l.category.trimmed(), l.attribute.trimmed(),
               l.unit.trimmed(), fmt::roundMoney(l.price),
               l.count ? QVariant(fmt::roundQuantity(*l.count)) : QVariant(),
               fmt::roundQuantity(l.quantity), amount, h.partner, date, h.number, l.remark, h.salesman, h.unit});
  }
  docs::IndexRow idx = docs::indexRow(h, kKind, QStringLiteral("CgddB"), total);
  idx.contract = h.contract;
  idx.deadline = delivery;
  docs::writeIndexRow(c, idx);
  WriteLog(c, h.operatorName, kKind, QStringLiteral("保存"), h.number);
}

void eraseOrder(db::Connection& c, const QString& number, const QString& operatorName) {
  // Received quantities are read inside the transaction, so a receipt saved meanwhile elsewhere
  // either is seen here or waits for the delete.
  QSqlQuery q = c.select(QStringLiteral("select ID from CgddB where 单号 = ? and coalesce(完成数量, 0) <> 0") +
                             db::dialect::forUpdate(c),
                         {number});
  if (q.next()) throw docs::Refusal{orderReceivedMessage(), QStringLiteral("不能删除")};
  WriteLog(c, operatorName, kKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from CgddB where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
}

QList<OpenOrder> openOrders(db::Connection& c, const QString& supplier, const QDate& from, const QDate& to) {
  QList<OpenOrder> out;
  QSqlQuery q = c.select(QStringLiteral("select 日期, 单号, 名称, 金额, 备注, 执行完毕 from SearchDG where rtrim(名称) = rtrim(?) "
                                        "and 日期 >= ? and 日期 <= ? and 业务类型 = ? and coalesce(执行完毕, '') <> '是' "
                                        "order by 单号 desc"),
                         {supplier, Clock::dateText(from), Clock::dateText(to), kKind});
  while (q.next())
    out << OpenOrder{q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(3).toDouble()};
  return out;
}

QList<StoredOrderLine> orderLines(db::Connection& c, const QString& number) {
  QList<StoredOrderLine> out;
  QSqlQuery q = c.select(QStringLiteral("select ID, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 备注, 业务员, 单价, 数量, 完成数量, 件数 "
                                        "from CgddB where 单号 = ? order by ID"),
                         {number});
  while (q.next()) {
    StoredOrderLine l;
    l.id = q.value(0).toLongLong();
    l.code = q.value(1).toString().trimmed();
    l.name = q.value(2).toString().trimmed();
    l.category = q.value(3).toString().trimmed();
    l.attribute = q.value(4).toString().trimmed();
    l.unit = q.value(5).toString().trimmed();
    l.remark = q.value(6).toString();
    l.salesman = q.value(7).toString().trimmed();
    l.price = q.value(8).toDouble();
    l.quantity = q.value(9).toDouble();
    l.received = q.value(10).toDouble();
    if (!q.value(11).isNull()) l.count = q.value(11).toDouble();
    out << l;
  }
  return out;
}

bool closeIfFullyReceived(db::Connection& c, const QString& number) {
  db::Transaction tx(c);
  const QList<StoredOrderLine> lines = orderLines(c, number);
  if (lines.isEmpty()) return false;
  for (const StoredOrderLine& l : lines)
    if (l.outstanding() > 0) return false;
  c.execute(QStringLiteral("update SearchDG set 执行完毕 = ? where 单号 = ? and 业务类型 = ?"),
            {QStringLiteral("是"), number, kKind});
  tx.commit();
  return true;
}

}  // namespace purchasing
