#pragma once
// The steps every document save and delete shares: its index row in SearchDG, its posting in a
// partner ledger, and the quantity it adds to the first matching line of its source document.
// Each runs inside the caller's transaction and throws db::DbError.
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace docs {

struct DocumentHeader;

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
void writeIndexRow(db::Connection& c, const IndexRow& row);
// Removes the index row of a document of that kind.
void eraseIndexRow(db::Connection& c, const QString& number, const QString& kind);

enum class Ledger { Payables, Receivables };   // YFKminxi, YSKminxi
// One posting: what is owed grows by `due`, falls by `advance` and `settled`.
struct Posting {
  QString partner, date, number, kind;
  double due = 0, advance = 0, settled = 0;
};
void postLedger(db::Connection& c, Ledger ledger, const Posting& posting);
// Removes every posting that carries the document's number.
void erasePostings(db::Connection& c, Ledger ledger, const QString& number);

// A line table of an earlier document and the quantity column a later document adds to.
struct SourceColumn {
  QString table;    // "CgddB"
  QString column;   // "完成数量"
};
// Adds `quantity` to the first line (lowest ID) of the source document `number` that holds the
// goods `code` (both compared without trailing blanks); nothing when there is none.
void addToFirstSourceLine(db::Connection& c, const SourceColumn& source, const QString& number, const QString& code,
                          double quantity);

}  // namespace docs
