/*
 * Turns column definitions into the look of a report grid. grid makes the table view, present
 * gives the query model its headings, alignments and number patterns, and sizeColumns sets the
 * widths once the view has a model. ReportGridModel is a proxy that colours columns and shows
 * negative amounts in red without their minus sign. Definitions and model columns are matched by
 * position throughout, so both must be in the same order.
 */
#include "widgets/report/ReportGrid.h"

#include <QBrush>
#include <QHeaderView>
#include <QTableView>
#include <cmath>

#include "core/NumberFormat.h"
#include "widgets/form/ColumnWidths.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/QueryModel.h"

void ReportGridModel::setColumns(const QList<ReportColumn>& columns) {
  for (int c = 0; c < columns.size(); ++c) {
    if (columns.at(c).signedAmount) amounts.insert(c);
    // A negative colour means none, so 0 still counts as a colour: black.
    if (const int rgb = columns.at(c).colour; rgb >= 0) colours.insert(c, QColor::fromRgb(QRgb(rgb)));
  }
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const {
  // A column's own colour goes first, so its negative amounts lose the minus sign but do not turn
  // red.
  if (role == Qt::ForegroundRole && colours.contains(index.column())) return QBrush(colours.value(index.column()));
  const QVariant shown = QIdentityProxyModel::data(index, role);
  if (!amounts.contains(index.column()) || (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::EditRole))
    return shown;
  // The sign is read from the source's display text, whichever role is asked for: "-12.50" is
  // shown as "12.50" in red, and both roles agree.
  const bool negative = QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed().startsWith(QLatin1Char('-'));
  switch (role) {
    case Qt::DisplayRole:
      return negative ? shown.toString().trimmed().mid(1) : shown;
    case Qt::ForegroundRole:
      return negative ? QVariant(QBrush(QColor(255, 0, 0))) : shown;
    default:   // the edit role
      // The edit role keeps the sign that the display drops. Text that parses as a number is
      // handed over as that number, other text unchanged.
      if (shown.typeId() == QMetaType::QString)
        if (const auto n = fmt::parse(shown.toString())) return *n;
      return shown;
  }
}

namespace reportgrid {

namespace {
Qt::Alignment qtAlign(report::Align a) {
  switch (a) {
    case report::Align::Center:
      return Qt::AlignCenter;
    case report::Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case report::Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

QTableView* grid(QWidget* parent, const QString& name, bool rows) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (rows) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  g->verticalHeader()->setDefaultSectionSize(px(255));
  return g;
}

void present(QueryModel* rows, const QList<ReportColumn>& columns) {
  QStringList headings;
  for (int c = 0; c < columns.size(); ++c) {
    headings << columns.at(c).heading;
    rows->setAlignment(c, qtAlign(columns.at(c).align));
    // Columns that show no number get no pattern and keep the model's own text.
    if (columns.at(c).showsNumber())
      rows->setNumberColumn(c, columns.at(c).screenPattern);
  }
  rows->setHeaders(headings);
}

QString colours(const ReportSpec& d) {
  // Gives the style sheet form: 0xFFE0C0 becomes "#ffe0c0". Each colour below is left out when
  // negative, so the widget's default stays.
  const auto rgb = [](int c) { return QColor::fromRgb(QRgb(c)).name(); };
  QString css;
  if (d.selectionBack >= 0) css += QStringLiteral("QTableView { selection-background-color: %1; }").arg(rgb(d.selectionBack));
  if (d.selectionText >= 0) css += QStringLiteral("QTableView { selection-color: %1; }").arg(rgb(d.selectionText));
  if (d.headerBack >= 0) css += QStringLiteral("QHeaderView::section { background-color: %1; }").arg(rgb(d.headerBack));
  return css;
}

// Needs the model set on the grid, since its column count bounds the loop. A width of 0 hides the
// column, a negative one fits the heading, and any other is in twips, multiplied by `scale` unless
// the column is fixed.
void sizeColumns(QTableView* g, const QList<ReportColumn>& columns, double scale, bool roundHalfEven) {
  QHeaderView* h = g->horizontalHeader();
  for (int c = 0; c < columns.size() && c < g->model()->columnCount(); ++c) {
    const ReportColumn& col = columns.at(c);
    // Set both ways, so a column hidden by an earlier call comes back when its width is no longer
    // 0.
    h->setSectionHidden(c, col.width == 0);
    if (col.width == 0) continue;
    if (col.width < 0) {   // as wide as its heading
      h->resizeSection(c, h->sectionSizeHint(c));
      continue;
    }
    double width = col.width;
    // Halves go to the even number: 875 twips at a scale of 1.5 make 1312.5, rounded to 1312.
    // Without roundHalfEven the fraction goes on to the pixel conversion.
    if (!col.fixedWidth)   // W ÷ base first, then × width
      width = roundHalfEven ? std::nearbyint(scale * col.width) : scale * col.width;
    // At least one pixel, so a very narrow column does not end up with no width at all.
    const int pixels = std::max(1, twips::toPixels(width));
    // A column laid out a twip wide is kept in the rows but out of sight: no least width widens it.
    if (pixels < h->minimumSectionSize()) h->setMinimumSectionSize(pixels);
    h->resizeSection(c, pixels);
  }
  // The shares never reach past the grid's right edge: a column left outside is a column unread.
  narrowColumnsToFit(g);
}

}  // namespace reportgrid
