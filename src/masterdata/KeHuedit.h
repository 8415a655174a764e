#pragma once
// The customer dialog of the customer list: add and change.
#include "masterdata/PartnerEdit.h"

class KeHuedit : public partners::PartnerEditDialog {
  Q_OBJECT
public:
  KeHuedit();
};
