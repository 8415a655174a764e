#pragma once
// Grids and exports of the master lists (suppliers, customers, employees, warehouses, processes).
#include <QString>

class QAbstractItemView;
class QTableView;
class QWidget;
class QueryModel;

namespace lists {

// A read-only list grid: whole rows selected, one at a time.
QTableView* makeGrid(QWidget* parent, const QString& objectName);
// The same settings for a grid made elsewhere.
void setUpGrid(QTableView* grid, const QString& objectName);
// Shows every column of `rows` (the hidden row key ID excepted), titled with the column names,
// the first row current.
void bindGrid(QTableView* grid, QueryModel* rows);
// The row of the grid's current cell, -1 for none.
int currentRow(const QTableView* grid);

// Exports the grid's visible columns under `title`, with no header or footer lines.
void exportList(const QString& title, QAbstractItemView* grid);

}  // namespace lists
