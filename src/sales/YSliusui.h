#pragma once
// The customer running account.
#include "widgets/LedgerForms.h"

class YSliusui : public RunningAccount {
  Q_OBJECT
public:
  YSliusui();
};
