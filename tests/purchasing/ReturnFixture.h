#pragma once
// A stored receipt to return goods against, and purchase return headers and lines.
#include "purchasing/PurchaseFixture.h"
#include "purchasing/PurchaseReturnService.h"

namespace fixture {

// The receipt every return test starts from: 华丰五金 into 原料仓, G1 24 at 1.50 and G2 100 at 0.25
// (61.00 unpaid), a second G1 line of 6 last.
inline const QString kReceipt = QStringLiteral("SH-2024/05/07-0001");

inline void saveReturnableReceipt(db::Connection& c) {
  const purchasing::ReceiptHeader h{Clock::today(), QStringLiteral("华丰五金"), QStringLiteral("原料仓"), QString(),
                                    QStringLiteral("个"), QStringLiteral("张三")};
  const auto outcome = purchasing::saveReceipt(
      c, h, kReceipt,
      {receiptLine("G1", "螺丝 M6", 24, 1.5), receiptLine("G2", "垫片", 100, 0.25), receiptLine("G1", "螺丝 M6", 6, 0)},
      [](const QString&) { return true; });
  if (outcome.status != docs::SaveOutcome::Saved) qFatal("the receipt was not saved: %s", qPrintable(outcome.message));
}

inline docs::DocumentHeader returnHeader(const QString& warehouse = QStringLiteral("成品仓")) {
  return {Clock::today(), QStringLiteral("华丰五金"), warehouse, QStringLiteral("李四"), QStringLiteral("箱"), QStringLiteral("张三")};
}

inline docs::DocumentLine returnLine(const QString& code, double qty, double price, const QString& receipt = kReceipt) {
  docs::DocumentLine l = receiptLine(code, "货品" + code, qty, price);
  l.source = receipt;
  return l;
}

inline docs::SaveOutcome saveReturn(db::Connection& c, const QList<docs::DocumentLine>& lines,
                                    const QString& number = QStringLiteral("TH-2024/05/07-0001")) {
  return purchasing::savePurchaseReturn(c, returnHeader(), number, lines, [](const QString&) { return true; });
}

inline QStringList returnTables() {
  return QStringLiteral("kuchun FCkuchun Csouhuo Ctuihuo SearchDG YFKminxi").split(' ');
}

}  // namespace fixture
