#pragma once
// The customer dialog of the customer list: add and change.
#include "masterdata/PartnerEdit.h"

class KeHuedit : public partners::PartnerEdit {
  Q_OBJECT
public:
  KeHuedit();
};
