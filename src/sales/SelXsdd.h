#pragma once
// The sales-order chooser: the invoice's customer's open orders, the lines of one of them, and
// the outstanding lines copied into the invoice.
#include "widgets/document/SourceChooser.h"

class SelXsdd : public choosers::SourceChooser {
  Q_OBJECT
public:
  SelXsdd();
  static choosers::ChooserSettings chooserSettings();
};
