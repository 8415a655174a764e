/*
 * Runs the shared ledger detail on the receivables ledger, with OpenDocument as its way to open a
 * document.
 */
#include "sales/YSminxi.h"

#include "sales/Receivables.h"
#include "shell/OpenDocument.h"
#include "widgets/Forms.h"

YSminxi::YSminxi() : LedgerDetail(sales::receivablesKind()) {
  setDocumentOpener(OpenDocument);
}

LORVAN_FORM(YSminxi, Forms::Kind::Child)
