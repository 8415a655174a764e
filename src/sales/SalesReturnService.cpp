#include "sales/SalesReturnService.h"

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "sales/Receivables.h"
#include "sales/SaleSteps.h"

namespace sales {

namespace {
const QString kKind = QStringLiteral("销售退货");
const QString kLineTable = QStringLiteral("XStuihuo");
const docs::StoredColumns kStored{kLineTable, QStringLiteral("退入仓"), QStringLiteral("销售单号")};

// An invoice keeps its lines in xskd and owes what was not returned; any other number is a cash sale.
docs::ReturnSource soldDocument(const QString& number) {
  if (number.startsWith(QStringLiteral("KD"))) return {QStringLiteral("xskd"), true};
  return {QStringLiteral("XKXSb"), false};
}

QList<docs::ReturnedLine> marks(const QList<docs::DocumentLine>& lines) {
  QList<docs::ReturnedLine> out;
  for (const docs::DocumentLine& l : lines) out << docs::ReturnedLine{l.source, l.code.trimmed(), l.quantity, l.amount};
  return out;
}
}  // namespace

void writeSalesReturn(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines) {
  const QList<docs::DocumentLine> counted = storedSaleLines(lines);
  docs::lockReturnSources(c, marks(counted));
  moveStock(c, counted, h.warehouse, +1);

  const QString date = Clock::dateText(h.date);
  for (const docs::DocumentLine& l : counted)
    c.execute(QStringLiteral("insert into XStuihuo (单号, 日期, 客户, 退入仓, 业务员, 货品编码, 品名规格, 货品类别, 货品属性, 单位, "
                             "danwei, 单价, 件数, 数量, 金额, 备注, 销售单号) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {h.number, date, h.partner, h.warehouse, h.salesman, l.code.trimmed(), l.name.trimmed(), l.category.trimmed(),
               QStringLiteral("库存商品"), l.unit.trimmed(), h.unit, fmt::roundMoney(l.price), docs::storedCount(l.count),
               fmt::roundQuantity(l.quantity), fmt::roundMoney(l.amount), l.remark.trimmed(), l.source.trimmed()});
  docs::markReturnedSources(c, marks(counted), +1, soldDocument);

  const double total = storedTotal(counted);
  docs::IndexRow idx = docs::indexRow(h, kKind, kLineTable, total);
  idx.warehouse = h.warehouse.trimmed();
  docs::writeIndexRow(c, idx);
  ledger::post(c, receivablesKind(), receivablesPosting(PostingKind::Return, h.partner, date, h.number, total));
  WriteLog(c, h.operatorName, kKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveSalesReturn(db::Connection& c, const docs::DocumentHeader& h, const QString& number,
                                  const QList<docs::DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  docs::DocumentHeader proposed = h;
  proposed.number = number;
  return docs::saveDocument(c, *docs::typeByPrefix(QStringLiteral("XT")), proposed, confirm,
                            [&](const docs::DocumentHeader& numbered) { writeSalesReturn(c, numbered, lines); });
}

void eraseSalesReturn(db::Connection& c, const QString& number, const QString& operatorName) {
  docs::lockIndexRowToErase(c, number, kKind);
  const QList<docs::StoredLine> stored = docs::storedLines(c, kStored, number);
  QList<docs::ReturnedLine> returned;
  for (const docs::StoredLine& l : stored) returned << docs::ReturnedLine{l.source, l.code, l.quantity, l.amount};
  docs::lockReturnSources(c, returned);
  // The goods leave the warehouse they were stored with.
  docs::undoStoredLines(c, stored, -1, nullptr);
  // A return of nothing still standing against the sale keeps it from being deleted.
  docs::markReturnedSources(c, returned, -1, soldDocument, [&](const QString& sold) {
    return c.scalar(QStringLiteral("select count(*) from XStuihuo where 销售单号 = ? and 单号 <> ?"), {sold, number}).toInt() > 0;
  });
  WriteLog(c, operatorName, kKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from XStuihuo where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
  ledger::erasePostings(c, receivablesKind(), number);
}

}  // namespace sales
