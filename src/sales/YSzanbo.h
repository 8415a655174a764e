#pragma once
// The receivables book: every customer's receivables over a period.
#include "widgets/LedgerForms.h"

class YSzanbo : public LedgerBook {
  Q_OBJECT
public:
  YSzanbo();
};
