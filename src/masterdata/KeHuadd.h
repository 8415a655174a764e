#pragma once
// Quick add of a customer from the sales invoice or the cash sale, which pass themselves and get
// the new customer.
#include "masterdata/PartnerEdit.h"

class KeHuadd : public partners::PartnerQuickAddDialog {
  Q_OBJECT
public:
  KeHuadd();
};
