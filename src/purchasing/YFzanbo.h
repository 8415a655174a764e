#pragma once
// The payables book: every supplier's payables over a period.
#include "widgets/LedgerForms.h"

class YFzanbo : public LedgerBook {
  Q_OBJECT
public:
  YFzanbo();
};
