#pragma once
// The sales order: goods a customer ordered, with a delivery date and a contract number; invoices
// complete its lines.
#include "widgets/document/OrderDocument.h"

class XsDD : public docs::DocumentForm {
  Q_OBJECT
public:
  XsDD();
  static docs::DocumentSettings orderSettings();
};
