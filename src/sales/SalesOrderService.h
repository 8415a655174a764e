#pragma once
// Sales orders: saving and deleting an order, each inside the caller's transaction. The order
// touches no stock and no ledger; invoices complete its lines.
#include <QList>
#include <QString>

#include "core/OrderSteps.h"

namespace db {
class Connection;
}

namespace sales {

using OrderHeader = docs::OrderHeader;

// Stores the order under `h.number`: lines with nothing invoiced, the index row (contract, the
// delivery date as 收款期限), the log. An order without a goods line is refused silently.
void writeSalesOrder(db::Connection& c, const OrderHeader& h, const QList<docs::DocumentLine>& lines);
// Removes a saved order; refused while an invoice has completed any of its lines.
void eraseSalesOrder(db::Connection& c, const QString& number, const QString& operatorName);
QString orderInvoicedMessage();   // "订单已有销售！除非先删除销售开单！"
const docs::OrderType& salesOrderType();

}  // namespace sales
