#pragma once
// Saving and deleting a goods-in document: each line's quantity into the receiving warehouse, in
// plain stock or in the stock column of the line's process, the lines, the index row, the
// piece-rate wage lines when asked for, and the log, in one transaction. No plan is touched.
#include <QList>
#include <QString>
#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentLine.h"

namespace db {
class Connection;
}

namespace goodsin {

const docs::DocumentType& type();   // "JC", 入库单, lines in CPjc

// The header as the form shows it (texts untrimmed): `base.partner` is the handing-in department,
// `base.warehouse` the receiving warehouse, `base.salesman` the person, `base.unit` the counting
// unit. A line's `source` is the production plan it was imported from.
struct GoodsInHeader {
  docs::DocumentHeader base;
  QString batch;        // 生产批次
  bool wages = false;   // 生成计件工资
};

// Stores the document under `h.base.number` inside the caller's transaction. Throws docs::Refusal
// ("请添写完整!", "没有满足条件的记录要保存！", a stock routine's refusal) or db::DbError.
void writeGoodsIn(db::Connection& c, const GoodsInHeader& h, const QList<docs::DocumentLine>& lines);

// The whole save: number re-check, write, commit.
docs::SaveOutcome saveGoodsIn(db::Connection& c, const GoodsInHeader& h, const QList<docs::DocumentLine>& lines,
                              const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a saved document from its stored rows inside the caller's transaction: each line's
// quantity out of the warehouse and column it went into (a shortage does not stop it), lines and
// index row removed, logged. Wage lines stay. A number without stored lines changes nothing: a
// docs::Refusal without a message. Throws docs::Refusal or db::DbError.
void eraseGoodsIn(db::Connection& c, const QString& number, const QString& operatorName);

}  // namespace goodsin
