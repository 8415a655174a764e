#pragma once
// The customer list (table kehu).
#include "masterdata/PartnerList.h"

class KeHuziliao : public partners::PartnerList {
  Q_OBJECT
public:
  KeHuziliao();
  void FindKh(const partners::Criteria& criteria) { findFromDialog(criteria); }
};
