#pragma once
// The sold-document chooser: the return's customer's invoices and cash sales of a period, the lines
// of one of them, and what is left to return of each copied into the return.
#include "widgets/document/SourceChooser.h"

class XS_sel_dan : public choosers::SourceChooser {
  Q_OBJECT
public:
  XS_sel_dan();
  static choosers::ChooserSettings chooserSettings();
};
