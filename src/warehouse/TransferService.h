#pragma once
// Saving and deleting a warehouse transfer: each line's quantity moves from the source to the
// destination warehouse row of its goods (plain stock or its process's column), the goods total
// untouched; the lines, the index row and the log, all in the caller's transaction.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace warehouse {

// The header's warehouse is the source; `to` the destination.
// Stores the transfer under `h.number`; throws docs::Refusal (with the message to show) or
// db::DbError. Each line is checked against the source's stock before anything moves.
void writeTransfer(db::Connection& c, const docs::DocumentHeader& h, const QString& to, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit.
docs::SaveOutcome saveTransfer(db::Connection& c, const docs::DocumentHeader& h, const QString& to,
                               const QList<docs::DocumentLine>& lines,
                               const std::function<bool(const QString&)>& confirmRenumber);

// Moves a saved transfer's stock back between the warehouses its stored lines name, and removes
// its lines and index row, logged, in the caller's transaction. A number without stored lines is
// refused without a message (nothing done, nothing logged).
void eraseTransfer(db::Connection& c, const QString& number, const QString& operatorName);

QString transferShortMessage();   // "调出数量大于调出仓的数量！所以保存失败！"

}  // namespace warehouse
