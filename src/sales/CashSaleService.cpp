#include "sales/CashSaleService.h"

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
const QString kKind = QStringLiteral("现款销售");
const QString kLineTable = QStringLiteral("XKXSb");
const docs::StoredColumns kStored{kLineTable, QStringLiteral("出货仓"), QString()};
}  // namespace

QString cashSaleReturnedMessage() { return QStringLiteral("单据已有退货，除非先删除相关退货单！"); }

void writeCashSale(db::Connection& c, const CashSaleHeader& h, const QList<docs::DocumentLine>& lines) {
  const QList<docs::DocumentLine> counted = storedSaleLines(lines);
  moveStock(c, counted, h.warehouse, -1);

  const QString date = Clock::dateText(h.date);
  db::RowSet rows;
  for (const docs::DocumentLine& l : counted)
    rows.add(db::Row{{QStringLiteral("单号"), h.number},
                     {QStringLiteral("日期"), date},
                     {QStringLiteral("客户"), h.partner},
                     {QStringLiteral("出货仓"), h.warehouse},
                     {QStringLiteral("送货地址"), h.address},
                     {QStringLiteral("业务员"), h.salesman}} + docs::goodsFields(l, docs::WithProcess::No, QStringLiteral("库存商品")) +
             db::Row{{QStringLiteral("danwei"), h.unit},
                     {QStringLiteral("单价"), fmt::roundMoney(l.price)},
                     {QStringLiteral("件数"), docs::storedCount(l.count)},
                     {QStringLiteral("数量"), fmt::roundQuantity(l.quantity)},
                     {QStringLiteral("金额"), fmt::roundMoney(l.amount)},
                     {QStringLiteral("备注"), l.remark.trimmed()},
                     {QStringLiteral("退货数量"), 0.0}});
  db::insertRows(c, kLineTable, rows);
  // The index row, the posting and the print all carry the total of the lines written.
  const double total = storedTotal(counted);

  docs::IndexRow idx = docs::indexRow(h, kKind, kLineTable, total);
  idx.warehouse = h.warehouse.trimmed();
  idx.returned = QStringLiteral("0");   // paid on the spot: nothing to pay later
  docs::writeIndexRow(c, idx);
  ledger::post(c, receivablesKind(), receivablesPosting(PostingKind::CashSale, h.partner, date, h.number, total));
  WriteLog(c, h.operatorName, kKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveCashSale(db::Connection& c, const CashSaleHeader& h, const QString& number,
                               const QList<docs::DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return docs::saveHeader(c, *docs::typeByPrefix(QStringLiteral("XK")), h, number, confirm,
                          [&](const CashSaleHeader& numbered) { writeCashSale(c, numbered, lines); });
}

void eraseCashSale(db::Connection& c, const QString& number, const QString& operatorName) {
  // Read and locked inside the transaction, so a return saved meanwhile elsewhere is seen. Only
  // "0" lets it go ("0.00" too is a return of nothing that still stands).
  const docs::IndexState idx = docs::lockIndexRowToErase(c, number, kKind);
  if (idx.rows != 1 || idx.returned) throw docs::Refusal{cashSaleReturnedMessage(), QStringLiteral("不能删除")};

  // Each line goes back into the warehouse it was stored with.
  docs::undoStoredLines(c, docs::storedLines(c, kStored, number), +1, nullptr);
  WriteLog(c, operatorName, kKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from XKXSb where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
  ledger::erasePostings(c, receivablesKind(), number);
}

}  // namespace sales
