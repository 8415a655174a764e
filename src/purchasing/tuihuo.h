#pragma once
// The purchase return: goods sent back to a supplier out of a warehouse, usually copied from the
// receipt they came in on.
#include "widgets/document/ReturnForm.h"

class tuihuo : public docs::ReturnForm {
  Q_OBJECT
public:
  tuihuo();
  static docs::DocumentSettings returnSettings();
  static docs::ReturnSettings returns();
};
