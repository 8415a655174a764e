#pragma once
// The departments (table ygbm), edited in place.
#include "masterdata/LookupList.h"

class YgbmD : public lookups::LookupList {
  Q_OBJECT
public:
  YgbmD();
};
