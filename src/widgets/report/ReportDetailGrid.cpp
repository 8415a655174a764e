/*
 * Shows a second grid of detail lines in place of the report's rows. The constructor makes the
 * grid hidden and places it beside the rows; show() brings it forward and runs its statement again
 * on each call. Whether it is on show is read from the grid's own visibility, so no flag has to be
 * kept in step.
 */
#include "widgets/report/ReportDetailGrid.h"

#include <QTableView>

#include "core/Session.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportGrid.h"
#include "widgets/report/ReportWindow.h"

ReportDetailGrid::ReportDetailGrid(ReportWindow& window, const QString& name, QString rowsFrom)
    : ReportPart(window), rowsFrom_(std::move(rowsFrom)) {
  grid_ = reportgrid::grid(&window, name, false);
  rows_ = new QueryModel(this);
  grid_->setModel(rows_);
  grid_->hide();
  window.placeBesideRows(grid_);
}

ReportPartMaker ReportDetailGrid::part(const QString& name, const QString& rowsFrom) {
  return {[name, rowsFrom](ReportWindow& w) { return new ReportDetailGrid(w, name, rowsFrom); }};
}

QTableView* ReportDetailGrid::shownGrid() const { return grid_->isVisible() ? grid_ : nullptr; }

void ReportDetailGrid::show() {
  ReportWindow& w = window();
  // The grid comes forward before anything is read, so it is on show even without a working
  // database or after a failed read.
  showAlone(grid_);
  if (!app::session().hasWorking()) return;
  try {
    // rowsFrom_ becomes statement text as it stands, its order clause included, so it must come
    // from the report's definition and not from typed input.
    rows_->setQuery(app::tempConnection(), QStringLiteral("select * from ") + rowsFrom_);
    rows_->fetchAll();
    // The lines' own numbering is not shown.
    for (int c = 0; c < rows_->columnCount(); ++c)
      grid_->setColumnHidden(c, rows_->columns().at(c).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0);
  } catch (const db::DbError& e) {
    ui::msgBox(w.definition().failure + e.text, w.failureTitle());
  }
}
