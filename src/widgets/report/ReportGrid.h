#pragma once
// How a report window's grids show a column list: the grid itself, headings, alignment and number
// patterns of the rows, the report's colours, and the columns' widths.
#include <QColor>
#include <QHash>
#include <QIdentityProxyModel>
#include <QSet>

#include "widgets/report/ReportWindow.h"

// Amount columns show a negative value without its "-" and in red; the edit role keeps the signed
// value (an amount text read as a number). An export writes the rows' own number (QueryModel's
// number columns), signed.
class ReportGridModel : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QSet<int> amounts;
  QHash<int, QColor> colours;
  void setColumns(const QList<ReportColumn>& columns);   // its signed amounts and colours

  QVariant data(const QModelIndex& index, int role) const override;
};

namespace reportgrid {

// A read-only grid of rows; `rows`: a whole row is selected, one at a time.
QTableView* grid(QWidget* parent, const QString& name, bool rows = true);
void present(QueryModel* rows, const QList<ReportColumn>& columns);
// The report's own grid colours as a style sheet; empty when it keeps the style's.
QString colours(const ReportSpec& def);
// Widths in twips × `scale`; `roundHalfEven`: each width rounds to whole twips first, halves to even.
void sizeColumns(QTableView* grid, const QList<ReportColumn>& columns, double scale, bool roundHalfEven);

}  // namespace reportgrid
