#pragma once
// The receipt chooser of the purchase payment: the supplier's purchase receipts still open.
#include "widgets/document/SettlementChooser.h"

class Selkaidan : public SettlementChooser {
  Q_OBJECT
public:
  Selkaidan();
};
