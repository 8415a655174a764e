/*
 * Measures a table view through Qt's size hints, to widen its columns or to tell how wide the
 * whole view must be.
 */
#include "widgets/ColumnWidths.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

void fitColumnsToContents(QTableView* view, int sampleRows) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  QHeaderView* header = view->horizontalHeader();
  const int rows = std::min(model->rowCount(view->rootIndex()), sampleRows);
  for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
    // Hidden and zero-width columns are skipped, so a column put out of sight does not come back.
    if (header->isSectionHidden(c) || header->sectionSize(c) == 0) continue;
    int width = header->sectionSizeHint(c);
    for (int r = 0; r < rows; ++r) width = std::max(width, view->sizeHintForIndex(model->index(r, c, view->rootIndex())).width());
    if (width > header->sectionSize(c)) header->resizeSection(c, width);
  }
}

int widthShowingAllColumns(const QTableView* view) {
  const QFontMetrics fm(view->verticalHeader()->font());
  // Row numbers count for at least three zeros plus 8 pixels, and for nothing when their header is
  // hidden.
  const int rowNumbers = view->verticalHeader()->isHidden()
                             ? 0
                             : std::max(view->verticalHeader()->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("000")) + 8);
  return view->horizontalHeader()->length() + rowNumbers + 2 * view->frameWidth() +
         view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
}
