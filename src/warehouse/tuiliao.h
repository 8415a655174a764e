#pragma once
// The material return: materials brought back by a department into a warehouse, into ordinary or
// process stock. The requisition's twin with its own values.
#include "warehouse/MaterialDocument.h"

class tuiliao : public MaterialDocument {
  Q_OBJECT
public:
  tuiliao();
  static const MaterialDescriptor& descriptor();
};
