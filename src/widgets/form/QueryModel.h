#pragma once
// The read-only grid model of every list: rows of one bound query, fetched as the grid scrolls to
// them, so a list over a large table shows at once and holds only what has been looked at.
//
// A list query (setList) reads a page at a time in the order of its sort key: each page is a query
// of its own that starts after the last row read, so opening and filtering cost what is shown on
// both engines, whatever the size of the table, and scrolling on still reaches the last row.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "widgets/form/RowFeed.h"

namespace db {
class Connection;
}


// A list read page by page, in the order of `orderBy`. The last column of the order must be unique
// (a code or ID), so the order is the same on every read and on both engines; rows whose key is
// NULL come first.
struct ListQuery {
  QString columns;      // the select list, e.g. "货品编码,品名规格"
  QString from;         // the table
  QString where;        // the condition with ? for each bound value; empty for every row
  QVariantList binds;
  QStringList orderBy;  // plain column names, ascending
  // The same rows as one plain statement (for a report over exactly what the list shows).
  QString sql() const;
};

class QueryModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit QueryModel(QObject* parent = nullptr);

  // Runs the query and fetches its first rows; throws db::DbError (the model is then empty).
  void setQuery(db::Connection& connection, const QString& sql, const QVariantList& binds = {});
  // A list read a page at a time; throws db::DbError (the model is then empty).
  void setList(db::Connection& connection, const ListQuery& list);
  // Rows a feed makes, its first page at once; throws db::DbError (the model is then empty). A
  // later page that fails ends the rows and goes to `failed` (by default the user is told).
  void setFeed(std::shared_ptr<RowFeed> feed, std::function<void(const QString&)> failed = {});
  bool fed() const { return feed_ != nullptr; }
  void requery();          // the same query again (a feed is not made again)
  void clear();            // no rows, no columns, no query

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent = {}) const override;
  void fetchMore(const QModelIndex& parent = {}) override;
  void fetchAll();

  const QStringList& columns() const { return columns_; }
  int columnIndex(const QString& name) const;   // case-insensitive, -1 when absent
  // The value of a fetched row by column name; invalid when out of range.
  QVariant value(int row, const QString& column) const;
  QVariant cell(int row, int column) const;
  // Changes what one fetched cell shows (the table is the caller's to change; the list reads on
  // after the stored key).
  void setCell(int row, int column, const QVariant& value);
  bool hasRows() const { return !rows_.isEmpty(); }
  // A row the caller stored after the query, shown last; only for a query read in full
  // (fetchAll), since nothing fetched later may come after it. The row has the query's columns.
  void appendRow(const QVariantList& row);

  // Presentation, kept across queries.
  void setHeader(int column, const QString& caption);
  void setHeaders(const QStringList& captions);   // an empty caption keeps the column's name
  // Numbers stand right-aligned whatever this says.
  void setAlignment(int column, Qt::Alignment alignment) { alignments_[column] = alignment; }
  // What one column shows for a value, in place of its pattern.
  void setDisplay(int column, std::function<QString(const QVariant&)> shown) { displays_[column] = std::move(shown); }
  // A column that shows a number whatever its rows hold (a work table's text column, a text is
  // parsed), in `pattern`. A value the query reads as a number shows as one without this, in the
  // pattern of its heading (fmt::columnPattern). Numbers show, print and export in their pattern.
  void setNumberColumn(int column, const QString& pattern = {}) { numberColumns_[column] = pattern; }
  // The number a cell shows, if it shows one.
  std::optional<double> number(int row, int column) const;
  // The pattern of a column that shows numbers (its first value decides), else empty.
  QString numberPattern(int column) const;

private:
  void reset(db::Connection* connection);
  void start();
  QString fetch(int count);       // empty, or why the rows stopped short
  QString fetchPage(int count);
  QString readRows(QSqlQuery& query, int count);
  QString pageSql(QVariantList& binds) const;
  QString patternOf(int column) const;   // the declared pattern, else its heading's

  db::Connection* conn_ = nullptr;
  QString sql_;
  QVariantList binds_;
  bool paged_ = false;
  std::shared_ptr<RowFeed> feed_;
  std::function<void(const QString&)> failed_;
  ListQuery list_;
  QVariantList lastKey_;          // the sort key of the last row read
  int pageSize_ = 0;
  QSqlQuery query_;
  bool more_ = false;
  int shownColumns_ = 0;          // rows may carry sort keys the list does not show after these
  QStringList columns_;
  QStringList captions_;
  QList<QVariantList> rows_;
  QHash<int, Qt::Alignment> alignments_;
  QHash<int, std::function<QString(const QVariant&)>> displays_;
  QHash<int, QString> numberColumns_;   // their patterns
};
