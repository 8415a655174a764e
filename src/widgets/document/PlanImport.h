#pragma once
// Taking a plan's lines into a document's line buffer: the documents that import from a plan merge
// the lines of one goods and reuse the first lines of the buffer.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "widgets/document/LineBuffer.h"

namespace docs {

// One plan line: its goods code, its quantity and what it fills a line with (texts, and its price
// and quantity as figures).
struct PlanImportLine {
  QString code;   // trimmed
  double quantity = 0;
  LineValues values;
};

// With n plan lines, the first n buffer lines are emptied in `cleared` (those it has; the fill
// appends the rest). Each plan line then goes, in order, into the first of those n lines that holds
// its goods code (the quantity becomes the figure `sum(old quantity, plan quantity)`) or
// else into the first of them without a name. One working-database transaction; throws db::DbError.
void importPlanLines(LineBuffer& buffer, const QList<PlanImportLine>& plan, const QStringList& cleared,
                     const std::function<Figure(double shown, double added)>& sum);

}  // namespace docs
