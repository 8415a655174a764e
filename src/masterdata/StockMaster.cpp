/*
 * Supplies the message display and the list grid that several master data windows share. A grid
 * has to come from makeGrid before the other grid functions can use it, because they expect the
 * QueryModel installed there.
 */
#include "masterdata/StockMaster.h"

#include <QHeaderView>
#include <QTableView>

#include "masterdata/GoodsCommon.h"
#include "widgets/form/FormUtils.h"
#include "masterdata/ListOutput.h"
#include "platform/Dialogs.h"
#include "widgets/form/QueryModel.h"

namespace stockmaster {

bool show(const Outcome& outcome) {
  if (!outcome.text.isEmpty()) ui::msgBox(outcome.text, outcome.title);
  return outcome.done;
}

QTableView* makeGrid(QWidget* parent, const QString& objectName) {
  QTableView* grid = lists::makeGrid(parent, objectName);
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->setModel(new QueryModel(grid));
  return grid;
}

// The cast is unchecked and holds only for grids whose model is a QueryModel.
QueryModel* rowsOf(QTableView* grid) { return static_cast<QueryModel*>(grid->model()); }

void fillGrid(QTableView* grid, db::Connection& connection, const QString& sql, const QList<int>& widthsTwips) {
  // Noted before the query replaces the rows. With row 5 kept and 3 rows now present, row 2
  // becomes current; with -1 it is row 0.
  const int keep = currentRow(grid);
  QueryModel* rows = rowsOf(grid);
  rows->setQuery(connection, sql);
  rows->fetchAll();
  for (int col = 0; col < rows->columnCount(); ++col) {
    // Columns beyond the given widths get 1200 twips.
    const int w = widthsTwips.value(col, 1200);
    grid->setColumnHidden(col, w == 0);
    if (w > 0) grid->setColumnWidth(col, px(w));
  }
  if (rows->rowCount() > 0) grid->setCurrentIndex(rows->index(qBound(0, keep, rows->rowCount() - 1), 0));
}

int currentRow(QTableView* grid) {
  const QModelIndex i = grid->currentIndex();
  return i.isValid() && i.row() < grid->model()->rowCount() ? i.row() : -1;
}

}  // namespace stockmaster
