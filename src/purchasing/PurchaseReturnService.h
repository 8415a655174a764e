#pragma once
// Saving and deleting a purchase return: goods sent back to a supplier out of a warehouse, each
// line marked on the receipt it came in on, and the payable lowered; all in one transaction.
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

namespace purchasing {

// What the purchase return saves and deletes through (its tables, stock direction, ledger and sources).
const docs::ReturnDocument& purchaseReturn();

// The header's warehouse gives the goods up (stock may go below zero); a line's `source` is the
// receipt it returns goods of, empty for goods returned without one. Returned quantities are not
// capped by what was received.
// Stores the return under `h.number` inside the caller's transaction; throws docs::Refusal or
// db::DbError.
void writePurchaseReturn(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit; `confirmRenumber` answers the renumber question.
docs::SaveOutcome savePurchaseReturn(db::Connection& c, const docs::DocumentHeader& h, const QString& number,
                                     const QList<docs::DocumentLine>& lines,
                                     const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved return from its stored rows inside the caller's transaction: stock back into the
// stored warehouse, the receipts' returned quantities and amounts taken back, lines, index row and
// payable removed, logged.
void erasePurchaseReturn(db::Connection& c, const QString& number, const QString& operatorName);

}  // namespace purchasing
