#pragma once
// The supplier dialog of the supplier list: add and change.
#include "masterdata/PartnerEdit.h"

class gysedit : public partners::PartnerEditDialog {
  Q_OBJECT
public:
  gysedit();
};
