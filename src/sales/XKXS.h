#pragma once
// The cash sale: goods out of one warehouse to a customer who pays on the spot.
#include "sales/SaleDocument.h"

class XKXS : public docs::DocumentForm {
  Q_OBJECT
public:
  XKXS();
  static docs::DocumentSettings cashSaleSettings();
};
