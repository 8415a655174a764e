/*
 * Runs the purchase return through the shared return steps, handing each of them the same
 * description. Writing and erasing work in the caller's transaction, while saving also settles the
 * number and commits.
 */
#include "purchasing/PurchaseReturnService.h"

#include "core/ReturnDocument.h"
#include "purchasing/Payables.h"

namespace purchasing {

namespace {
// Every source of a purchase return is a receipt, which owes what was not returned.
docs::ReturnSource receipt(const QString&) { return {QStringLiteral("Csouhuo"), true}; }
}  // namespace

const docs::ReturnDocument& purchaseReturn() {
  // The -1 makes a saved return lower the stock, where a receipt posts +1. The ledger pointer and
  // the `receipt` function stay valid for the whole run, as this static object needs.
  static const docs::ReturnDocument d{QStringLiteral("TH"),       QStringLiteral("供应商"), QStringLiteral("退货仓"),
                                      QStringLiteral("成本价格"), QStringLiteral("收货单号"), QString(),
                                      -1,                         &payablesKind(),          receipt};
  return d;
}

void writePurchaseReturn(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines) {
  docs::writeReturn(c, purchaseReturn(), h, lines);
}

docs::SaveOutcome savePurchaseReturn(db::Connection& c, const docs::DocumentHeader& h, const QString& number,
                                     const QList<docs::DocumentLine>& lines,
                                     const std::function<bool(const QString&)>& confirm) {
  // The number is passed beside the header because it may be replaced, after asking `confirm`,
  // before the lines are written.
  return docs::saveReturn(c, purchaseReturn(), h, number, lines, confirm);
}

void erasePurchaseReturn(db::Connection& c, const QString& number, const QString& operatorName) {
  docs::eraseReturn(c, purchaseReturn(), number, operatorName);
}

}  // namespace purchasing
