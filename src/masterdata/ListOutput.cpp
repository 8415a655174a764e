/*
 * Sets up the list grids, attaches query rows to them and passes them on for export.
 */
#include "masterdata/ListOutput.h"

#include <QHeaderView>
#include <QTableView>

#include "widgets/form/ExportGrid.h"
#include "widgets/form/QueryModel.h"

namespace lists {

QTableView* makeGrid(QWidget* parent, const QString& objectName) {
  auto* grid = new QTableView(parent);
  setUpGrid(grid, objectName);
  return grid;
}

void setUpGrid(QTableView* grid, const QString& objectName) {
  grid->setObjectName(objectName);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setDefaultSectionSize(22);
}

void bindGrid(QTableView* grid, QueryModel* rows) {
  // Setting a model gives the view a new selection model, which would cut connections made to the
  // old one, so the same model is not set twice.
  if (grid->model() != rows) grid->setModel(rows);
  const int id = rows->columnIndex(QStringLiteral("ID"));
  for (int c = 0; c < rows->columnCount(); ++c) grid->setColumnHidden(c, c == id);
  // The current cell must lie in a visible column: with ID in column 0 it goes to column 1.
  if (rows->rowCount() > 0) grid->setCurrentIndex(rows->index(0, id == 0 ? 1 : 0));
}

int currentRow(const QTableView* grid) {
  const QModelIndex i = grid->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void exportList(const QString& title, QAbstractItemView* grid) {
  ExportGrid(title, grid);
}

}  // namespace lists
