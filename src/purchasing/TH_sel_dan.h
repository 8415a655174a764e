#pragma once
// The receipt chooser: the return's supplier's receipts of a period, newest first, the lines of
// one of them, and what is left to return of each copied into the purchase return.
#include "widgets/document/SourceChooser.h"

class TH_sel_dan : public choosers::SourceChooser {
  Q_OBJECT
public:
  TH_sel_dan();
  static choosers::ChooserSettings chooserSettings();
};
