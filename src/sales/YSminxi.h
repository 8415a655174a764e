#pragma once
// The receivables detail of one customer, opened from the receivables book.
#include "widgets/LedgerForms.h"

class YSminxi : public LedgerDetail {
  Q_OBJECT
public:
  YSminxi();
};
