#pragma once
// The purchase order: goods ordered from a supplier, with a delivery date and a contract number.
#include "widgets/document/OrderDocument.h"

class CgDinDan : public docs::DocumentForm {
  Q_OBJECT
public:
  CgDinDan();
  static docs::DocumentSettings orderSettings();
};
