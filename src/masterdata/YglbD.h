#pragma once
// The employee categories (table yglb), edited in place.
#include "masterdata/LookupList.h"

class YglbD : public lookups::LookupList {
  Q_OBJECT
public:
  YglbD();
};
