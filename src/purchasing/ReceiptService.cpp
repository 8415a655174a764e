#include "purchasing/ReceiptService.h"

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/StockPass.h"
#include "purchasing/Payables.h"

namespace purchasing {

namespace {
const docs::StoredColumns kStored{QStringLiteral("Csouhuo"), QStringLiteral("进货仓"), QStringLiteral("采购订单号")};
const QString kKind = QStringLiteral("采购收货");


// The order lines a receipt line received into.
const docs::SourceColumn kOrderReceived{QStringLiteral("CgddB"), QStringLiteral("完成数量")};
}  // namespace

QString receiptSettledMessage() { return QStringLiteral("单据已有付款或退货，除非先删除付款或退货单！"); }

void writeReceipt(db::Connection& c, const ReceiptHeader& h, const QList<ReceiptLine>& lines) {
  const QList<ReceiptLine> counted = docs::countedLines(lines);
  const QString warehouse = h.warehouse.trimmed();

  // The posting makes the same checks as the stock check (goods and warehouse row exist, with its
  // messages), and a refused posting undoes the whole save, so nothing needs checking ahead. A short
  // stock does not matter to a receipt.
  QList<stock::Move> moves;
  for (const ReceiptLine& l : counted) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, {}};
  stock::postLines(c, moves, +1);

  const QString date = Clock::dateText(h.date);
  double total = 0;
  QList<docs::SourceAdd> received;
  db::RowSet rows;
  rows.reserve(counted.size());
  for (const ReceiptLine& l : counted) {
    const double amount = fmt::roundMoney(l.amount);
    total += amount;
    rows.add(db::Row{{QStringLiteral("进货仓"), h.warehouse}} + docs::goodsFields(l) +
             db::Row{{QStringLiteral("成本价格"), fmt::roundMoney(l.price)},
                     {QStringLiteral("件数"), docs::storedCount(l.count)},
                     {QStringLiteral("数量"), fmt::roundQuantity(l.quantity)},
                     {QStringLiteral("金额"), amount},
                     {QStringLiteral("供应商"), h.partner},
                     {QStringLiteral("日期"), date},
                     {QStringLiteral("单号"), h.number},
                     {QStringLiteral("备注"), l.remark.trimmed()},
                     {QStringLiteral("danwei"), h.unit.trimmed()},
                     {QStringLiteral("业务员"), h.salesman},
                     {QStringLiteral("退货数量"), 0.0},
                     {QStringLiteral("采购订单号"), l.source}});
    if (!l.source.trimmed().isEmpty()) received << docs::SourceAdd{l.source, l.code.trimmed(), l.quantity};
  }
  db::insertRows(c, QStringLiteral("Csouhuo"), rows);
  docs::addToSourceLines(c, kOrderReceived, received);
  total = fmt::roundMoney(total);

  docs::writeIndexRow(c, docs::settledLaterIndexRow(h, kKind, QStringLiteral("Csouhuo"), total));
  ledger::post(c, payablesKind(), {h.partner, date, h.number, kKind, total});
  WriteLog(c, h.operatorName, kKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveReceipt(db::Connection& c, const ReceiptHeader& h, const QString& number,
                              const QList<ReceiptLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return docs::saveHeader(c, *docs::typeByPrefix(QStringLiteral("SH")), h, number, confirm,
                          [&](const ReceiptHeader& numbered) { writeReceipt(c, numbered, lines); });
}

void eraseReceipt(db::Connection& c, const QString& number, const QString& operatorName) {
  // Read inside the transaction (and locked on PostgreSQL), so a payment or return saved meanwhile
  // elsewhere cannot slip in between the test and the delete.
  const docs::IndexState idx = docs::lockIndexRowToErase(c, number, kKind);
  if (idx.rows != 1 || idx.settled) throw docs::Refusal{receiptSettledMessage(), QStringLiteral("不能删除")};

  const QList<docs::StoredLine> stored = docs::storedLines(c, kStored, number);
  // Each line is undone in the warehouse it was stored with.
  docs::undoStoredLines(c, stored, -1, &kOrderReceived);
  WriteLog(c, operatorName, kKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from Csouhuo where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
  ledger::erasePostings(c, payablesKind(), number);
}

}  // namespace purchasing
