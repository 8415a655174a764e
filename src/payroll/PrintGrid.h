#pragma once
// A payroll list printed straight onto the default printer as a text table: title, period line,
// captions and underscores head every page, then a fixed number of records per page. Without a
// printer or on any failure the user is told; printing changes no data and no current row.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QTableView;

namespace payroll {

struct GridPrintout {
  QString title;
  int titleX = 0;                 // twips
  QStringList captions;           // every grid column's caption
  QList<int> widths;              // every grid column's width in twips
  QList<int> printed;             // the grid columns printed, in order
  QList<QVariantList> rows;       // the records, by grid column
  QDate from, to;
  int recordsPerPage = 30;
};

// The grid's captions, widths (its header's pixels × 15; a hidden column is 0) and rows.
GridPrintout gridContents(const QTableView* grid);
// A value as printed: numbers plain, without grouping or added decimals; empty for none.
QString printedText(const QVariant& value);

void PrintGrid(const GridPrintout& printout);

}  // namespace payroll
