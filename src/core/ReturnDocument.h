#pragma once
// Saving and deleting a return document (goods a customer brings back, goods sent back to a
// supplier): the stock pass, the lines, each line marked on the document it came from, the index
// row, the partner posting lowered by the total and the log, inside the caller's transaction. A
// return type is a ReturnDocument: its tables, columns, stock direction, ledger and sources.
#include <QList>
#include <QString>

#include <functional>

#include "core/DocumentIndex.h"
#include "core/DocumentSteps.h"

struct LedgerKind;

namespace docs {

struct DocumentHeader;
struct DocumentLine;

struct ReturnDocument {
  QString prefix;            // "TH": its document type gives 业务类型 (the log's object too) and line table
  QString partnerColumn;     // "供应商"
  QString warehouseColumn;   // "退货仓"
  QString priceColumn;       // "成本价格"
  QString sourceColumn;      // "收货单号"
  QString attribute;         // 货品属性 stored on every line; empty: the line's own
  int stockSign = -1;        // -1: the goods leave the header's warehouse; +1: they come into it
  const LedgerKind* ledger = nullptr;   // the posting's side; its increase column takes −total
  ReturnSourceOf sourceOf;   // where a line's source number keeps its lines
};

// Stores the return under `h.number`: the lines that count ("没有满足条件的记录要保存！" when none
// does, "数量不是数字！" when one's quantity is no number) through the stock pass, into the line table, onto their sources (a source line or index
// row that is gone marks nothing), then the index row (with its warehouse), the posting of −total
// and the log. Throws docs::Refusal or db::DbError; the caller's transaction undoes everything.
void writeReturn(db::Connection& c, const ReturnDocument& d, const DocumentHeader& h, const QList<DocumentLine>& lines);

// The whole save: number re-check, write, commit; `confirmRenumber` answers the renumber question.
SaveOutcome saveReturn(db::Connection& c, const ReturnDocument& d, const DocumentHeader& h, const QString& number,
                       const QList<DocumentLine>& lines, const std::function<bool(const QString&)>& confirmRenumber);

// Undoes a stored return from its stored rows: stock back through the stored warehouse, the
// sources' returned quantities and amounts taken back (another return still standing against a
// source keeps it from reading "0"), lines, index row and postings removed, logged.
void eraseReturn(db::Connection& c, const ReturnDocument& d, const QString& number, const QString& operatorName);

}  // namespace docs
