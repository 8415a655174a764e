#pragma once
// The lines of a settlement window as the grid shows them: each buffer row as a typed line with its
// buffer ID, in the buffer's order. The grid is a view on this model; the lines live nowhere else
// in the window.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include "core/Settlement.h"

namespace docs {

struct Line;

// A grid column: the buffer column it shows, its width in twips, whether it holds an amount (shown
// "#,##0.00", exported as a number) and whether its text stands right.
struct SettlementColumn {
  QString name;
  int width;
  bool amount;
  bool right;
};

class SettlementLines : public QAbstractTableModel {
public:
  SettlementLines(const SettlementKind& kind, QObject* parent);

  // The grid column showing buffer column `name`; -1: none.
  int columnOf(const QString& name) const;
  int widthOf(int column) const { return columns_[column].width; }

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
    QHash<QString, QString> values;   // by buffer column, as the grid shows them
  };

  const SettlementKind& kind_;
  const QList<SettlementColumn> columns_;
  QList<Row> rows_;
};

}  // namespace docs
