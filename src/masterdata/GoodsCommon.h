#pragma once
// Pieces the goods windows share: the indented category list and the read-only list grid.
#include <QString>

class QComboBox;
class QTableView;
class QWidget;

namespace db {
class Connection;
}

namespace goods {

// Appends every category in tree order, indented by four blanks per level below the top.
void fillCategoryCombo(QComboBox* combo, db::Connection& c);
// A read-only grid that selects whole rows, named `name`.
QTableView* makeListGrid(QWidget* parent, const QString& name);
// The grid row the user is on, or -1.
int currentRow(QTableView* grid);

}  // namespace goods
