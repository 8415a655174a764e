#pragma once
// The payables side of the partner ledgers: suppliers, the payables ledger and their reports.
#include "core/Ledger.h"

namespace purchasing {
const LedgerKind& payablesKind();
}
