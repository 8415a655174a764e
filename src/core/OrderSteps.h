#pragma once
// Saving and deleting an order (purchase or sales): its lines with nothing completed yet, its index
// row carrying the contract and the delivery date, and the log; the delete refused while a later
// document has completed any line. No stock and no ledger are touched.
#include <QDate>
#include <QList>
#include <QString>

#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace docs {

struct OrderHeader : DocumentHeader {
  QDate delivery;      // 交货日期
  QString contract;    // 合同号
};

// What tells one order type from another.
struct OrderType {
  QString kind;            // 业务类型: "采购订单"
  QString lineTable;       // "CgddB"
  QString partnerColumn;   // the line's partner column: "供应商"
  QString completedRefusal;   // the delete's refusal while a line is completed
  bool trimRemark = false;    // the line's remark stored trimmed
  bool silentWithoutLines = false;   // an order without a goods line saves nothing and says nothing
};

// Stores the order under `h.number` inside the caller's transaction; throws Refusal or db::DbError.
void writeOrder(db::Connection& c, const OrderType& type, const OrderHeader& h, const QList<DocumentLine>& lines);
// Removes a saved order inside the caller's transaction. Every line of the order is read locked
// (on PostgreSQL), so a later document completing a line meanwhile elsewhere is either seen here
// (refused, title "不能删除") or waits and then completes nothing. An order no longer indexed is
// refused as lockIndexRowToErase says.
void eraseOrder(db::Connection& c, const OrderType& type, const QString& number, const QString& operatorName);

}  // namespace docs
