/*
 * Binds the ledger detail to the payables, with OpenDocument as its document opener.
 */
#include "purchasing/YFliusui.h"

#include "purchasing/Payables.h"
#include "shell/OpenDocument.h"
#include "widgets/Forms.h"

YFliusui::YFliusui() : LedgerDetail(purchasing::payablesKind()) {
  setDocumentOpener(OpenDocument);
}

LORVAN_FORM(YFliusui, Forms::Kind::Child)
