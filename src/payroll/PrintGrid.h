#pragma once
// A payroll list printed as it shows: title, the period line and the columns the grid shows
// (captions, widths, the texts as shown, numbers to the right), in the print preview, from which
// the user prints or saves. Printing changes no data and no current row.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTableView;

namespace payroll {

struct GridPrintout {
  QString title;
  QStringList captions;        // per shown column, the grid's caption unchanged
  QList<int> widths;           // per shown column, its width in twips
  QList<bool> right;           // per shown column: it holds numbers
  QList<QStringList> rows;     // per record, the shown columns' texts as the grid shows them
  QDate from, to;
};

// The grid columns shown (not hidden), in order.
QList<int> shownColumns(const QTableView* grid);
// The shown columns of the grid: captions, widths (the header's pixels in twips) and texts.
GridPrintout gridContents(const QTableView* grid);
// A value as plain text: numbers without grouping or added decimals; empty for none.
QString printedText(const QVariant& value);

// Opens the preview of the printout; an empty list shows nothing.
void PrintGrid(const GridPrintout& printout);

}  // namespace payroll
