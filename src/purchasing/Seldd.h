#pragma once
// The purchase-order chooser: the receipt's supplier's open orders, the lines of one of them, and
// the outstanding lines copied into the receipt.
#include "widgets/document/SourceChooser.h"

class Seldd : public choosers::SourceChooser {
  Q_OBJECT
public:
  Seldd();
  static choosers::ChooserSettings chooserSettings();
};
