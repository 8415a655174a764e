#pragma once
// Column widths of the read-only grids, where the layout gives none: wide enough for the heading
// and for what the column shows.
class QTableView;

// Widens every visible column to its heading and its widest text among the first `sampleRows`
// rows; a column is never made narrower.
void fitColumnsToContents(QTableView* view, int sampleRows = 200);
// The width at which the view shows all its columns without scrolling sideways (room for a
// vertical scroll bar included).
int widthShowingAllColumns(const QTableView* view);
