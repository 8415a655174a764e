#pragma once
// The purchase order: goods ordered from a supplier, with a delivery date and a contract number.
#include "widgets/document/OrderForm.h"

class CgDinDan : public docs::OrderForm {
  Q_OBJECT
public:
  CgDinDan();
  static docs::DocumentSettings orderSettings();

protected:
  void printDocument() override;
  void exportHeaderLines(ExportLines& lines) override;
};
