#pragma once
// Taking a plan's lines into a document's line buffer: the documents that import from a plan merge
// the lines of one goods and reuse the first lines of the buffer.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace docs {

class LineBuffer;

// One plan line: its goods code, its quantity and the buffer texts it fills a line with.
struct PlanImportLine {
  QString code;   // trimmed
  double quantity = 0;
  QHash<QString, QString> values;
};

// With n plan lines, the first n buffer lines are emptied in `cleared` (those it has; the fill
// appends the rest). Each plan line then goes, in order, into the first of those n lines that holds
// its goods code (the quantity becomes `sum(old quantity, plan quantity)` in the quantity column) or
// else into the first of them without a name. One working-database transaction; throws db::DbError.
void importPlanLines(LineBuffer& buffer, const QList<PlanImportLine>& plan, const QStringList& cleared,
                     const std::function<QString(double shown, double added)>& sum);

}  // namespace docs
