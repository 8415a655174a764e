#pragma once
// One stock pass over a document's lines, inside the caller's transaction: each line's quantity
// goes into (sign +1) or out of (sign -1) its warehouse. A refused posting aborts the pass by
// throwing docs::Refusal with the routine's notice, so the caller's transaction undoes the lines
// posted before it; a shortage never stops it (stock may go negative). A pass that locks rows of
// its own ahead of the posting (a shortage check) takes them in lockOrder, as the posting does.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/Stock.h"

namespace db {
class Connection;
}

namespace stock {

// Posts through postMoves, in its fixed order.
void postLines(db::Connection& c, const QList<Move>& moves, int sign);

// Runs check(i) for every move, in lockOrder: a check that locks its warehouse row (a shortage
// check) takes the rows in the order the posting takes them, so two documents checked at once never
// wait on each other in a circle. A check that refuses (throws docs::Refusal) stops the pass with the
// refusal of the first refused line in the lines' order.
void checkInLockOrder(const QList<Move>& moves, const std::function<void(int index)>& check);

// checkStock for every move, by checkMoves (one read, rows locked in lock order): the goods, its
// warehouse row and the process must each be there once; the first refused line in the lines'
// order stops the pass (docs::Refusal with the routine's notice). A shortage does not matter.
void checkPresent(db::Connection& c, const QList<Move>& moves);

// The refusal that aborts a save or delete over a refused stock routine: its last notice, the ones
// before it shown first; the form that saved keeps its lines.
docs::Refusal refusalOf(const Verdict& v);
// Throws refusalOf(v) unless the verdict is Ok (a shortage too: callers that allow one do not ask).
void require(const Verdict& v);

}  // namespace stock
