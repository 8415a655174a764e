#pragma once
// Saving and deleting a purchase receipt: stock raised in the receiving warehouse, the lines, the
// purchase-order lines' received quantity, the index row, the payable and the log, all in one
// transaction.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace purchasing {

// The receipt's warehouse is the header's; a line's `source` is the purchase order it came from.
using ReceiptHeader = docs::DocumentHeader;
using ReceiptLine = docs::DocumentLine;

// Stores the receipt under `h.number` inside the caller's transaction; throws docs::Refusal (with
// the message to show) or db::DbError.
void writeReceipt(db::Connection& c, const ReceiptHeader& h, const QList<ReceiptLine>& lines);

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
