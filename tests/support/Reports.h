#pragma once
// Report windows by their registered names, for the tests that drive them.
#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

#include "widgets/form/Forms.h"
#include "widgets/report/ReportWindow.h"

namespace testing {
// The report's window, created and loaded on first use, without showing it.
inline ReportWindow* report(const QString& name) { return qobject_cast<ReportWindow*>(Forms::load(name)); }
// The report's window when it is loaded, else nullptr.
inline ReportWindow* loadedReport(const QString& name) { return qobject_cast<ReportWindow*>(Forms::find(name)); }
// The rows the grid shows, each its cells' texts joined by "|".
inline QStringList shownRows(const ReportWindow* f) {
  QStringList out;
  const QAbstractItemModel* m = f->grid()->model();
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
    out << cells.join(QLatin1Char('|'));
  }
  return out;
}
}  // namespace testing
