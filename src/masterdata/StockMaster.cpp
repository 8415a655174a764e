#include "masterdata/StockMaster.h"

#include <QHeaderView>
#include <QTableWidget>

#include "masterdata/GoodsCommon.h"
#include "widgets/FormUtils.h"
#include "masterdata/ListOutput.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"

namespace stockmaster {

bool show(const Outcome& outcome) {
  if (!outcome.text.isEmpty()) ui::msgBox(outcome.text, outcome.title);
  return outcome.done;
}

QTableWidget* makeGrid(QWidget* parent, const QString& objectName) {
  auto* grid = new QTableWidget(parent);
  lists::setUpGrid(grid, objectName);
  grid->verticalHeader()->setDefaultSectionSize(20);
  return grid;
}

void fillGrid(QTableWidget* grid, const db::Recordset& rows, const QList<int>& widthsTwips) {
  const int keep = grid->currentRow();
  grid->clear();
  grid->setColumnCount(rows.fieldCount());
  grid->setRowCount(rows.recordCount());
  grid->setHorizontalHeaderLabels(rows.fieldNames());
  for (int r = 0; r < rows.recordCount(); ++r)
    for (int col = 0; col < rows.fieldCount(); ++col)
      grid->setItem(r, col, new QTableWidgetItem(rows.row(r).value(col).toString()));
  for (int col = 0; col < rows.fieldCount(); ++col) {
    const int w = widthsTwips.value(col, 1200);
    grid->setColumnHidden(col, w == 0);
    if (w > 0) grid->setColumnWidth(col, px(w));
  }
  if (rows.recordCount() > 0) grid->setCurrentCell(qBound(0, keep, rows.recordCount() - 1), 0);
}

int currentRow(QTableWidget* grid) {
  const int r = grid->currentRow();
  return r >= 0 && r < grid->rowCount() ? r : -1;
}

}  // namespace stockmaster
