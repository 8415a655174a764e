/*
 * Turns a table view into a printout of plain texts and shows that in the report preview.
 * gridContents() copies captions, widths, alignment and cell texts from the view's model, and
 * PrintGrid() builds a layout and a table from the copy without touching the view again.
 * gridContents() leaves the title and the period unset, so the caller fills them in before
 * printing.
 */
#include "payroll/PrintGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

#include "core/NumberFormat.h"
#include "platform/Report.h"
#include "platform/Twips.h"
#include "widgets/form/DataEnvironment.h"

namespace payroll {

namespace {
// What a portrait page holds across, in twips (A4 less its margins): a wider list prints across.
constexpr int kPortraitTwips = 10700;
}  // namespace

// The order is the model's column order, not that of header sections a user has moved. A view
// without a model gives an empty list, which also keeps the column loop of gridContents() from
// using a null model.
QList<int> shownColumns(const QTableView* grid) {
  QList<int> out;
  const QAbstractItemModel* m = grid->model();
  for (int c = 0; m && c < m->columnCount(); ++c)
    if (!grid->isColumnHidden(c)) out << c;
  return out;
}

GridPrintout gridContents(const QTableView* grid) {
  GridPrintout p;
  const QAbstractItemModel* m = grid->model();
  const QList<int> shown = shownColumns(grid);
  for (const int c : shown) {
    p.captions << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    p.widths << twips::fromPixels(grid->horizontalHeader()->sectionSize(c));
    bool right = false;
    // One right-aligned cell marks the whole column, and the search stops there. A column without
    // rows stays left-aligned.
    for (int r = 0; r < m->rowCount() && !right; ++r)
      right = (m->data(m->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight) != 0;
    p.right << right;
  }
  for (int r = 0; m && r < m->rowCount(); ++r) {
    QStringList row;
    for (const int c : shown) row << m->data(m->index(r, c), Qt::DisplayRole).toString();
    p.rows << row;
  }
  return p;
}

QString printedText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return fmt::plainText(v.toDouble());
    default:
      return v.toString();
  }
}

void PrintGrid(const GridPrintout& p) {
  if (p.rows.isEmpty()) return;
  report::Layout l;
  l.name = QStringLiteral("PrintGrid");
  l.caption = p.title;
  l.title = p.title;
  const QString day = QStringLiteral("yyyy/MM/dd");
  l.headerFields = {report::Field{QStringLiteral("日期：") + p.from.toString(day) + QStringLiteral("  至  ") + p.to.toString(day), {}, 0,
                                  false, report::Align::Center, {}}};
  report::Table lines;
  int across = 0;
  for (int c = 0; c < p.captions.size(); ++c) {
    // The fields are named c0, c1 and so on by position, so two columns with the same caption stay
    // apart. value(c) yields 0 or false where a list is shorter than the captions, and the width
    // is then raised to 1.
    lines.fields << QStringLiteral("c%1").arg(c);
    l.columns << report::column(p.captions.at(c), lines.fields.last(), std::max(1, p.widths.value(c)),
                                p.right.value(c) ? report::Align::Right : report::Align::Left);
    across += p.widths.value(c);
  }
  // Seven columns of 1400 twips make 9800 and stay upright; eight make 11200 and turn the page.
  // Exactly 10700 still counts as upright.
  l.landscape = across > kPortraitTwips;
  for (const QStringList& row : p.rows) {
    QVariantList cells;
    for (const QString& t : row) cells << t;
    lines.rows << cells;
  }
  dataenv::prepareEngine();
  report::show(l, {report::Section{{}, lines}});
}

}  // namespace payroll
