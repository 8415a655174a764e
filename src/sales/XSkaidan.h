#pragma once
// The sales invoice: goods sold to a customer, taken out of a warehouse, with a payment due date
// and a delivery address.
#include "sales/SaleDocument.h"

class XSkaidan : public docs::DocumentForm, public SourceDocumentChooser {
  Q_OBJECT
public:
  XSkaidan();
  static docs::DocumentSettings invoiceSettings();

  void Label14_Click();   // copy lines of the customer's sales orders
  // SourceDocumentChooser: one open line of an order chosen in `SelXsdd`.
  void AddG_O(const SourceLine& line) override;
  QString chooserPartner() const override;
};
