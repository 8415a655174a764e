#pragma once
// The steps every document save and delete shares: its index row in SearchDG and the quantity it
// adds to the first matching line of its source document (a partner ledger posting is ledger::post).
// Each runs inside the caller's transaction and throws db::DbError.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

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
};
// Adds `quantity` to the first line (lowest ID) of the source document `number` that holds the
// goods `code` (both compared without trailing blanks); nothing when there is none.
void addToFirstSourceLine(db::Connection& c, const SourceColumn& source, const QString& number, const QString& code,
                          double quantity);
// One line's quantity for the first matching line of its source document.
struct SourceAdd {
  QString number, code;
  double quantity = 0;
};
// addToFirstSourceLine for every entry, in one fixed order whatever the lines' order (source number,
// then goods code, as the bytes of the trimmed texts compare), so documents drawing on the same
// source lines on several workstations at once never wait on each other in a circle.
void addToSourceLines(db::Connection& c, const SourceColumn& source, QList<SourceAdd> adds);

// A stored line as a delete reads it back: texts trimmed, the source number as stored.
struct StoredLine {
  QString warehouse, code, name, source;
  double quantity = 0;
};
// Where a line table keeps a line's warehouse and its source document number.
struct StoredColumns {
  QString table;       // "xskd"
  QString warehouse;   // "出货仓"
  QString source;      // "销售订单号"; empty: the lines have no source document
};
// The document's stored lines in ID order; refused ("单据…没有货品明细，不能删除！") when it has none.
QList<StoredLine> storedLines(db::Connection& c, const StoredColumns& columns, const QString& number);
// Undoes what the lines moved when they were saved: each line's quantity goes back into (sign +1)
// or out of (sign -1) the warehouse it was stored with, and off the first source line of its
// goods when `source` names one. A refused posting throws its Refusal.
void undoStoredLines(db::Connection& c, const QList<StoredLine>& lines, int stockSign, const SourceColumn* source);

}  // namespace docs
