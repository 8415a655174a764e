#pragma once
// The sales return: goods a customer brings back into a warehouse, usually copied from the invoice
// or cash sale they were sold on.
#include "widgets/document/ReturnForm.h"

class XSth : public docs::ReturnForm {
  Q_OBJECT
public:
  XSth();
  static docs::DocumentSettings returnSettings();
  static docs::ReturnSettings returns();
};
