#pragma once
// Saving and deleting a completion: the finished products a department hands into a warehouse.
// The save raises plain stock, stores the lines, lowers the production plan's unfinished quantity,
// writes the index row, the piece-rate wage lines when asked and the log, in one transaction; the
// delete undoes all of it but the wage lines.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace production {

struct CompletionHeader {
  // partner: the completing department; warehouse: the receiving one; salesman: the person who
  // completed the work; unit: the counting unit (danwei). Texts as shown.
  docs::DocumentHeader base;
  QString batch;        // 生产批次
  QString plan;         // 生产计划单号: the plan whose lines the products lower
  bool wages = false;   // 生成计件工资
};

// Stores the completion under `h.base.number` inside the caller's transaction. A refused stock
// check or posting aborts it. Each line lowers the first line (by ID) of its product on the plan,
// by relative update, whatever is left open. Throws docs::Refusal or db::DbError.
void writeCompletion(db::Connection& c, const CompletionHeader& h, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit.
docs::SaveOutcome saveCompletion(db::Connection& c, const CompletionHeader& h, const QList<docs::DocumentLine>& lines,
                                 const std::function<bool(const QString&)>& confirmRenumber);

// An open line of a production plan: its product and what is left to complete.
struct PlanLine {
  QString code, name, attribute, unit;
  double price = 0, open = 0;
};
// The plan's lines with an unfinished quantity above 0, in the plan's order (the number compared
// without trailing blanks).
QList<PlanLine> openPlanLines(db::Connection& c, const QString& plan);

// Undoes a saved completion from its stored rows inside the caller's transaction: stock out of the
// stored warehouse (a shortage does not stop it), each line's quantity back onto the plan line the
// save lowered, lines and index row removed, logged. Wage lines stay. A number with neither lines
// nor index row is refused without a word. Throws docs::Refusal or db::DbError.
void eraseCompletion(db::Connection& c, const QString& number, const QString& operatorName);

}  // namespace production
