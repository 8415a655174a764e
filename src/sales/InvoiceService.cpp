/*
 * Writes a sales invoice into stock, line rows, order progress, the index and the receivables
 * ledger, and takes all of it back again. saveInvoice gets the number settled by docs::saveHeader,
 * which hands the numbered header to writeInvoice. eraseInvoice works from the stored rows, so it
 * needs no header from the caller. Both directions share the constants below, and a change to what
 * one writes needs its counterpart in the other.
 */
#include "sales/InvoiceService.h"

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "sales/Receivables.h"
#include "sales/SaleSteps.h"

namespace sales {

namespace {
// Table and column names must match those writeInvoice fills, because the delete reads the
// warehouse and order number back through them.
const docs::StoredColumns kInvoiceStored{QStringLiteral("xskd"), QStringLiteral("出货仓"), QStringLiteral("销售订单号")};
const QString kInvoiceKind = QStringLiteral("销售开单");
const QString kInvoiceLineTable = QStringLiteral("xskd");

// The order lines an invoice line completes.
const docs::SourceColumn kOrderInvoiced{QStringLiteral("XsDDb"), QStringLiteral("完成数量")};
}  // namespace

QString invoiceSettledMessage() { return QStringLiteral("单据已有收款或退货，除非先删除收款或退货单！"); }

void writeInvoice(db::Connection& c, const InvoiceHeader& h, const QList<InvoiceLine>& lines) {
  // Stock, rows, order progress and total all use this one list; mixing in `lines` could let them
  // disagree.
  const QList<InvoiceLine> counted = storedSaleLines(lines);
  moveStock(c, counted, h.warehouse, -1);

  const QString date = Clock::dateText(h.date);
  const QString due = Clock::dateText(h.due);
  QList<docs::SourceAdd> invoiced;
  db::RowSet rows;
  for (const InvoiceLine& l : counted) {
    rows.add(db::Row{{QStringLiteral("单号"), h.number},
                     {QStringLiteral("日期"), date},
                     {QStringLiteral("客户"), h.partner},
                     {QStringLiteral("出货仓"), h.warehouse},
                     {QStringLiteral("业务员"), h.salesman},
                     {QStringLiteral("送货地址"), h.address},
                     {QStringLiteral("收款期限"), due}} + docs::goodsFields(l) +
             db::Row{{QStringLiteral("单价"), fmt::roundMoney(l.price)},
                     {QStringLiteral("件数"), docs::storedCount(l.count)},
                     {QStringLiteral("数量"), fmt::roundQuantity(l.quantity)},
                     {QStringLiteral("金额"), fmt::roundMoney(l.amount)},
                     {QStringLiteral("备注"), l.remark.trimmed()},
                     {QStringLiteral("danwei"), h.unit},
                     {QStringLiteral("退货数量"), 0.0},
                     {QStringLiteral("销售订单号"), l.source}});
    // A line without an order, even one whose source is only blanks, is stored and moves stock but
    // completes nothing.
    if (!l.source.trimmed().isEmpty()) invoiced << docs::SourceAdd{l.source, l.code.trimmed(), l.quantity};
  }
  db::insertRows(c, kInvoiceLineTable, rows);
  docs::addToSourceLines(c, kOrderInvoiced, invoiced);
  // One total feeds both the index row and the receivable, so the two start out equal.
  const double total = storedTotal(counted);

  docs::IndexRow idx = docs::settledLaterIndexRow(h, kInvoiceKind, kInvoiceLineTable, total);
  // The overdue list compares deadlines as text with Clock::dateText of today, so the deadline has
  // to be in that same form.
  idx.deadline = due;
  docs::writeIndexRow(c, idx);
  ledger::post(c, receivablesKind(), receivablesPosting(PostingKind::Invoice, h.partner, date, h.number, total));
  WriteLog(c, h.operatorName, kInvoiceKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveInvoice(db::Connection& c, const InvoiceHeader& h, const QString& number,
                              const QList<InvoiceLine>& lines, const std::function<bool(const QString&)>& confirm) {
  // The write takes `numbered`, not `h`, since the number may change on the way; the "KD" type
  // must exist because the result is dereferenced.
  return docs::saveHeader(c, *docs::typeByPrefix(QStringLiteral("KD")), h, number, confirm,
                          [&](const InvoiceHeader& numbered) { writeInvoice(c, numbered, lines); });
}

void eraseInvoice(db::Connection& c, const QString& number, const QString& operatorName) {
  // Read and locked inside the transaction, so a receipt or return saved meanwhile elsewhere is
  // seen. Only "0" in both columns lets it go; a number without exactly one index row is refused.
  const docs::IndexState idx = docs::lockIndexRowToErase(c, number, kInvoiceKind);
  // Thrown before anything is changed, so an unknown number (rows 0) leaves stock and ledger as
  // they were.
  if (idx.rows != 1 || idx.settled) throw docs::Refusal{invoiceSettledMessage(), QStringLiteral("不能删除")};

  // Must come before the delete below: once the rows are gone there is nothing to tell which goods
  // and order quantities to give back.
  const QList<docs::StoredLine> stored = docs::storedLines(c, kInvoiceStored, number);
  // Each line is undone in the warehouse it was stored with.
  docs::undoStoredLines(c, stored, +1, &kOrderInvoiced);
  WriteLog(c, operatorName, kInvoiceKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from xskd where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kInvoiceKind);
  ledger::erasePostings(c, receivablesKind(), number);
}

}  // namespace sales
