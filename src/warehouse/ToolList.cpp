/*
 * Holds a grid over a query result with a row of buttons beneath it, as a base for list windows. A
 * derived list adds its buttons, fills the grid through showQuery and repeats the read through
 * requery after a change; both reapply the column widths once the read has succeeded. The row and
 * cell helpers read from model_, which must therefore be the model the grid is showing.
 */
#include "warehouse/ToolList.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Session.h"
#include "masterdata/GoodsCommon.h"
#include "platform/Dialogs.h"
#include "warehouse/ToolLending.h"
#include "widgets/form/ExportGrid.h"
#include "widgets/form/FormUtils.h"
#include "widgets/form/QueryModel.h"

ToolList::ToolList(const QString& caption, const QList<int>& widthsTwips) : widths_(widthsTwips) {
  setWindowTitle(caption);
  model_ = new QueryModel(this);
  grid_ = goods::makeListGrid(this, QStringLiteral("MSHFlexGrid1"));
  grid_->setModel(model_);
  auto* page = new QVBoxLayout(this);
  page->addWidget(grid_, 1);
  buttons_ = new QHBoxLayout;
  // This stretch divides the row: ordinary buttons go to its left, the `last` one to its right.
  buttons_->addStretch(1);
  page->addLayout(buttons_);
  resize(760, 420);
}

QPushButton* ToolList::addButton(const char* name, const QString& caption, bool last) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QString::fromLatin1(name));
  if (last)
    buttons_->addWidget(b);
  else
    buttons_->insertWidget(buttons_->count() - 1, b);
  return b;
}

bool ToolList::showQuery(const tools::Query& q, const QString& failure, const QString& title, bool withReason) {
  // A second model keeps the rows shown until the new ones have been read.
  auto* next = new QueryModel(this);
  try {
    next->setQuery(app::mainConnection(), q.sql, q.binds);
  } catch (const db::DbError& e) {
    delete next;
    ui::msgBox(withReason ? failure + e.text : failure, title);
    return false;
  }
  // setModel gives the view a new selection model and does not delete the old one, so it is
  // fetched first and deleted here. The old data model goes only after the grid has let go of it.
  QItemSelectionModel* oldSelection = grid_->selectionModel();
  grid_->setModel(next);
  delete oldSelection;
  delete model_;
  model_ = next;
  applyWidths();
  return true;
}

bool ToolList::requery() {
  try {
    model_->requery();
  } catch (const db::DbError& e) {
    ui::msgBox(QStringLiteral("读取失败：") + e.text, QStringLiteral("提示"));
    return false;
  }
  applyWidths();
  return true;
}

void ToolList::applyWidths() {
  // Widths pair with columns by position, and surplus entries on either side are ignored. A column
  // is explicitly shown again when its width is not 0.
  for (int i = 0; i < widths_.size() && i < model_->columnCount(); ++i) {
    grid_->setColumnHidden(i, widths_[i] == 0);
    if (widths_[i] > 0) grid_->setColumnWidth(i, px(widths_[i]));
  }
}

int ToolList::currentRow() const {
  if (!model_->hasRows()) return -1;
  const int row = goods::currentRow(grid_);
  return row < 0 ? 0 : row;
}

QString ToolList::text(int row, const QString& column) const {
  const QVariant v = model_->value(row, column);
  // Quantities read back as typed, never in exponent notation.
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
  return v.toString().trimmed();
}

bool ToolList::hasRows() const { return model_->hasRows(); }

void ToolList::exportAs(const QString& title) {
  ExportGrid(title, grid_);
}
