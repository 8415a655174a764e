#pragma once
// The receivables side of the partner ledgers: customers and the receivables ledger YSKminxi. Every
// sales document that changes what a customer owes posts through ledger::post with this kind.
#include "core/Ledger.h"

namespace sales {

// The receivables ledger and its book, detail and running account.
const LedgerKind& receivablesKind();

// The posting a saved sales document writes: the invoice makes its total receivable, a cash sale
// makes it receivable and received at once, a return takes it back, a receipt settles or, taken
// as an advance, stands before anything is invoiced.
enum class PostingKind { Invoice, CashSale, Return, Receipt, Advance };
ledger::Posting receivablesPosting(PostingKind kind, const QString& customer, const QString& date,
                                   const QString& number, double amount);

}  // namespace sales
