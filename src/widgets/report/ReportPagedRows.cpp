#include "widgets/report/ReportPagedRows.h"

#include <QMultiHash>
#include <QPointer>

#include "widgets/form/QueryModel.h"

namespace pagedrows {

namespace {
QMultiHash<QString, QPointer<QueryModel>>& pagedReads() {
  static QMultiHash<QString, QPointer<QueryModel>> reads;
  return reads;
}
}  // namespace

void track(const QString& table, QueryModel* rows) { pagedReads().insert(table, rows); }

void readRestOf(const QString& table, QueryModel* except) {
  if (table.isEmpty()) return;
  for (const QPointer<QueryModel>& rows : pagedReads().values(table))
    if (rows && rows != except) rows->fetchAll();
  pagedReads().remove(table);
  if (except && except->canFetchMore()) pagedReads().insert(table, except);
}

}  // namespace pagedrows
