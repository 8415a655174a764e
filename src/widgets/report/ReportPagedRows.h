#pragma once
// Year-long lists: the rows are read as the grid scrolls to them, so the first screen waits for no
// later row; print and export read the rest first, and so does a build into the same work table.
#include <QString>
#include <memory>

#include "widgets/report/ReportPart.h"

class RowFeed;

// A year-long list of the window's, as a part. With a feed, the list is built as it is read, in
// place of the definition's build when the window shows it (that build stays the whole build at
// once): the feed empties the work table, then writes each page of rows there as it hands them to
// the grid. The first page is written and shown in one transaction; a later page that fails empties
// the work table and the grid, and is told as the report's failure.
class ReportPagedRows : public ReportPart {
public:
  using Feed = std::function<std::shared_ptr<RowFeed>(const ReportInput&)>;
  ReportPagedRows(ReportWindow& window, Feed feed);
  static ReportPartMaker part(const Feed& feed = {});   // for a definition's parts

  bool build(const ReportInput& in) override;
  bool readRows(QueryModel& fresh, db::Connection& c, const QString& sql, const QVariantList& binds) override;
  void rowsShown(QueryModel& rows) override;
  void keepRead(bool kept) override;

private:
  void failed(const QString& reason);
  Feed feed_;
  std::shared_ptr<RowFeed> made_;   // made by the build, taken by the next read of the rows
};

// The lists shown from a work table share it with later builds: a build into that table first reads
// what the lists shown from it have not read yet, so no grid shows another build's rows.
namespace pagedrows {

void track(const QString& table, QueryModel* rows);   // rows shown from `table`, not read to the end
// A window rebuilding its own rows skips them (`except`): they are replaced, or, when the rebuild
// fails, go on as they were.
void readRestOf(const QString& table, QueryModel* except = nullptr);
// Rows no grid shows any more: nothing reads them on.
void forget(QueryModel* rows);

}  // namespace pagedrows
