#pragma once
// The three reports of a partner ledger, made from its LedgerKind: the book of every partner's
// balances, one partner's detail with running balances (opened from the book with the row's
// partner and the same period), and the running account.
#include "widgets/report/ReportWindow.h"

struct LedgerKind;

namespace ledgerreports {
ReportSpec book(const LedgerKind& kind);
ReportSpec detail(const LedgerKind& kind);
ReportSpec runningAccount(const LedgerKind& kind);
}  // namespace ledgerreports
