/*
 * Feeds the settlement grid from the rows read out of the line buffer. setLines turns each buffer
 * row into a typed settlement line plus the text of every shown column, and data serves that text,
 * formatting amounts on the way out. Nothing typed into a cell is stored here: a change reaches
 * the grid when setLines is called again with the rows read anew.
 */
#include "widgets/document/SettlementLines.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "widgets/document/LineBuffer.h"
#include "widgets/form/ExportGrid.h"

namespace docs {

namespace {
// The settled document and its date, its five amounts, and the line's remark (standing right too).
QList<SettlementColumn> columnsOf(const SettlementKind& k) {
  // The order here is the grid's column order: 0 and 1 are the document and its date, 2 to 5 the
  // four amounts already on record, 6 the amount paid now, 7 the remark. The names differ by kind,
  // so a position is looked up with columnOf.
  QList<SettlementColumn> columns{{k.sourceColumn, 2200, false, false}, {k.dateColumn, 1200, false, false}};
  for (const QString& c : {k.totalColumn, k.paidColumn, k.returnedColumn, k.openColumn}) columns << SettlementColumn{c, 1050, true, true};
  columns << SettlementColumn{k.nowColumn, 1200, true, true} << SettlementColumn{QStringLiteral("备注"), 1500, false, true};
  return columns;
}
}  // namespace

SettlementLines::SettlementLines(const SettlementKind& kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind), columns_(columnsOf(kind)) {}

int SettlementLines::columnOf(const QString& name) const {
  for (int c = 0; c < columns_.size(); ++c)
    if (columns_[c].name == name) return c;
  return -1;
}

void SettlementLines::setLines(const QList<Line>& rows) {
  QList<Row> next;
  next.reserve(rows.size());
  for (const Line& l : rows) {
    // The seven values go in by position, so their order must match settle::Line. The remark is
    // not among them and is kept only in values, which the loop below fills for every grid column.
    Row row{l.id,
            {l.get(kind_.sourceColumn), l.get(kind_.dateColumn), l.get(kind_.totalColumn), l.get(kind_.paidColumn),
             l.get(kind_.returnedColumn), l.get(kind_.openColumn), l.get(kind_.nowColumn)},
            {}};
    for (const SettlementColumn& c : columns_) row.values.insert(c.name, l.get(c.name));
    next << row;
  }
  // Rows are inserted and removed rather than the model reset, which would make the view drop its
  // current cell. From 8 rows to 5, rows 5 to 7 are removed and 0 to 4 reported as changed; from 5
  // to 8, rows 5 to 7 are inserted and 0 to 4 reported.
  const int before = int(rows_.size()), after = int(next.size());
  if (after < before) {
    beginRemoveRows({}, after, before - 1);
    rows_.resize(after);
    endRemoveRows();
  }
  const int kept = std::min(before, after);
  if (after > before) {
    beginInsertRows({}, before, after - 1);
    rows_ = next;
    endInsertRows();
  } else {
    rows_ = next;
  }
  if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, int(columns_.size()) - 1));
}

// Blank rows are included; isLine tells them apart.
QList<settle::Line> SettlementLines::lines() const {
  QList<settle::Line> out;
  out.reserve(rows_.size());
  for (const Row& r : rows_) out << r.line;
  return out;
}

bool SettlementLines::anyLine() const {
  return std::any_of(rows_.cbegin(), rows_.cend(), [](const Row& r) { return r.line.isLine(); });
}

int SettlementLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int SettlementLines::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant SettlementLines::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  if (index.column() >= columns_.size()) return {};
  const SettlementColumn& c = columns_[index.column()];
  const QString kept = rows_[index.row()].values.value(c.name);
  // An amount shows, and is exported, as amounts do; it is kept and edited as it was written.
  const std::optional<double> amount = c.amount ? fmt::parse(kept) : std::nullopt;
  // An amount whose text does not parse is shown as it stands and gives the export neither value
  // nor pattern.
  switch (role) {
    case Qt::DisplayRole:
      return amount ? fmt::moneyShown(*amount) : kept;
    case Qt::EditRole:
      return kept;
    case Qt::TextAlignmentRole:
      return int((c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case exportgrid::ValueRole:
    case exportgrid::PatternRole:
      if (!amount) return {};
      return role == exportgrid::ValueRole ? QVariant(*amount) : QVariant(QStringLiteral("#,##0.00"));
    default:
      return {};
  }
}

QVariant SettlementLines::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_.size())
    return QAbstractTableModel::headerData(section, orientation, role);
  return columns_[section].name;
}

Qt::ItemFlags SettlementLines::flags(const QModelIndex& index) const {
  // The delegate decides which cell opens an editor (the paid-now cell of a line, while the
  // settlement may change).
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

}  // namespace docs
