#pragma once
// The steps every document save and delete shares: its index row in SearchDG and the quantity it
// adds to the first matching line of its source document (a partner ledger posting is ledger::post).
// Each runs inside the caller's transaction and throws db::DbError.
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "db/Row.h"

namespace db {
class Connection;
}

namespace docs {

struct DocumentHeader;
struct DocumentLine;

// The lines a save writes (those that count); refused ("没有满足条件的记录要保存！") when none does.
QList<DocumentLine> countedLines(const QList<DocumentLine>& lines);
// A count (件数) as stored: rounded to four decimals, null when none was entered.
QVariant storedCount(const std::optional<double>& count);

// A line's goods as a line table stores them, trimmed: 货品编码, 品名规格, 加工工序 where the table
// has it, 货品类别, 货品属性 (`attribute` in place of the line's own, where given) and 单位.
enum class WithProcess { No, Yes };
db::Row goodsFields(const DocumentLine& l, WithProcess process = WithProcess::No, const QString& attribute = {});
// A stock document's line after the columns of its own: its goods with the process, 成本价格, 件数,
// 数量 and 金额 (`amount`, the caller's sum of it) as stored, 日期 `date`, 单号, 备注 and danwei.
db::Row stockLineFields(const DocumentLine& l, const DocumentHeader& h, const QString& date, double amount);

// One SearchDG row. Columns left empty (nullopt) are not written by that document type.
struct IndexRow {
  QString date, kind, number, name;   // 日期, 业务类型, 单号, 名称 (the partner, trimmed)
  double amount = 0;                  // 金额, stored rounded to cents
  QString table;                      // 表: the line table
  QString salesman;                   // 业务员, trimmed
  QString remark = QStringLiteral(""); // 备注
  QString done = QStringLiteral("否"); // 执行完毕
  std::optional<QString> warehouse, paid, returned, unpaid, contract, deadline;
  // 仓库, 已付金额, 已退金额, 未付款, 合同号, 收款期限
};
// The row of a document with this header: date, number, partner and salesman trimmed.
IndexRow indexRow(const DocumentHeader& header, const QString& kind, const QString& lineTable, double amount);
// The row of a document that money settles later (a receipt, an invoice): also its warehouse
// (trimmed), nothing paid and nothing returned ("0"), and the total as unpaid ("#,##0.00").
IndexRow settledLaterIndexRow(const DocumentHeader& header, const QString& kind, const QString& lineTable, double amount);
void writeIndexRow(db::Connection& c, const IndexRow& row);
// What a delete must know of such a document's index row, read and locked (on PostgreSQL) inside
// the caller's transaction: how many rows hold the number, and whether any shows something paid or
// returned (anything but the text "0").
struct IndexState {
  int rows = 0;
  bool settled = false;    // something paid or returned
  bool returned = false;   // something returned (a document paid on the spot has nothing to pay)
};
IndexState lockIndexRow(db::Connection& c, const QString& number, const QString& kind);
// lockIndexRow for a delete, refused (title "不能删除") when the number has no index row: the
// document is gone ("单据…已不存在，可能已被其他用户删除！", another workstation deleted it
// meanwhile) or only its index row is ("单据索引中没有…，不能删除！").
IndexState lockIndexRowToErase(db::Connection& c, const QString& number, const QString& kind);
// Removes the index row of a document of that kind.
void eraseIndexRow(db::Connection& c, const QString& number, const QString& kind);

// A line table of an earlier document and the quantity column a later document adds to.
struct SourceColumn {
  QString table;    // "CgddB"
  QString column;   // "完成数量"
  QString code = QStringLiteral("货品编码");   // the goods code column of the source's lines
};
// One line's quantity for the first matching line of its source document.
struct SourceAdd {
  QString number, code;
  double quantity = 0;
};
// Adds each entry's quantity to the first line (lowest ID) of its source document that holds its
// goods (both compared without trailing blanks; nothing when there is none), by one update whatever
// the number of entries, locking the lines in one fixed order (source number, then goods code, as
// the bytes of the trimmed texts compare), so documents drawing on the same source lines on
// several workstations at once never wait on each other in a circle.
void addToSourceLines(db::Connection& c, const SourceColumn& source, QList<SourceAdd> adds);

// A stored line as a delete reads it back: texts trimmed, the source number as stored.
struct StoredLine {
  QString warehouse, code, name, source;
  double quantity = 0;
  double amount = 0;
  QString process = {};   // empty: plain stock
};
// Where a line table keeps a line's warehouse and its source document number.
struct StoredColumns {
  QString table;       // "xskd"
  QString warehouse;   // "出货仓"
  QString source;      // "销售订单号"; empty: the lines have no source document
  QString process = {}; // "加工工序": the stock column each line moved; empty: plain stock only
};
// The document's stored lines in ID order; refused ("单据…没有货品明细，不能删除！") when it has none.
QList<StoredLine> storedLines(db::Connection& c, const StoredColumns& columns, const QString& number);
// Undoes what the lines moved when they were saved: each line's quantity goes back into (sign +1)
// or out of (sign -1) the warehouse it was stored with, in the stock column of its process, and off
// the first source line of its goods when `source` names one. A refused posting throws its Refusal.
void undoStoredLines(db::Connection& c, const QList<StoredLine>& lines, int stockSign, const SourceColumn* source);

// Returns: each returned line marks the document it came from (a sale, a receipt). Its goods' first
// line there takes the returned quantity in 退货数量, and the document's index row the amount in
// 已退金额 (and, for a document settled later, off 未付款).
struct ReturnedLine {
  QString source;   // the source document's number; empty: the line marks nothing
  QString code;
  double quantity = 0;
  double amount = 0;
};
// Where a source document keeps its lines, by its number, and whether its unpaid amount follows
// its returns. An empty table: the number names no document that takes returns.
struct ReturnSource {
  QString table;
  bool lowersUnpaid = false;
};
using ReturnSourceOf = std::function<ReturnSource(const QString& number)>;
// Locks the index rows of the lines' source documents, in one fixed order, before anything else of
// a return is written: a return and a delete of its source on another workstation then take their
// locks in the same order and never wait on each other in a circle.
void lockReturnSources(db::Connection& c, const QList<ReturnedLine>& lines);
// Marks (sign +1) or takes back (sign -1) the returned lines on their sources, inside the caller's
// transaction, by a fixed number of statements whatever the number of lines. A line without a
// quantity, or whose source line is gone, marks nothing, not even its source's amounts. Taking back,
// `othersStand` tells against which of the sources another return still stands: its returned amount
// then never reads "0", so the source stays undeletable.
void markReturnedSources(db::Connection& c, QList<ReturnedLine> lines, int sign, const ReturnSourceOf& sourceOf,
                         const std::function<QSet<QString>(const QStringList& numbers)>& othersStand = {});
// What a return changes on one source document's index row.
struct ReturnedAmount {
  QString number;
  double amount = 0;
  bool lowersUnpaid = false;
  bool othersStand = false;
};
// Adds (sign +1, a return saved) or takes back (sign -1, a return deleted) each `amount` to the
// returned amount of the document `number` and, with `lowersUnpaid`, the other way to its unpaid
// amount, all read and rewritten under row locks by one read and one update. A saved return writes
// the returned amount "#,##0.00", a deleted one plain number text ("0" once nothing is returned);
// the unpaid amount is "#,##0.00". Nothing for a number the index has no row of.
// A deleted return that leaves nothing returned while `othersStand` writes "0.00", not "0".
void changeReturnedAmounts(db::Connection& c, int sign, const QList<ReturnedAmount>& changes);

}  // namespace docs
