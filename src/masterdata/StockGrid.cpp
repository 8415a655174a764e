/*
 * Keeps its own copy of a recordset's rows and field names and serves it to a view. setRows
 * replaces the whole snapshot under a model reset, while headings and alignments are held apart
 * and survive it.
 */
#include "masterdata/StockGrid.h"

#include "platform/Recordset.h"

void StockGridModel::setRows(const db::Recordset& rows) {
  beginResetModel();
  fields_ = rows.fieldNames();
  rows_.clear();
  rows_.reserve(rows.recordCount());
  for (int i = 0; i < rows.recordCount(); ++i) rows_ << rows.row(i);
  endResetModel();
}

void StockGridModel::setCell(int row, int column, const QVariant& value) {
  // The width is taken from the row itself, so a position outside the stored values is ignored and
  // nothing is emitted.
  if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_.at(row).size()) return;
  rows_[row][column] = value;
  emit dataChanged(index(row, column), index(row, column));
}

QVariant StockGridModel::cell(int row, int column) const {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_.at(row).size()) return {};
  return rows_.at(row).at(column);
}

// The table is flat: a valid parent is a cell, and cells have no children.
int StockGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

int StockGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fields_.size(); }

QVariant StockGridModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::TextAlignmentRole && alignments_.contains(index.column()))
    return QVariant::fromValue(alignments_.value(index.column()));
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const QVariant v = cell(index.row(), index.column());
  // A double is written in full with the fewest digits that identify it: 1e20 shows as
  // 100000000000000000000 and 0.1 as 0.1. The edit role still gets the number itself.
  if (role == Qt::DisplayRole && v.typeId() == QMetaType::Double)
    return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
  return v;
}

QVariant StockGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  // A missing or empty heading falls back to the field name.
  return section < headings_.size() && !headings_.at(section).isEmpty() ? headings_.at(section) : fields_.value(section);
}
