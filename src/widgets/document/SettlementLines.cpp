#include "widgets/document/SettlementLines.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "widgets/document/LineBuffer.h"
#include "widgets/form/ExportGrid.h"

namespace docs {

namespace {
const QString kRemark = QStringLiteral("备注");
constexpr int kColumns = 8;
constexpr int kFirstAmount = 2;   // total, paid, returned, open and now; from here on text stands right
}  // namespace

SettlementLines::SettlementLines(const SettlementKind& kind, QObject* parent)
    : QAbstractTableModel(parent), kind_(kind) {}

void SettlementLines::setLines(const QList<Line>& rows) {
  QList<Row> next;
  next.reserve(rows.size());
  for (const Line& l : rows)
    next << Row{l.id,
                {l.get(kind_.sourceColumn), l.get(kind_.dateColumn), l.get(kind_.totalColumn), l.get(kind_.paidColumn),
                 l.get(kind_.returnedColumn), l.get(kind_.openColumn), l.get(kind_.nowColumn)},
                l.get(kRemark)};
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
  if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, kColumns - 1));
}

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
int SettlementLines::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString SettlementLines::text(const Row& row, int column) const {
  const settle::Line& l = row.line;
  switch (column) {
    case 0: return l.source;
    case 1: return l.date;
    case 2: return l.total;
    case 3: return l.paid;
    case 4: return l.returned;
    case 5: return l.open;
    case kNowColumn: return l.now;
    default: return row.remark;
  }
}

QVariant SettlementLines::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const int c = index.column();
  const QString kept = text(rows_[index.row()], c);
  // An amount shows, and is exported, as amounts do; it is kept and edited as it was written.
  const std::optional<double> amount = c >= kFirstAmount && c <= kNowColumn ? fmt::parse(kept) : std::nullopt;
  switch (role) {
    case Qt::DisplayRole:
      return amount ? fmt::moneyShown(*amount) : kept;
    case Qt::EditRole:
      return kept;
    case Qt::TextAlignmentRole:
      return int((c >= kFirstAmount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case exportgrid::ValueRole:
    case exportgrid::PatternRole:
      if (!amount) return {};
      return role == exportgrid::ValueRole ? QVariant(*amount) : QVariant(QStringLiteral("#,##0.00"));
    default:
      return {};
  }
}

QVariant SettlementLines::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
    return QAbstractTableModel::headerData(section, orientation, role);
  const QString headings[kColumns] = {kind_.sourceColumn,   kind_.dateColumn, kind_.totalColumn, kind_.paidColumn,
                                      kind_.returnedColumn, kind_.openColumn, kind_.nowColumn,   kRemark};
  return headings[section];
}

Qt::ItemFlags SettlementLines::flags(const QModelIndex& index) const {
  // The delegate decides which cell opens an editor (the paid-now cell of a line, while the
  // settlement may change).
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

}  // namespace docs
