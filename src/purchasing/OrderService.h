#pragma once
// Purchase orders: saving and deleting an order, and what the order chooser reads and writes
// (a supplier's open orders, their outstanding lines, closing a fully received order).
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"
#include "core/NumberFormat.h"

namespace db {
class Connection;
}

namespace purchasing {

struct OrderHeader : docs::DocumentHeader {
  QDate delivery;      // 交货日期
  QString contract;    // 合同号
};

using OrderLine = docs::DocumentLine;

// Stores the order under `h.number` inside the caller's transaction; throws docs::Refusal or db::DbError.
void writeOrder(db::Connection& c, const OrderHeader& h, const QList<OrderLine>& lines);
// Removes a saved order inside the caller's transaction; refused while any line has received goods.
void eraseOrder(db::Connection& c, const QString& number, const QString& operatorName);
QString orderReceivedMessage();   // "订单已有采购！除非先删除收货单！"

// One row of the chooser's list.
struct OpenOrder {
  QString date, number, supplier, remark, done;
  double amount = 0;
};
// The supplier's orders dated from..to that are not closed, newest number first.
QList<OpenOrder> openOrders(db::Connection& c, const QString& supplier, const QDate& from, const QDate& to);

struct StoredOrderLine {
  qint64 id = 0;
  QString code, name, category, attribute, unit, remark, salesman;
  double price = 0, quantity = 0, received = 0;
  std::optional<double> count;
  // What is still to come: ordered minus received, never below 0.
  double outstanding() const {
    const double left = fmt::roundQuantity(quantity - received);
    return left > 0 ? left : 0;
  }
};
QList<StoredOrderLine> orderLines(db::Connection& c, const QString& number);
// Marks the order 执行完毕 "是" when it has lines and none is outstanding; returns whether it did.
bool closeIfFullyReceived(db::Connection& c, const QString& number);

}  // namespace purchasing
