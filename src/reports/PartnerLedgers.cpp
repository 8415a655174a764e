// The payables and receivables books, details and running accounts.
#include "purchasing/Payables.h"
#include "reports/LedgerReports.h"
#include "sales/Receivables.h"

// Payables and receivables go through the same three builders and differ just in the kind passed,
// so a builder change reaches both sides. YFliusui is the detail, while YSliusui is a running
// account.
LORVAN_REPORT(YFzanbo) { return ledgerreports::book(purchasing::payablesKind()); }
LORVAN_REPORT(YFliusui) { return ledgerreports::detail(purchasing::payablesKind()); }
LORVAN_REPORT(YFliusui1) { return ledgerreports::runningAccount(purchasing::payablesKind()); }
LORVAN_REPORT(YSzanbo) { return ledgerreports::book(sales::receivablesKind()); }
LORVAN_REPORT(YSminxi) { return ledgerreports::detail(sales::receivablesKind()); }
LORVAN_REPORT(YSliusui) { return ledgerreports::runningAccount(sales::receivablesKind()); }
