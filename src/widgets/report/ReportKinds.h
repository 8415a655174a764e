#pragma once
// The kinds of period report the sales, goods, purchase and production reports are made of, each
// a ReportSpec configured once here: the frame they share, a summary that drills into one key's
// detail, the drill-down that rebuilds its summary, and a detail opened on its own from the menu.
#include "widgets/report/ReportColumns.h"

namespace reportkinds {

// What distinguishes one report of the frame.
struct Frame {
  QString form, caption, title;    // title: Label1 over its shadow Label2, whose caption titles the export
  QString workTable;               // its rows are this table's, in ID order
  QString progress = {};           // the status text while it builds
  QString label = {}, labelName = QStringLiteral("Label15");   // the name of the report in the button row
  QString layout = {}, layoutCaption = {}, layoutTitle = {};  // the print layout and its texts
  int left = 1950, top = 450;      // in twips
  int widthBase = 0;               // > 0: widths are shares of an outer width this many twips wide
};

// The frame: the period with its shortcut panel (the grid closes it), the shadowed title in 隶书,
// the grid's colours, widths from the outer width after every build and resize, export titled by
// Label2 with the period of the rows shown on line 3, a failed build told as "数据汇总失败："
// under "提示", printing exactly the rows shown, grouped on their period tim1. Its buttons:
// the label, "打印", "导出Excel", and "关闭" at the right.
ReportSpec frame(const Frame& f);

// Inserts a button before "关闭" (Command5 of a summary or a detail).
void addButton(ReportSpec& s, const ReportButton& b, int at = -1);

// A summary: a build leaves the first row's key column current; "明细帐" (Command5) or a double
// click shows the drill-down for the key in `keyField` of the current row, and an open drill-down
// only comes to the front.
void summary(ReportSpec& s, const QString& drillDown, const QString& keyField);

// A drill-down: loads waiting for its summary, which hands over the key `keyName` (shown in Label3)
// and the period; every refresh writes its period into the summary and rebuilds both in one
// transaction, the summary first. "单据" and a double click open the row's document.
void drillDown(ReportSpec& s, const QString& summary, const QString& keyName, const QString& dateField,
               const QString& numberField);

// A detail opened on its own: built for the current month on loading, "单据" (Command5, placed at
// `documentAt` among the buttons) and a double click open the row's document.
void standaloneDetail(ReportSpec& s, const QString& dateField, const QString& numberField, int documentAt);

}  // namespace reportkinds
