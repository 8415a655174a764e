#pragma once
// Shared pieces of the warehouse, category, unit and process windows: what an operation tells its
// form (done, or refused with a message, which may be silent) and the read-only list grid.
#include <QList>
#include <QString>

class QTableWidget;
class QWidget;
namespace db {
class Recordset;
}

namespace stockmaster {

struct Outcome {
  bool done = true;
  QString text;    // the message to show; empty: none
  QString title;

  static Outcome ok() { return {}; }
  static Outcome refused(const QString& text, const QString& title) { return {false, text, title}; }
  static Outcome silent() { return {false, {}, {}}; }
};

// Shows the outcome's message, if it has one; returns whether the operation was done.
bool show(const Outcome& outcome);

// A read-only grid of whole rows, one row selected at a time.
QTableWidget* makeGrid(QWidget* parent, const QString& objectName);
// Fills the grid with every row of the recordset, headers from its field names; a column width of
// 0 hides that column (widths in twips).
void fillGrid(QTableWidget* grid, const db::Recordset& rows, const QList<int>& widthsTwips);
// The recordset row of the grid's current row, -1 when there is none.
int currentRow(QTableWidget* grid);

}  // namespace stockmaster
