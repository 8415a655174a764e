/*
 * Turns a format string into headings and alignments on a QueryModel, using gridHeading for each
 * section, and twip widths into table column sizes.
 */
#include "widgets/form/FormatString.h"

#include <QHeaderView>
#include <QTableView>

#include "widgets/form/FormUtils.h"
#include "widgets/form/QueryModel.h"

QList<FormatColumn> readFormatString(const QString& format) {
  QList<FormatColumn> out;
  // Splitting an empty string would yield one empty section, and so one blank column.
  if (format.isEmpty()) return out;
  for (const QString& section : format.split(QLatin1Char('|'))) {
    const GridHeading h = gridHeading(section);
    out << FormatColumn{h.text, h.align};
  }
  return out;
}

void applyFormatString(QueryModel* rows, const QString& format) {
  const QList<FormatColumn> columns = readFormatString(format);
  QStringList captions;
  for (int c = 0; c < columns.size(); ++c) {
    captions << columns.at(c).caption;
    rows->setAlignment(c, columns.at(c).align | Qt::AlignVCenter);
  }
  rows->setHeaders(captions);
}

void applyColumnWidths(QTableView* grid, const QList<int>& twips) {
  QHeaderView* h = grid->horizontalHeader();
  const int count = grid->model() ? grid->model()->columnCount() : 0;
  for (int c = 0; c < count && c < twips.size(); ++c) {
    // Needs the model set beforehand; a negative width shows the column at its present size, and a
    // tiny positive one gets at least a pixel.
    h->setSectionHidden(c, twips.at(c) == 0);
    if (twips.at(c) > 0) h->resizeSection(c, std::max(1, px(twips.at(c))));
  }
}
