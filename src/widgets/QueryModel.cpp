/*
 * Feeds a table view from one query in batches, so rows pile up in memory only as far as the view
 * has asked for them. setQuery drops the old result, runs the new statement and reads a first
 * batch; the view then goes on through canFetchMore and fetchMore, and both paths draw their rows
 * from fetch. The cursor and more_ move together: once fetch has set more_ to false, the cursor is
 * finished and is not read again until the next setQuery.
 */
#include "widgets/QueryModel.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>

#include "platform/Connection.h"
#include "platform/Dialogs.h"

namespace {
constexpr int Batch = 256;
}

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryModel::setQuery(db::Connection& connection, const QString& sql, const QVariantList& binds) {
  beginResetModel();
  query_ = QSqlQuery();
  rows_.clear();
  columns_.clear();
  headers_.clear();
  more_ = false;
  conn_ = &connection;
  sql_ = sql;
  binds_ = binds;
  try {
    query_ = connection.select(sql, binds);
  } catch (...) {
    // Views must leave the reset state even when the select fails, so the reset is closed before
    // the exception travels on.
    endResetModel();
    throw;
  }
  const QSqlRecord rec = query_.record();
  for (int i = 0; i < rec.count(); ++i) columns_ << rec.fieldName(i);
  headers_ = columns_;
  more_ = true;
  const QString error = fetch(Batch);
  endResetModel();
  if (!error.isEmpty()) throw db::DbError(error);
}

void QueryModel::requery() {
  // The stored text and binds are passed as references to themselves, so setQuery must not clear
  // them before use; the connection must still be alive.
  if (conn_) setQuery(*conn_, sql_, binds_);
}

void QueryModel::clear() {
  beginResetModel();
  query_ = QSqlQuery();
  conn_ = nullptr;
  more_ = false;
  rows_.clear();
  columns_.clear();
  headers_.clear();
  endResetModel();
}

QString QueryModel::fetch(int count) {
  const int cols = columns_.size();
  // A result of 600 rows arrives as 256, 256 and 88; one of exactly 256 keeps more_ true until a
  // later call finds nothing.
  for (int n = 0; n < count && more_; ++n) {
    if (!query_.next()) {
      more_ = false;
      // A result cut short is an error, never the end of the rows.
      const QSqlError error = query_.lastError();
      query_.finish();
      if (error.isValid()) return error.text();
      break;
    }
    QVariantList row;
    row.reserve(cols);
    for (int i = 0; i < cols; ++i) row << query_.value(i);
    rows_ << row;
  }
  return {};
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }
int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.size(); }

QVariant QueryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return rows_.at(index.row()).value(index.column());
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return headers_.value(section);
  return section + 1;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_; }

void QueryModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || !more_) return;
  const int before = rows_.size();
  const QString error = fetch(Batch);
  // The view asks for rows while it paints: the user is told once the painting is over.
  if (!error.isEmpty())
    QTimer::singleShot(0, [error] { ui::msgBox(QStringLiteral("读取失败：") + error, QStringLiteral("提示")); });
  if (rows_.size() == before) return;
  // The views are told of the rows fetched just now.
  beginInsertRows({}, before, rows_.size() - 1);
  endInsertRows();
}

// Searches the field names in columns_, not headers_, so a caption given with setHeader does not
// change how a field is found; of two equal names the first wins.
int QueryModel::columnIndex(const QString& name) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariant QueryModel::value(int row, const QString& column) const {
  const int c = columnIndex(column);
  if (row < 0 || row >= rows_.size() || c < 0) return {};
  return rows_.at(row).value(c);
}

void QueryModel::setHeader(int column, const QString& caption) {
  if (column < 0 || column >= headers_.size()) return;
  headers_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}
