#pragma once
// The invoice chooser of the sales receipt: the customer's sales invoices still open.
#include "widgets/document/SettlementChooser.h"

class XSselkaidan : public SettlementChooser {
  Q_OBJECT
public:
  XSselkaidan();
};
