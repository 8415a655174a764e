#pragma once
// Saving and deleting a sales return: goods a customer brings back into a warehouse, each line
// marked on the invoice or cash sale it came from, and the receivable lowered; all in one
// transaction.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}
namespace docs {
struct ReturnDocument;
}

namespace sales {

// What the sales return saves and deletes through (its tables, stock direction, ledger and sources).
const docs::ReturnDocument& salesReturn();

// The header's warehouse takes the goods in; a line's `source` is the invoice ("KD-…") or cash sale
// it returns against, empty for goods returned without one.
// Stores the return under `h.number` inside the caller's transaction; throws docs::Refusal or
// db::DbError. Returned quantities are not capped by what was sold.
void writeSalesReturn(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit; `confirmRenumber` answers the renumber question.
docs::SaveOutcome saveSalesReturn(db::Connection& c, const docs::DocumentHeader& h, const QString& number,
                                  const QList<docs::DocumentLine>& lines,
                                  const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved return from its stored rows inside the caller's transaction: stock out of the
// stored warehouse again, the sold documents' returned quantities and amounts taken back, lines,
// index row and receivable removed, logged.
void eraseSalesReturn(db::Connection& c, const QString& number, const QString& operatorName);

}  // namespace sales
