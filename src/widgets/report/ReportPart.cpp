/*
 * Ties a part to its window as a QObject child, so the window deletes it, and gives parts a grid
 * switch and a placeholder test.
 */
#include "widgets/report/ReportPart.h"

#include <QTableView>
#include <algorithm>

#include "widgets/report/ReportWindow.h"

ReportPart::ReportPart(ReportWindow& window) : QObject(&window), window_(window) {}

void ReportPart::showAlone(QTableView* grid) {
  // Grids nested in other widgets keep their visibility; a null `grid` hides all the direct ones.
  for (QTableView* g : window_.findChildren<QTableView*>(Qt::FindDirectChildrenOnly)) g->setVisible(g == grid);
}

bool ReportPart::names(const QString& text) const {
  const QStringList own = fields();
  return std::any_of(own.begin(), own.end(), [&text](const QString& f) { return text.contains(QLatin1Char('{') + f + QLatin1Char('}')); });
}
