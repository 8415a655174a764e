/*
 * Binds the shared ledger book to the payables ledger's description.
 */
#include "purchasing/YFzanbo.h"

#include "purchasing/Payables.h"
#include "widgets/Forms.h"

YFzanbo::YFzanbo() : LedgerBook(purchasing::payablesKind()) {}

LORVAN_FORM(YFzanbo, Forms::Kind::Child)
