/*
 * Binds the shared saving and deleting of orders to the purchase order's type; the caller owns the
 * transaction.
 */
#include "purchasing/OrderService.h"

namespace purchasing {

QString orderReceivedMessage() { return QStringLiteral("订单已有采购！除非先删除收货单！"); }

// Built once on first use, so saving and deleting share one description and one refusal message.
const docs::OrderType& orderType() {
  static const docs::OrderType t{QStringLiteral("采购订单"), QStringLiteral("CgddB"), QStringLiteral("供应商"),
                                 orderReceivedMessage()};
  return t;
}

void writeOrder(db::Connection& c, const OrderHeader& h, const QList<OrderLine>& lines) {
  docs::writeOrder(c, orderType(), h, lines);
}

void eraseOrder(db::Connection& c, const QString& number, const QString& operatorName) {
  docs::eraseOrder(c, orderType(), number, operatorName);
}

}  // namespace purchasing
