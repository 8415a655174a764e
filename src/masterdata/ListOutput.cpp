#include "masterdata/ListOutput.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/Recordset.h"
#include "core/AppState.h"
#include "widgets/ExportGrid.h"
#include "core/NumberFormat.h"

namespace lists {

namespace {
QString shown(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) return fmt::money(v.toDouble());
  return v.toString();
}
}  // namespace

QTableWidget* makeGrid(QWidget* parent, const QString& objectName) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(objectName);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setDefaultSectionSize(22);
  return grid;
}

void bindGrid(QTableWidget* grid, const db::Recordset& rows) {
  const QSignalBlocker block(grid);
  grid->clear();
  grid->setColumnCount(rows.fieldCount());
  grid->setHorizontalHeaderLabels(rows.fieldNames());
  grid->setRowCount(rows.recordCount());
  for (int r = 0; r < rows.recordCount(); ++r)
    for (int c = 0; c < rows.fieldCount(); ++c) grid->setItem(r, c, new QTableWidgetItem(shown(rows.row(r).at(c))));
  const int id = rows.fieldIndex(QStringLiteral("ID"));
  for (int c = 0; c < rows.fieldCount(); ++c) grid->setColumnHidden(c, c == id);
  if (rows.recordCount() > 0) grid->setCurrentCell(0, id == 0 ? 1 : 0);
}

void exportList(const QString& title, QTableWidget* grid) {
  exportgrid::clearLines();
  ExportGrid(title, grid);
}

}  // namespace lists
