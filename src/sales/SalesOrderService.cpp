/*
 * Ties the shared order steps to sales orders: the write and the erase each pass the one
 * description from salesOrderType() on the caller's connection, and the refusals come from those
 * steps.
 */
#include "sales/SalesOrderService.h"

namespace sales {

QString orderInvoicedMessage() { return QStringLiteral("订单已有销售！除非先删除销售开单！"); }

const docs::OrderType& salesOrderType() {
  // Built on the first call and never changed, so the returned reference stays valid for later
  // callers.
  static const docs::OrderType t{QStringLiteral("销售订单"), QStringLiteral("XsDDb"), QStringLiteral("客户"),
                                 orderInvoicedMessage(), true, true};
  return t;
}

void writeSalesOrder(db::Connection& c, const OrderHeader& h, const QList<docs::DocumentLine>& lines) {
  docs::writeOrder(c, salesOrderType(), h, lines);
}

void eraseSalesOrder(db::Connection& c, const QString& number, const QString& operatorName) {
  docs::eraseOrder(c, salesOrderType(), number, operatorName);
}

}  // namespace sales
