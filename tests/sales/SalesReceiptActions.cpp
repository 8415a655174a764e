// The sales receipt in the reliability harness: its save and delete as a person does them.
#include "harness/SettlementActions.h"
#include "platform/Clock.h"
#include "sales/InvoiceService.h"

namespace sales_receipt_actions {

using namespace harness;

namespace {

// An open sales invoice of the fixture's customer, saved as a person would.
void seedInvoice(Session& s) {
  sales::InvoiceHeader h;
  h.date = Clock::today();
  h.partner = QStringLiteral("东方机械");
  h.warehouse = QStringLiteral("原料仓");
  h.unit = QStringLiteral("个");
  h.operatorName = QStringLiteral("张三");
  h.due = Clock::today().addMonths(1);
  sales::saveInvoice(s.business(), h, {}, {settledGoodsLine()}, [](const QString&) { return true; });
}

}  // namespace

LORVAN_ACTIONS(salesReceipt) {
  addSettlementActions(r, QStringLiteral("XSsoukuan"), QStringLiteral("XSselkaidan"), QStringLiteral("东方机械"), seedInvoice);
}

}  // namespace sales_receipt_actions
