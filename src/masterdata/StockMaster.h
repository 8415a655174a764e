#pragma once
// Shared pieces of the warehouse, category, unit and process windows: what an operation tells its
// form (done, refused with a message, which may be silent, or failed in the database) and the
// read-only list grid.
#include <QList>
#include <QString>

class QTableView;
class QWidget;
class QueryModel;
namespace db {
class Connection;
}

namespace stockmaster {

struct Outcome {
  bool done = true;
  QString text;    // the message to show; empty: none
  QString title;
  bool failed = false;   // the database failed: nothing was stored, and the dialog keeps what was typed

  static Outcome ok() { return {}; }
  static Outcome refused(const QString& text, const QString& title) { return {false, text, title}; }
  static Outcome silent() { return {false, {}, {}}; }
  static Outcome failure(const QString& text, const QString& title) { return {false, text, title, true}; }
};

// Shows the outcome's message, if it has one; returns whether the operation was done.
bool show(const Outcome& outcome);

// A read-only grid of whole rows, one row selected at a time, over its own list of rows.
QTableView* makeGrid(QWidget* parent, const QString& objectName);
// Reads every row of `sql` into the grid's list, headers from the column names, keeping the current
// row; a column width of 0 hides that column (widths in twips). Throws db::DbError (the list is
// then empty).
void fillGrid(QTableView* grid, db::Connection& connection, const QString& sql, const QList<int>& widthsTwips);
// The grid's list of rows.
QueryModel* rowsOf(QTableView* grid);
// The row of the grid's current cell, -1 when there is none.
int currentRow(QTableView* grid);

}  // namespace stockmaster
