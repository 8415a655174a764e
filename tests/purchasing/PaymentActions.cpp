// The purchase payment in the reliability harness: its save and delete as a person does them.
#include "harness/SettlementActions.h"
#include "platform/Clock.h"
#include "purchasing/ReceiptService.h"
#include "platform/Connection.h"

namespace payment_actions {

using namespace harness;

namespace {

// An open purchase receipt of the fixture's supplier, saved as a person would.
void seedReceipt(Session& s) {
  const purchasing::ReceiptHeader h{Clock::today(), QStringLiteral("华丰五金"), QStringLiteral("成品仓"), {}, {},
                                    QStringLiteral("张三")};
  purchasing::saveReceipt(s.business(), h, {}, {settledGoodsLine()}, [](const QString&) { return true; });
}

}  // namespace

LORVAN_ACTIONS(payment) {
  addSettlementActions(r, QStringLiteral("FuKuan"), QStringLiteral("Selkaidan"), QStringLiteral("华丰五金"), seedReceipt);
}

}  // namespace payment_actions
