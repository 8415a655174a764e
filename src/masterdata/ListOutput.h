#pragma once
// Grids, printouts and exports of the master lists (suppliers, customers, employees).
#include <QList>
#include <QString>

class QTableWidget;

namespace db {
class Recordset;
}

namespace lists {

// Shows every column of `rows` (the hidden row key ID excepted), titled with the column names.
void bindGrid(QTableWidget* grid, const db::Recordset& rows);
QTableWidget* makeGrid(QWidget* parent, const QString& objectName);

// One labelled value of a printed card; a bracketed value follows the previous one as "[...]".
struct CardField {
  QString label;
  QString column;
  bool bracketed = false;
};
using CardLine = QList<CardField>;

// Prints exactly the rows of `rows`, in their order, one ruled card each, under `heading`,
// with the print date and page numbers in the page footer.
void printCards(const QString& windowTitle, const QString& heading, const db::Recordset& rows,
                const QList<CardLine>& card);

// Exports the grid's visible columns under `title`, with no header or footer lines.
void exportList(const QString& title, QTableWidget* grid);

}  // namespace lists
