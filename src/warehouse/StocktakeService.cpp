/*
 * Saves and deletes stocktakes, whose lines hold the difference found and not the quantity
 * counted. A save posts the differences to the stock, then stores the lines in Kcpd with an index
 * row and a log entry; a delete reads those lines back and posts them with the opposite sign.
 * Stock is posted before the rows are written or removed, so both belong inside one transaction.
 */
#include "warehouse/StocktakeService.h"

#include <QSqlQuery>

#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/OperationLog.h"
#include "core/Stock.h"
#include "core/StockPass.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "db/RowWrite.h"

namespace warehouse {

namespace {
// Names the index row when it is written, locked and erased, so a changed text would no longer
// find stocktakes already stored.
const QString kKind = QStringLiteral("库存盘点");

}  // namespace

void writeStocktake(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines) {
  const QString warehouse = h.warehouse.trimmed();
  if (warehouse.isEmpty()) throw docs::Refusal{QStringLiteral("请添写完整!"), QStringLiteral("提示")};
  QList<docs::DocumentLine> counted;
  QList<stock::Move> moves;
  for (const docs::DocumentLine& l : lines)
    if (l.counts()) {
      counted << l;
      moves << stock::Move{l.code.trimmed(), l.quantity, warehouse, l.process.trimmed()};
    }
  // A document without lines must not be stored: eraseStocktake refuses a number that has none, so
  // it could not be deleted again.
  if (counted.isEmpty()) throw docs::Refusal{QStringLiteral("没有满足条件的记录要保存！"), QString()};
  // The goods, its row in the warehouse and its process must exist; the stock held does not matter.
  stock::require(stock::postPresent(c, moves, +1));

  const QString date = Clock::dateText(h.date);
  double total = 0;
  db::RowSet rows;
  for (const docs::DocumentLine& l : counted) {
    // Price and amount are rounded before they are summed, so the index total agrees with the
    // stored lines: -3 at 2.50 gives -7.50, +2 at 4.00 gives 8.00, and the total is 0.50.
    const double difference = fmt::roundQuantity(l.quantity), price = fmt::roundMoney(l.price);
    const double amount = fmt::roundMoney(difference * price);
    total += amount;
    rows.add(db::Row{{QStringLiteral("盘点仓"), warehouse}} + docs::goodsFields(l, docs::WithProcess::Yes) +
             db::Row{{QStringLiteral("成本价格"), price},
                     {QStringLiteral("盈亏数量"), difference},
                     {QStringLiteral("金额"), amount},
                     {QStringLiteral("日期"), date},
                     {QStringLiteral("单号"), h.number},
                     {QStringLiteral("备注"), l.remark.trimmed()}});
  }
  db::insertRows(c, QStringLiteral("Kcpd"), rows);
  docs::IndexRow idx = docs::indexRow(h, kKind, QStringLiteral("Kcpd"), fmt::roundMoney(total));
  idx.name = warehouse;
  idx.salesman = QStringLiteral("");
  docs::writeIndexRow(c, idx);
  WriteLog(c, h.operatorName, kKind, QStringLiteral("保存"), h.number);
}

docs::SaveOutcome saveStocktake(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines,
                                const std::function<bool(const QString&)>& confirm) {
  // The write takes the header passed to it, not `h`, because the number may have changed during
  // the save.
  return docs::saveDocument(c, *docs::typeByPrefix(QStringLiteral("PD")), h, confirm,
                            [&](const docs::DocumentHeader& numbered) { writeStocktake(c, numbered, lines); });
}

void eraseStocktake(db::Connection& c, const QString& number, const QString& operatorName) {
  // Locked first, so two workstations deleting one stocktake take turns; the second finds nothing to undo.
  if (docs::lockIndexRow(c, number, kKind).rows == 0) throw docs::Refusal{};
  QList<stock::Move> moves;
  QStringList units;
  QSqlQuery q = c.select(QStringLiteral("select 盘点仓, 货品编码, 品名规格, 加工工序, 盈亏数量, 单位 from Kcpd where 单号 = ? "
                                        "order by ID"),
                         {number});
  while (q.next()) {
    docs::DocumentLine l;
    l.code = q.value(1).toString().trimmed();
    l.name = q.value(2).toString().trimmed();
    if (!l.counts()) continue;
    // The warehouse comes from the stored row, so the stock is corrected where the save posted it.
    // `units` grows in step with `moves`, after the skip, because the check below pairs them by
    // index.
    moves << stock::Move{l.code, q.value(4).toDouble(), q.value(0).toString().trimmed(), q.value(3).toString().trimmed()};
    units << q.value(5).toString().trimmed();
  }
  if (moves.isEmpty()) throw docs::Refusal{};   // nothing stored under the number: nothing to undo

  // Every line is checked before any stock is posted. The first one that fails cancels the delete,
  // with the routine's own notices placed ahead of the cancel message.
  for (int i = 0; i < moves.size(); ++i) {
    const stock::Verdict v = stock::checkLineGoods(c, units[i], moves[i].code, moves[i].warehouse);
    if (v.status == stock::Ok) continue;
    docs::Refusal r{QStringLiteral("删除被取消！"), QStringLiteral("删除单据")};
    for (const stock::Notice& n : v.notices) r.before << qMakePair(n.text, n.title);
    throw r;
  }
  // Reverses the save: a line stored as -3 took 3 out of stock and now puts 3 back.
  stock::require(stock::postPresent(c, moves, -1));
  WriteLog(c, operatorName, kKind, QStringLiteral("删除"), number);
  c.execute(QStringLiteral("delete from Kcpd where 单号 = ?"), {number});
  docs::eraseIndexRow(c, number, kKind);
}

}  // namespace warehouse
