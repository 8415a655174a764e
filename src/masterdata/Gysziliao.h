#pragma once
// The supplier list (table gonyin).
#include "masterdata/PartnerList.h"

class Gysziliao : public partners::PartnerList {
  Q_OBJECT
public:
  Gysziliao();
  void GyszlFind(const partners::Criteria& criteria) { findFromDialog(criteria); }
};
