#pragma once
// The movement query reports (requisitions, returns, goods-in, transfers): one report window with
// a detail view closed by a total row and a grouped summary view, over the settings of each.
#include "reports/MovementQuery.h"
#include "widgets/report/ReportWindow.h"

namespace movement {

// What one movement report says in its own words.
struct Kind {
  QString form, caption, footer;            // LLhzB, its caption, the bottom-row label Label15
  Source source;
  QString firstLabel, secondLabel;          // the captions of Combo1 and Combo2
  bool warehouses = false;                  // both lists hold every warehouse, not a department and its staff
  QString progress;                         // the status text while it builds
  struct Paper {                            // how a view prints and exports
    QString exportTitle, layout, caption, title;
  };
  Paper detail, summary;
  QString firstPrintHeading;                // empty: the column's name
  bool narrowDetail = false;                // the detail grid's ID, unit and numbers narrow
};

ReportSpec MovementQueryForm(const Kind& kind);

}  // namespace movement
