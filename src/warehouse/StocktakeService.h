#pragma once
// Saving and deleting a stocktake: each line's signed difference (gain above 0, loss below) is
// posted into the goods total and the counted warehouse's row, in plain stock or its process's
// column; the lines, the index row and the log, all in the caller's transaction. It books
// differences; it never sets stock to a counted figure.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace warehouse {

// The header's warehouse is the counted warehouse; a line's `quantity` is its signed difference.
// Stores the stocktake under `h.number`; throws docs::Refusal or db::DbError. Losses may take
// stock below zero.
void writeStocktake(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines);

docs::SaveOutcome saveStocktake(db::Connection& c, const docs::DocumentHeader& h, const QList<docs::DocumentLine>& lines,
                                const std::function<bool(const QString&)>& confirmRenumber);

// Takes a saved stocktake's differences back out of the warehouse its lines were stored with and
// removes its lines and index row, logged, in the caller's transaction. A stored line whose goods,
// unit or warehouse row is no longer valid refuses with "删除被取消！" after the reason; a number
// without stored lines is refused without a message.
void eraseStocktake(db::Connection& c, const QString& number, const QString& operatorName);

}  // namespace warehouse
