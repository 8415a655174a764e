#pragma once
// The export of a read-only grid to a new spreadsheet workbook, shared by every list, report and
// document form: title, the header and footer lines the form hands over, the column headers and
// the rows of the grid's visible columns.
#include <array>

#include <QString>

class QAbstractItemView;

// Asks where to save (the last folder used, a name made of the title and today's date), writes the
// workbook there readable by its owner only, tells the user where it went and opens it with the
// desktop's program for it. A cancelled dialog writes nothing; a workbook that cannot be written is
// reported. The grid and its current row are left as they were. Cells whose value is a number
// (their edit value, or the ValueRole below) are written as numbers.
// The lines around the grid, by number: 1 to 9 above it, three to a row, 10 to 12 below it; 0 is
// unused. Empty lines take no place.
using ExportLines = std::array<QString, 13>;

void ExportGrid(const QString& title, QAbstractItemView* grid, const ExportLines& lines = {});

namespace exportgrid {
// Roles a grid's model may answer for a cell: its number, where the cell itself holds the shown
// text, and the pattern it is shown in ("#,##0.00"), which becomes the cell's number format.
constexpr int ValueRole = Qt::UserRole + 0x4C0;
constexpr int PatternRole = Qt::UserRole + 0x4C1;
// The folder the save dialog opens in: the last one a workbook went to, else the user's documents.
QString folder();
void setFolder(const QString& folder);   // empty: the default again; tests set a folder of their own
}  // namespace exportgrid
