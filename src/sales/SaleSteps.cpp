#include "sales/SaleSteps.h"

#include "core/DocumentIndex.h"
#include "core/DocumentSteps.h"
#include "core/NumberFormat.h"
#include "core/StockPass.h"

namespace sales {

QList<docs::DocumentLine> storedSaleLines(const QList<docs::DocumentLine>& lines) {
  const QList<docs::DocumentLine> counted = docs::countedLines(lines);
  for (const docs::DocumentLine& l : counted)
    if (!l.quantityIsNumber) throw docs::Refusal{QStringLiteral("数量不是数字！"), QStringLiteral("提示"), true};
  return counted;
}

void moveStock(db::Connection& c, const QList<docs::DocumentLine>& lines, const QString& warehouse, int sign) {
  // The posting makes the checks of the stock check (goods and warehouse row exist, with its
  // messages), and a refused posting undoes the whole save, so nothing needs checking ahead.
  QList<stock::Move> moves;
  for (const docs::DocumentLine& l : lines) moves << stock::Move{l.code.trimmed(), l.quantity, warehouse.trimmed(), {}};
  stock::postLines(c, moves, sign);
}

double storedTotal(const QList<docs::DocumentLine>& lines) {
  double total = 0;
  for (const docs::DocumentLine& l : lines) total += fmt::roundMoney(l.amount);
  return fmt::roundMoney(total);
}

}  // namespace sales
