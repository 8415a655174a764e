#pragma once
// The export of a read-only grid to a new spreadsheet workbook, shared by every list, report and
// document form: title, the header and footer lines of app::state().ExportLines, the column
// headers and the rows of the grid's visible columns.
#include <QString>

class QAbstractItemView;

// Writes the workbook into the export folder, tells the user where it went and opens it with the
// desktop's program for it. A workbook that cannot be written is reported; nothing else changes.
// Cells whose value is a number (their edit value, or the ValueRole below) are written as numbers.
void ExportGrid(const QString& title, QAbstractItemView* grid);

namespace exportgrid {
// Roles a grid's model may answer for a cell: its number, where the cell itself holds the shown
// text, and the pattern it is shown in ("#,##0.00"), which becomes the cell's number format.
constexpr int ValueRole = Qt::UserRole + 0x4C0;
constexpr int PatternRole = Qt::UserRole + 0x4C1;
// The folder the workbooks go to (a folder of the system's temporary folder unless set).
QString folder();
void setFolder(const QString& folder);   // empty: the default again
// Empties the header and footer lines 1..12 of app::state().ExportLines before a form fills its own.
void clearLines();
}  // namespace exportgrid
