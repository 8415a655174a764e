#pragma once
// Column widths of the grids: wide enough for the heading and for what the column shows, so no
// cell is cut off. A column hidden by its layout (width 0) stays hidden.
class QTableView;
class QWidget;

// Widens every visible column to its heading and its widest text among the first `sampleRows`
// rows; a column is never made narrower.
void fitColumnsToContents(QTableView* view, int sampleRows = 200);
// The width at which the view shows all its columns without scrolling sideways (room for a
// vertical scroll bar included).
int widthShowingAllColumns(const QTableView* view);
// Keeps the view's columns fitted after every fill, reset or edit of its model (and after a new
// model is set), from now on.
void keepColumnsFitted(QTableView* view);
// The same for every grid of a window (the frame calls it once each form has loaded).
void keepColumnsFitted(QWidget* form);
