/*
 * Describes the sales return once and runs its write, its whole save and its erase through the
 * shared return steps with that description, adding no checks here.
 */
#include "sales/SalesReturnService.h"

#include "core/ReturnDocument.h"
#include "sales/Receivables.h"

namespace sales {

namespace {
// An invoice keeps its lines in xskd and owes what was not returned; any other number is a cash sale.
docs::ReturnSource soldDocument(const QString& number) {
  // The test is case-sensitive and looks only at the start: "KD-7" gives xskd and true, while
  // "XK-7" or an empty number falls through to the cash sale table and false.
  if (number.startsWith(QStringLiteral("KD"))) return {QStringLiteral("xskd"), true};
  return {QStringLiteral("XKXSb"), false};
}
}  // namespace

const docs::ReturnDocument& salesReturn() {
  // The +1 is the stock direction, goods coming in. soldDocument is handed over uncalled, because
  // the table depends on each number it is asked about.
  static const docs::ReturnDocument d{QStringLiteral("XT"),     QStringLiteral("客户"),     QStringLiteral("退入仓"),
                                      QStringLiteral("单价"),   QStringLiteral("销售单号"), QStringLiteral("库存商品"),
                                      +1,                       &receivablesKind(),        soldDocument};
  return d;
}

void writeSalesReturn(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines) {
  docs::writeReturn(c, salesReturn(), h, lines);
}

docs::SaveOutcome saveSalesReturn(db::Connection& c, const docs::DocumentHeader& h, const QString& number,
                                  const QList<docs::DocumentLine>& lines, const std::function<bool(const QString&)>& confirm) {
  return docs::saveReturn(c, salesReturn(), h, number, lines, confirm);
}

void eraseSalesReturn(db::Connection& c, const QString& number, const QString& operatorName) {
  docs::eraseReturn(c, salesReturn(), number, operatorName);
}

}  // namespace sales
