#pragma once
// What the documents that sell goods or take them back share: the lines they store and the one
// stock pass over them through the header's warehouse. Each runs inside the caller's transaction.
#include <QList>
#include <QString>

#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace sales {

// The lines a sale or return stores: those that count ("没有满足条件的记录要保存！" when none does),
// each with a quantity that is a number ("数量不是数字！" otherwise). Throws docs::Refusal.
QList<docs::DocumentLine> storedSaleLines(const QList<docs::DocumentLine>& lines);

// Every line's quantity out of (sign -1) or into (sign +1) the warehouse. A refused posting throws
// its docs::Refusal; a shortage never stops it (stock may go negative).
void moveStock(db::Connection& c, const QList<docs::DocumentLine>& lines, const QString& warehouse, int sign);

// The sum of the lines' amounts, each rounded to cents as stored.
double storedTotal(const QList<docs::DocumentLine>& lines);

}  // namespace sales
