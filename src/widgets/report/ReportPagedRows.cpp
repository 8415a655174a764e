/*
 * Lets a window show rows before all of them are read. build makes a feed and holds it in made_,
 * readRows hands it to the fresh model or falls back to the plain query, and rowsShown enters a
 * model with unread rows in a registry by work table. readRestOf uses that registry to finish the
 * reading of such lists.
 */
#include "widgets/report/ReportPagedRows.h"

#include <QMultiHash>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "platform/Dialogs.h"
#include "widgets/form/QueryModel.h"
#include "widgets/report/ReportWindow.h"

namespace pagedrows {

namespace {
// One registry serves all windows. Its pointers turn null when a model is destroyed, so a leftover
// entry is harmless but has to be tested before use.
QMultiHash<QString, QPointer<QueryModel>>& pagedReads() {
  static QMultiHash<QString, QPointer<QueryModel>> reads;
  return reads;
}
}  // namespace

void track(const QString& table, QueryModel* rows) { pagedReads().insert(table, rows); }

void readRestOf(const QString& table, QueryModel* except) {
  if (table.isEmpty()) return;
  // values returns a copy, so the loop does not depend on the registry staying unchanged while
  // rows are fetched.
  for (const QPointer<QueryModel>& rows : pagedReads().values(table))
    if (rows && rows != except) rows->fetchAll();
  // Every entry of the table goes, dead ones too, and `except` returns once at most, only if it
  // still has rows to read.
  pagedReads().remove(table);
  if (except && except->canFetchMore()) pagedReads().insert(table, except);
}

void forget(QueryModel* rows) {
  for (auto it = pagedReads().begin(); it != pagedReads().end();)
    it = it.value() == rows ? pagedReads().erase(it) : std::next(it);
}

}  // namespace pagedrows

ReportPagedRows::ReportPagedRows(ReportWindow& window, Feed feed) : ReportPart(window), feed_(std::move(feed)) {}

ReportPartMaker ReportPagedRows::part(const Feed& feed) {
  return {[feed](ReportWindow& w) { return new ReportPagedRows(w, feed); }};
}

bool ReportPagedRows::build(const ReportInput& in) {
  if (!feed_) return false;
  made_ = feed_(in);
  return true;
}

bool ReportPagedRows::readRows(QueryModel& fresh, db::Connection& c, const QString& sql, const QVariantList& binds) {
  if (made_)
    fresh.setFeed(std::exchange(made_, nullptr), [this](const QString& reason) { failed(reason); });
  else
    fresh.setQuery(c, sql, binds);
  return true;
}

void ReportPagedRows::rowsShown(QueryModel& rows) {
  const QString& table = window().definition().workTable;
  if (rows.canFetchMore() && !table.isEmpty()) pagedrows::track(table, &rows);
}

void ReportPagedRows::keepRead(bool kept) {
  // Drops a feed that no read took, which the next read would otherwise use.
  if (!kept) made_.reset();
}

// A later page of a feed failed while the grid asked for it: told once the asking is over, and the
// grid emptied as the feed emptied the work table (which another build may have filled since).
void ReportPagedRows::failed(const QString& reason) {
  // The reason is captured by copy because the reference ends with this call, and with `this` as
  // context the timer does nothing once the part is gone.
  QTimer::singleShot(0, this, [this, reason] {
    ui::msgBox(window().definition().failure + reason, window().failureTitle());
    window().emptyRows();
  });
}
