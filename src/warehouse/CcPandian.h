#pragma once
// The stocktake: counted gains and losses of one warehouse, booked into its stock and the total.
#include "widgets/document/DocumentForm.h"

class CcPandian : public docs::DocumentForm {
  Q_OBJECT
public:
  CcPandian();
  static docs::DocumentSettings stocktakeSettings();

};
