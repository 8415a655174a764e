/*
 * Runs the shared running account on the receivables ledger, with OpenDocument as its way to open
 * a document.
 */
#include "sales/YSliusui.h"

#include "sales/Receivables.h"
#include "shell/OpenDocument.h"
#include "widgets/Forms.h"

YSliusui::YSliusui() : RunningAccount(sales::receivablesKind()) {
  setDocumentOpener(OpenDocument);
}

LORVAN_FORM(YSliusui, Forms::Kind::Child)
