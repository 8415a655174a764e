#pragma once
// Column widths of the grids (tables and trees): wide enough for the heading and for what the column shows, so no
// cell is cut off. A column hidden by its layout (width 0) stays hidden. What a grid's columns show
// is measured once per fill of its model (from the font's metrics over the texts), however often it
// is fitted or resized after.
class QAbstractItemView;
class QWidget;

// Widens every visible column to its heading and its widest text among the first `sampleRows`
// rows; a column is never made narrower.
void fitColumnsToContents(QAbstractItemView* view, int sampleRows = 200);
// Narrows the columns wider than what they show, in proportion, until all fit the view's width
// (as far as their texts allow); a column too narrow for its text is widened to it.
void narrowColumnsToFit(QAbstractItemView* view);
// The width at which the view shows all its columns without scrolling sideways (room for a
// vertical scroll bar included).
int widthShowingAllColumns(const QAbstractItemView* view);
// Keeps the view's columns fitted after every fill, reset or edit of its model (and after a new
// model is set), from now on.
void keepColumnsFitted(QAbstractItemView* view);
// The same for every grid of a window (the frame calls it once each form has loaded), and for
// every grid the window shows later.
void keepColumnsFitted(QWidget* form);
// Called with a grid that, once fitted, does not show all its columns (the frame's, to widen the window).
void onColumnsCut(void (*handler)(QAbstractItemView*));
