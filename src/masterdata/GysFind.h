#pragma once
// The find dialog of the supplier list.
#include "masterdata/PartnerFind.h"

class GysFind : public partners::PartnerFind {
  Q_OBJECT
public:
  GysFind();
};
