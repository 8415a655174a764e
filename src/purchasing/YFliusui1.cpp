/*
 * Binds the running account to the payables ledger, with OpenDocument as its document opener.
 */
#include "purchasing/YFliusui1.h"

#include "purchasing/Payables.h"
#include "shell/OpenDocument.h"
#include "widgets/Forms.h"

YFliusui1::YFliusui1() : RunningAccount(purchasing::payablesKind()) {
  setDocumentOpener(OpenDocument);
}

LORVAN_FORM(YFliusui1, Forms::Kind::Child)
