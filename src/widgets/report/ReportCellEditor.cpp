/*
 * Lets one column of a report grid be edited in place. A click moves a single line edit over the
 * cell and loads its value; Enter passes the row's ID and the typed text to the callback, and when
 * that answers true the window rereads its rows. The clicked cell is not remembered: the Enter
 * step works from the grid's current index.
 */
#include "widgets/report/ReportCellEditor.h"

#include <QLineEdit>
#include <QTableView>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportWindow.h"

ReportCellEditor::ReportCellEditor(ReportWindow& window, QString field, Store store)
    : ReportPart(window), field_(std::move(field)), store_(std::move(store)) {
  QTableView* grid = window.grid();
  Text1 = new QLineEdit(grid->viewport());
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();
  connect(Text1, &QLineEdit::returnPressed, this, &ReportCellEditor::store);
  connect(grid, &QTableView::clicked, this, &ReportCellEditor::edit);
}

ReportPartMaker ReportCellEditor::part(const QString& field, const Store& store) {
  return {[field, store](ReportWindow& w) { return new ReportCellEditor(w, field, store); }};
}

void ReportCellEditor::edit(const QModelIndex& cell) {
  // Hidden before the checks, so a click on another column leaves no box over the old cell.
  Text1->hide();
  if (!cell.isValid() || cell.column() != window().columnOf(field_)) return;
  Text1->setGeometry(window().grid()->visualRect(cell));
  Text1->setText(window().rowsModel()->cell(cell.row(), cell.column()).toString());
  Text1->show();
  Text1->setFocus();
}

void ReportCellEditor::store() {
  QTableView* grid = window().grid();
  const QModelIndex at = grid->currentIndex();
  // The current cell can have moved since the box opened, so its column is checked again.
  if (!at.isValid() || !app::session().hasWorking() || !store_ || at.column() != window().columnOf(field_)) return;
  try {
    // A refusal or an error returns before the reread, so the typed text stays in the box for
    // another try.
    if (!store_(app::tempConnection(), window().rowsModel()->value(at.row(), QStringLiteral("ID")).toInt(), Text1->text())) return;
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("保存失败：") + e.text, window().windowTitle());
    return;
  }
  window().reread();
  // The index is built anew from row and column numbers, because a model index need not survive
  // the reread.
  grid->setCurrentIndex(grid->model()->index(at.row(), at.column()));
}
