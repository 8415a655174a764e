#pragma once
// Grids and exports of the master lists (suppliers, customers, employees).
#include <QString>

class QWidget;

class QTableWidget;

namespace db {
class Recordset;
}

namespace lists {

// Shows every column of `rows` (the hidden row key ID excepted), titled with the column names.
void bindGrid(QTableWidget* grid, const db::Recordset& rows);
QTableWidget* makeGrid(QWidget* parent, const QString& objectName);

// Exports the grid's visible columns under `title`, with no header or footer lines.
void exportList(const QString& title, QTableWidget* grid);

}  // namespace lists
