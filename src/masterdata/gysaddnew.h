#pragma once
// Quick add of a supplier from the purchase receipt's supplier combo; the receipt gets the new
// supplier through PartnerQuickAddTarget.
#include "masterdata/PartnerEdit.h"

class gysaddnew : public partners::PartnerEdit {
  Q_OBJECT
public:
  gysaddnew();
};
