/*
 * Runs the shared ledger book on the receivables ledger; no document opener is set here.
 */
#include "sales/YSzanbo.h"

#include "sales/Receivables.h"
#include "widgets/Forms.h"

YSzanbo::YSzanbo() : LedgerBook(sales::receivablesKind()) {}

LORVAN_FORM(YSzanbo, Forms::Kind::Child)
