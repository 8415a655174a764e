#pragma once
// The purchase payment: money paid to one supplier, against its open purchase receipts or in advance.
#include "widgets/document/SettlementForm.h"

namespace purchasing {
const SettlementKind& paymentKind();
}

class FuKuan : public SettlementForm {
  Q_OBJECT
public:
  FuKuan();
};
