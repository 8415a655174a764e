#pragma once
// A read-only grid model over one bound query that fetches its rows as the grid scrolls to them,
// so a list over a large table shows at once and holds only what has been looked at.
#include <QAbstractTableModel>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

class QueryModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit QueryModel(QObject* parent = nullptr);

  // Runs the query and fetches its first rows; throws db::DbError (the model is then empty).
  void setQuery(db::Connection& connection, const QString& sql, const QVariantList& binds = {});
  void requery();          // the same query again
  void clear();            // no rows, no columns, no query

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent = {}) const override;
  void fetchMore(const QModelIndex& parent = {}) override;

  const QStringList& columns() const { return columns_; }
  int columnIndex(const QString& name) const;   // case-insensitive, -1 when absent
  // The value of a fetched row by column name; invalid when out of range.
  QVariant value(int row, const QString& column) const;
  bool hasRows() const { return !rows_.isEmpty(); }
  void setHeader(int column, const QString& caption);

private:
  QString fetch(int count);   // empty, or why the rows stopped short
  db::Connection* conn_ = nullptr;
  QString sql_;
  QVariantList binds_;
  QSqlQuery query_;
  bool more_ = false;
  QStringList columns_;
  QStringList headers_;
  QList<QVariantList> rows_;
};
