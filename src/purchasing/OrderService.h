#pragma once
// Purchase orders: saving and deleting an order.
#include <QList>
#include <QString>

#include "core/OrderSteps.h"

namespace db {
class Connection;
}

namespace purchasing {

using OrderHeader = docs::OrderHeader;

using OrderLine = docs::DocumentLine;

// Stores the order under `h.number` inside the caller's transaction; throws docs::Refusal or db::DbError.
void writeOrder(db::Connection& c, const OrderHeader& h, const QList<OrderLine>& lines);
// Removes a saved order inside the caller's transaction; refused while any line has received goods.
void eraseOrder(db::Connection& c, const QString& number, const QString& operatorName);
QString orderReceivedMessage();
const docs::OrderType& orderType();   // "订单已有采购！除非先删除收货单！"

}  // namespace purchasing
