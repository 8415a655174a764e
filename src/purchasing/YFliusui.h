#pragma once
// The payables detail of one supplier, opened from the payables book.
#include "widgets/LedgerForms.h"

class YFliusui : public LedgerDetail {
  Q_OBJECT
public:
  YFliusui();
};
