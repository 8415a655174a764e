#pragma once
// A read-only grid model over a snapshot of rows (a db::Recordset's), with its own column headings.
// Whole numbers and decimals show as the database returns them, without exponent notation.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace db {
class Recordset;
}

class StockGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(const db::Recordset& rows);
  void setHeadings(const QStringList& headings) { headings_ = headings; }
  void setAlignment(int column, Qt::Alignment alignment) { alignments_[column] = alignment; }
  // Changes the value one cell shows (the data behind it is the caller's).
  void setCell(int row, int column, const QVariant& value);
  QVariant cell(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  QStringList fields_, headings_;
  QList<QVariantList> rows_;
  QHash<int, Qt::Alignment> alignments_;
};
