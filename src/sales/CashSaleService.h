#pragma once
// Saving and deleting a cash sale: goods out of one warehouse to a customer who pays on the spot.
// Stock, the lines, the index row, a receivable settled in the same posting and the log, all in one
// transaction.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace sales {

struct CashSaleHeader : docs::DocumentHeader {
  QString address;   // 送货地址, as typed
};

// Stores the cash sale under `h.number` inside the caller's transaction; throws docs::Refusal (with
// the message to show) or db::DbError. A shortage never stops it: stock may go negative.
void writeCashSale(db::Connection& c, const CashSaleHeader& h, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit; `confirmRenumber` answers the renumber question.
docs::SaveOutcome saveCashSale(db::Connection& c, const CashSaleHeader& h, const QString& number,
                               const QList<docs::DocumentLine>& lines,
                               const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved cash sale from its stored rows inside the caller's transaction: refused unless its
// one index row shows nothing returned ("0"); stock given back to the stored warehouse, lines,
// index row and posting removed, logged.
void eraseCashSale(db::Connection& c, const QString& number, const QString& operatorName);

// The refusal when something is returned, or the number is no saved cash sale.
QString cashSaleReturnedMessage();   // "单据已有退货，除非先删除相关退货单！"

}  // namespace sales
