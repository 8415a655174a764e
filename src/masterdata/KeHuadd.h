#pragma once
// Quick add of a customer from the sales invoice (caller code 1 in Text16) or the cash sale (2);
// that form gets the new customer through PartnerQuickAddTarget.
#include "masterdata/PartnerEdit.h"

class KeHuadd : public partners::PartnerEdit {
  Q_OBJECT
public:
  KeHuadd();
};
