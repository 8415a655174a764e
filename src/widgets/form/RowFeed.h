#pragma once
// Rows made as they are read: a year-long report built a page at a time, each page written where
// the report keeps it and handed over as the grid scrolls to it (QueryModel::setFeed).
#include <QList>
#include <QStringList>
#include <QVariantList>

class RowFeed {
public:
  virtual ~RowFeed() = default;
  virtual QStringList columns() const = 0;
  // The next rows: at least `count` unless the rows end first. Throws db::DbError.
  virtual QList<QVariantList> next(int count) = 0;
  virtual bool atEnd() const = 0;
};
