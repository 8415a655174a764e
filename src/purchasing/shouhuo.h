#pragma once
// The purchase receipt: goods received from a supplier into a warehouse.
#include "widgets/document/DocumentForm.h"

class shouhuo : public docs::DocumentForm, public SourceDocumentChooser {
  Q_OBJECT
public:
  shouhuo();
  static docs::DocumentSettings receiptSettings();

  void Label12_Click();   // choose a purchase order to copy
  // SourceDocumentChooser: one outstanding line of the order chosen in `Seldd`.
  void AddG_O(const SourceLine& line) override;
  QString chooserPartner() const override;
};
