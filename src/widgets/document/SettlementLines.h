#pragma once
// The lines of a settlement window as the grid shows them: each buffer row as a typed line with its
// buffer ID, in the buffer's order. The grid is a view on this model; the lines live nowhere else
// in the window.
#include <QAbstractTableModel>
#include <QList>

#include "core/Settlement.h"

namespace docs {

struct Line;

class SettlementLines : public QAbstractTableModel {
public:
  // The grid column of the amount paid now, the only one taking input.
  static constexpr int kNowColumn = 6;

  SettlementLines(const SettlementKind& kind, QObject* parent);

  // The buffer rows as read: rows past the old count are added, rows past the new one dropped and
  // the rest shown again, so the current cell stays where it was.
  void setLines(const QList<Line>& rows);
  QList<settle::Line> lines() const;   // in grid order
  const settle::Line& line(int row) const { return rows_[row].line; }
  qint64 idOf(int row) const { return rows_[row].id; }
  bool isLineRow(int row) const { return row >= 0 && row < rows_.size() && rows_[row].line.isLine(); }
  bool anyLine() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  struct Row {
    qint64 id = 0;
    settle::Line line;
    QString remark;
  };
  QString text(const Row& row, int column) const;

  const SettlementKind& kind_;
  QList<Row> rows_;
};

}  // namespace docs
