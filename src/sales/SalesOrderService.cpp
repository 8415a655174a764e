#include "sales/SalesOrderService.h"

namespace sales {

namespace {
const docs::OrderType& orderType() {
  static const docs::OrderType t{QStringLiteral("销售订单"), QStringLiteral("XsDDb"), QStringLiteral("客户"),
                                 orderInvoicedMessage(), true, true};
  return t;
}
}  // namespace

QString orderInvoicedMessage() { return QStringLiteral("订单已有销售！除非先删除销售开单！"); }

void writeSalesOrder(db::Connection& c, const OrderHeader& h, const QList<docs::DocumentLine>& lines) {
  docs::writeOrder(c, orderType(), h, lines);
}

void eraseSalesOrder(db::Connection& c, const QString& number, const QString& operatorName) {
  docs::eraseOrder(c, orderType(), number, operatorName);
}

}  // namespace sales
