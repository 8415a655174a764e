#pragma once
// The sales receipt: money collected from one customer, against its open sales invoices or in advance.
#include "widgets/document/SettlementForm.h"

namespace sales {
const SettlementKind& receiptKind();
}

class XSsoukuan : public SettlementForm {
  Q_OBJECT
public:
  XSsoukuan();
};
