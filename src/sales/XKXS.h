#pragma once
// The cash sale: goods out of one warehouse to a customer who pays on the spot.
#include "sales/SaleForm.h"

class XKXS : public sales::SaleForm {
  Q_OBJECT
public:
  XKXS();
  static docs::DocumentSettings cashSaleSettings();

protected:
  void writeDocument(db::Connection& business, const docs::DocumentHeader& header,
                     const QList<docs::DocumentLine>& lines) override;
  void printDocument() override;
};
