#pragma once
// Saving and deleting a sales invoice: stock taken out of the issuing warehouse, the lines, the
// sales-order lines' invoiced quantity, the index row, the receivable and the log, all in one
// transaction.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace sales {

// The header's warehouse issues every line; a line's `source` is the sales order it came from.
struct InvoiceHeader : docs::DocumentHeader {
  QString address;   // 送货地址, as typed
  QDate due;         // 收款期限
};
using InvoiceLine = docs::DocumentLine;

// Stores the invoice under `h.number` inside the caller's transaction; throws docs::Refusal (with
// the message to show) or db::DbError. A shortage never stops it: stock may go negative.
void writeInvoice(db::Connection& c, const InvoiceHeader& h, const QList<InvoiceLine>& lines);

// The whole save: number re-check, write, commit; `confirmRenumber` answers the renumber question.
docs::SaveOutcome saveInvoice(db::Connection& c, const InvoiceHeader& h, const QString& number,
                              const QList<InvoiceLine>& lines,
                              const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved invoice from its stored rows inside the caller's transaction: refused unless its
// one index row shows nothing received ("0") and nothing returned ("0"); stock given back to the
// stored warehouse, invoiced quantities taken off the order lines, lines, index row and receivable
// removed, logged.
void eraseInvoice(db::Connection& c, const QString& number, const QString& operatorName);

// The refusal when something is received or returned, or the number is no saved invoice.
QString invoiceSettledMessage();   // "单据已有收款或退货，除非先删除收款或退货单！"

}  // namespace sales
