#pragma once
// The find dialog of the customer list.
#include "masterdata/PartnerFind.h"

class FindKehu : public partners::PartnerFind {
  Q_OBJECT
public:
  FindKehu();
};
