#pragma once
// The document lines of a period, gathered once for every report that sums them: the sales lines
// of invoices, returns and cash sales, and the purchase lines of receipts and returns. Each gather
// is one statement over its sources, so it reads one consistent state of the business database on
// both engines, with the period and the filter bound.
#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace periodlines {

// Empty texts filter nothing; names and codes match without trailing blanks.
struct Filter {
  QDate from, to;
  QString partner = {}, goods = {}, warehouse = {};
  std::optional<QString> salesman = {};   // set: only the lines of this salesperson ("" those without one)
};

// The fields of every gathered line, in this order: the document type (业务类型: 销售开单, 销售退货,
// 现款销售, 采购收货, 采购退货), 单号, 日期, 往来单位 (customer or supplier), 仓库, 业务员, 货品编码,
// 品名规格, 货品类别, 单位, 件数, 数量, 单价, 金额, and 方向: 1 for what was sold or received, -1 for
// a return. A statement's rows carry two further fields after these: the line's ID in its table
// and the source's place in the list (1 invoices, 2 returns, 3 cash sales; 1 receipts, 2 returns).
QStringList columns();

using Take = std::function<void(const QVariantList& line)>;
// Every line of the period's sales documents; throws db::DbError.
void sales(db::Connection& business, const Filter& filter, const Take& take);
// Every line of the period's purchase documents; throws db::DbError.
void purchases(db::Connection& business, const Filter& filter, const Take& take);

// The same lines copied into a work table with the columns above (SalesLinesT, PurchaseLinesT),
// emptied first, in one transaction of the working database. Returns the lines copied.
int copySales(db::Connection& business, db::Connection& work, const QString& table, const Filter& filter);
int copyPurchases(db::Connection& business, db::Connection& work, const QString& table, const Filter& filter);

// The period's lines summed per value of `by` (one of the columns above, such as 往来单位 or 货品编码),
// in one statement: the value, then 数量 and 金额 with returns subtracted, and the count of lines,
// in the value's order. Copied into a work table with the columns 分组, 数量, 金额, 笔数
// (SalesTotalsT), emptied first. Returns the rows copied; throws db::DbError.
int copySalesTotals(db::Connection& business, db::Connection& work, const QString& table, const Filter& filter,
                    const QString& by);

// The statement and values of a gather, for a comparison that reads the same rows bare.
struct Statement {
  QString sql;
  QVariantList binds;
};
Statement salesStatement(const Filter& filter);
Statement purchaseStatement(const Filter& filter);
Statement salesTotalsStatement(const Filter& filter, const QString& by);

}  // namespace periodlines
