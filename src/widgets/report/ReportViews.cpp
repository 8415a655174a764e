/*
 * Puts further grids in the place of a report window's rows and switches between them by button,
 * one visible at a time. Views are counted from 1, with 0 standing for the window's own rows, so
 * buttons_ is indexed by the view number and views_ by that number less one. A refresh takes two
 * steps: readBeside fills a spare model for each view, then keepRead either puts the spares on
 * screen or drops them, which keeps the views in step with the window's rows.
 */
#include "widgets/report/ReportViews.h"

#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "widgets/form/DataEnvironment.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportGrid.h"

ReportViews::ReportViews(ReportWindow& window, const QString& rowsButton, const QList<ReportView>& views) : ReportPart(window) {
  buttons_ << rowsButton;
  for (const ReportView& v : views) {
    QTableView* g = reportgrid::grid(&window, v.grid);
    auto* rows = new QueryModel(this);
    reportgrid::present(rows, v.columns);
    g->setModel(rows);
    g->hide();
    window.placeBesideRows(g);
    views_ << Shown{v, g, rows};
    buttons_ << v.button;
  }
  // findChild sees only children that already exist, so the button row must be made before this
  // part; a name without a button is skipped.
  for (int i = 0; i < buttons_.size(); ++i)
    if (auto* b = window.findChild<QPushButton*>(buttons_.at(i))) connect(b, &QPushButton::clicked, this, [this, i] { show(i); });
  show(0);
}

ReportPartMaker ReportViews::part(const QString& rowsButton, const QList<ReportView>& views) {
  // The lambdas hold copies of the list, since they run after this call has returned.
  ReportPartMaker m{[rowsButton, views](ReportWindow& w) { return new ReportViews(w, rowsButton, views); }};
  m.columns = [views] {
    QList<ReportColumn> out;
    for (const ReportView& v : views) out << v.columns;
    return out;
  };
  // Each printed view prints from the data environment too, over what its statement reads now.
  m.registers = [views](const ReportSpec& def) {
    for (const ReportView& v : views) {
      if (v.print.layout.isEmpty()) continue;
      const QString name = def.form + QLatin1Char('.') + v.grid;
      dataenv::addCommand(dataenv::plainCommand(name, def.workTable.isEmpty() ? dataenv::Source::Business : dataenv::Source::Work, v.select));
      dataenv::addLayout(v.print.layout, name, [v] { return ReportWindow::layoutOf(v.print, v.columns); });
    }
  };
  m.problems = [rowsButton, views](const ReportSpec& def) {
    QStringList names{rowsButton}, out;
    for (const ReportView& v : views) names << v.button;
    for (const QString& name : names)
      if (std::none_of(def.buttons.begin(), def.buttons.end(), [&name](const ReportButton& b) { return b.name == name; }))
        out << QStringLiteral("%1: a view is shown by %2, which is not one of its buttons").arg(def.form, name);
    return out;
  };
  return m;
}

void ReportViews::show(int view) {
  // The upper bound is inclusive: with two views, 0, 1 and 2 are valid.
  if (view < 0 || view > views_.size()) return;
  shown_ = view;
  window().grid()->setVisible(view == 0);
  for (int i = 0; i < views_.size(); ++i) views_.at(i).grid->setVisible(view == i + 1);
  for (int i = 0; i < buttons_.size(); ++i)
    if (auto* b = window().findChild<QPushButton*>(buttons_.at(i))) b->setEnabled(i != view);
}

QTableView* ReportViews::grid(int view) const {
  if (view <= 0 || view > views_.size()) return window().grid();
  return views_.at(view - 1).grid;
}

void ReportViews::readBeside(db::Connection& c, bool headingsOnly) {
  for (Shown& v : views_) {
    // Stored before the query runs, so that if the second of three reads throws, keepRead(false)
    // still finds both models to free and skips the third view.
    v.fresh = new QueryModel(this);
    reportgrid::present(v.fresh, v.view.columns);
    // The limit is appended as text, so a view's statement must not end in a limit of its own.
    v.fresh->setQuery(c, v.view.select + (headingsOnly ? QStringLiteral(" limit 0") : QString()));
    v.fresh->fetchAll();
  }
}

void ReportViews::keepRead(bool kept) {
  for (Shown& v : views_) {
    if (!v.fresh) continue;
    if (kept) {
      v.grid->setModel(v.fresh);
      delete v.rows;
      v.rows = v.fresh;
    } else {
      delete v.fresh;
    }
    // Cleared so that a later keepRead without a new read leaves the shown rows alone.
    v.fresh = nullptr;
  }
}

void ReportViews::sizeColumns(double scale, bool roundHalfEven) {
  for (const Shown& v : views_) reportgrid::sizeColumns(v.grid, v.view.columns, scale, roundHalfEven);
}

QTableView* ReportViews::shownGrid() const { return shown_ > 0 ? views_.at(shown_ - 1).grid : nullptr; }
QString ReportViews::exportTitle() const { return shown_ > 0 ? views_.at(shown_ - 1).view.exportTitle : QString(); }

bool ReportViews::print(const report::Table& header) {
  if (shown_ == 0) return false;
  // Prints the model behind the grid, so paper and screen hold the same rows.
  dataenv::showRows(views_.at(shown_ - 1).view.print.layout, *views_.at(shown_ - 1).rows, header);
  return true;
}
