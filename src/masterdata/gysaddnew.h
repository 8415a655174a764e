#pragma once
// Quick add of a supplier from the purchase receipt's supplier combo; the receipt passes itself
// and gets the new supplier.
#include "masterdata/PartnerEdit.h"

class gysaddnew : public partners::PartnerQuickAddDialog {
  Q_OBJECT
public:
  gysaddnew();
};
