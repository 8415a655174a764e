#include "production/GoodsInService.h"

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"
#include "production/WageLines.h"

namespace goodsin {

namespace {
const QString kGoodsInLogObject = QStringLiteral("入库单");
const docs::StoredColumns kStored{QStringLiteral("CPjc"), QStringLiteral("入库仓"), {}, QStringLiteral("加工工序")};
}  // namespace

const docs::DocumentType& type() { return *docs::typeByPrefix(QStringLiteral("JC")); }

void writeGoodsIn(db::Connection& c, const GoodsInHeader& h, const QList<docs::DocumentLine>& lines) {
  if (h.base.partner.isEmpty() || h.base.warehouse.isEmpty())
    throw docs::Refusal{QStringLiteral("请添写完整!"), QStringLiteral("提示")};
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  const QString warehouse = h.base.warehouse.trimmed();

  // Every line's goods, warehouse row and process are checked before anything is posted.
  QList<stock::Move> moves;
  for (const docs::DocumentLine& l : counted) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, l.process.trimmed()};
  stock::require(stock::postPresent(c, moves, +1));

  const QString date = Clock::dateText(h.base.date);
  const QVariant wageMark = h.wages ? QVariant(1) : QVariant();
  double total = 0;
  QList<docs::DocumentLine> stored;   // as written: the quantity rounded as stored
  db::RowSet rows;
  for (docs::DocumentLine l : counted) {
    const double quantity = l.quantity = fmt::roundQuantity(l.quantity);
    stored << l;
    const double price = fmt::roundMoney(l.price);
    const double amount = fmt::roundMoney(quantity * price);
    total += amount;
    rows.add(db::Row{{QStringLiteral("入库仓"), h.base.warehouse}, {QStringLiteral("入库人"), h.base.salesman}} +
             docs::stockLineFields(l, h.base, date, amount) +
             db::Row{{QStringLiteral("部门"), h.base.partner},
                     {QStringLiteral("生产批次"), h.batch},
                     {QStringLiteral("生产计划单号"), l.source.trimmed()},
                     {QStringLiteral("scjj"), wageMark}});
  }
  db::insertRows(c, QStringLiteral("CPjc"), rows);

  docs::IndexRow row = docs::indexRow(h.base, type().kind, type().lineTable, fmt::roundMoney(total));
  row.salesman = QStringLiteral("");   // the index row of a goods-in names no person and no warehouse
  docs::writeIndexRow(c, row);

  if (h.wages) production::writeWageLines(c, {h.base.date, h.base.partner, h.base.salesman}, stored);

  WriteLog(c, h.base.operatorName, kGoodsInLogObject, QStringLiteral("保存"), h.base.number);
}

docs::SaveOutcome saveGoodsIn(db::Connection& c, const GoodsInHeader& h, const QList<docs::DocumentLine>& lines,
                              const std::function<bool(const QString&)>& confirm) {
  return docs::saveHeader(c, type(), h, h.base.number, confirm,
                          [&](const GoodsInHeader& numbered) { writeGoodsIn(c, numbered, lines); });
}

void eraseGoodsIn(db::Connection& c, const QString& number, const QString& operatorName) {
  const QString trimmed = number.trimmed();
  // A number without lines: nothing happens, and nothing is said.
  if (!c.scalar(QStringLiteral("select count(*) from CPjc where rtrim(单号) = ?"), {trimmed}).toInt()) throw docs::Refusal{};
  // The index row is locked first, so two workstations deleting one document take turns and the
  // second finds it gone.
  docs::lockIndexRowToErase(c, trimmed, type().kind);
  const QList<docs::StoredLine> stored = docs::storedLines(c, kStored, trimmed);
  QList<stock::Move> moves;
  for (const docs::StoredLine& s : stored)
    if (!s.code.isEmpty()) moves << stock::Move{s.code, s.quantity, s.warehouse, s.process};
  // Checked and taken back in one pass: the first line whose goods, warehouse row or process is
  // missing refuses before anything stands.
  stock::require(stock::postPresent(c, moves, -1));
  WriteLog(c, operatorName, kGoodsInLogObject, QStringLiteral("删除"), trimmed);
  c.execute(QStringLiteral("delete from CPjc where rtrim(单号) = ?"), {trimmed});
  docs::eraseIndexRow(c, trimmed, type().kind);
}

}  // namespace goodsin
