#pragma once
// Saving and deleting a purchase receipt: stock raised in the receiving warehouse, the lines, the
// purchase-order lines' received quantity, the index row, the payable and the log, all in one
// transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "purchasing/GoodsLine.h"
#include "core/DocumentIndex.h"

namespace db {
class Connection;
}

namespace purchasing {

struct ReceiptHeader {
  QDate date;
  QString supplier;    // as shown, untrimmed
  QString warehouse;   // 进货仓, untrimmed
  QString salesman;    // 业务员
  QString unit;        // the counting unit of 件数 (danwei)
  QString operatorName;
};

struct ReceiptLine : GoodsLine {
  QString order;   // 采购订单号 the line came from, or empty
};

// Stores the receipt under `number` inside the caller's transaction; throws docs::Refusal (with
// the message to show, or empty when a stock routine has shown it) or db::DbError.
void writeReceipt(db::Connection& c, const QString& number, const ReceiptHeader& h, const QList<ReceiptLine>& lines);

// The whole save: number re-check, write, commit; `confirmRenumber` answers the renumber question.
docs::SaveOutcome saveReceipt(db::Connection& c, const ReceiptHeader& h, const QString& number,
                              const QList<ReceiptLine>& lines,
                              const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved receipt from its stored rows inside the caller's transaction: refused unless the
// index row shows nothing paid and nothing returned; stock taken out of the stored warehouse,
// received quantities given back to the order lines, lines, index row and payable removed, logged.
void eraseReceipt(db::Connection& c, const QString& number, const QString& operatorName);

// The refusal when something is paid or returned.
QString receiptSettledMessage();   // "单据已有付款或退货，除非先删除付款或退货单！"

}  // namespace purchasing
