#pragma once
// The report data environment: named commands, each a bound query on the business database
// or on the workstation's working database, and the report layouts bound to
// them. Each area registers its own commands and layouts (LORVAN_REPORTS). Printing reads; it
// never changes data.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/Report.h"

class QueryModel;
namespace db {
class Connection;
class Recordset;
}

namespace dataenv {

enum class Source { Business, Work };

struct Command {
  QString name;
  Source source = Source::Business;
  QString sql;                               // the rows; for a document or hierarchy, its header rows
  std::function<QVariantList()> binds;       // values bound when the command runs
  QString linesSql;                          // a document's or hierarchy's lines
  // A hierarchy relates lines to each header row by these fields, pairwise. Empty: every line
  // belongs to every header row (a document: one print header row over its line buffer).
  QStringList relateHeader, relateLines;
  QStringList groupBy;                       // rows print in groups of equal values
};

void addCommand(const Command& command);
const Command* command(const QString& name);   // nullptr when unknown

// Shapes of command the areas use.
Command plainCommand(const QString& name, Source source, const QString& sql);
// A document print over the working database: the one print header row (`prin`, or `headerTable`)
// over the document's line buffer `linesTable`, in its order.
Command documentCommand(const QString& name, const QString& linesTable, const QString& headerTable = QStringLiteral("prin"));

// A layout bound to a command. Adding a layout again replaces it.
void addLayout(const QString& layoutName, const QString& commandName, std::function<report::Layout()> design);
// A list layout: a title over a ruled table, with the print date and page numbers at the foot.
void addList(const QString& name, const QString& command, const QString& caption, const QString& title,
             const QList<report::Column>& columns);
// A card layout: one ruled card per row under a title. Each string list is a card line of
// label/column pairs; a label "[]" prints its column in brackets after the previous value.
void addCards(const QString& name, const QString& command, const QString& caption, const QString& title,
              const QList<QStringList>& lines);
bool hasLayout(const QString& layoutName);
QStringList layoutNames();   // every layout added, sorted
report::Layout layout(const QString& layoutName);
QString commandOf(const QString& layoutName);

// Runs a command on its database; throws db::DbError.
report::Data fetch(const QString& commandName);

// Shows a layout over what its command reads now. Returns an empty string, or the reason nothing
// was shown (the user has been told).
QString show(const QString& layoutName);
// Shows a layout over exactly the rows a form holds, in their order (the form's own recordset
// takes the place of the command's query).
QString showRows(const QString& layoutName, const db::Recordset& rows);
// The same for the rows a grid's model has read, in its order, under a header row that the
// layout's header fields read (none: they print empty); its numbers print right-aligned in the
// pattern they show in, where the layout states none.
QString showRows(const QString& layoutName, const QueryModel& rows, const report::Table& header = {});
// The same for a form whose grid reads a query as it scrolls: the form's query runs again in full.
QString showQuery(const QString& layoutName, db::Connection& connection, const QString& sql, const QVariantList& binds = {});
// Shows a layout over given data.
QString showData(const QString& layoutName, const report::Data& data);

report::Table toTable(const db::Recordset& rows);

// Installs the system's number formatter in the report engine (done by every call above).
void prepareEngine();

}  // namespace dataenv

// Put once at file scope in an area's .cpp, followed by the body that adds the area's commands and
// layouts; the build calls it when the area registers its forms:
//   LORVAN_REPORTS(Stock) { dataenv::addCommand(...); dataenv::addList(...); }
#define LORVAN_REPORTS(Name) void lorvan_register_reports_##Name()
