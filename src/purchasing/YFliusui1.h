#pragma once
// The supplier running account.
#include "widgets/LedgerForms.h"

class YFliusui1 : public RunningAccount {
  Q_OBJECT
public:
  YFliusui1();
};
