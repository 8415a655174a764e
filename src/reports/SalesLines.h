#pragma once
// The sales reports per customer and per salesperson: the period's sales lines gathered into
// xs_temp, condensed into a summary table (Akhhz, Ackhz), or laid out as a printable detail in
// xs_tempa, for one key taken from xs_temp or grouped by key. Each build is one transaction of the
// working database: a build that fails leaves every work table as it was. Amounts are summed in
// whole cents.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace saleslines {

// What keys a report and what its xs_temp rows carry in 客户 and 仓库: a field of the gathered
// lines (往来单位, 仓库, 业务员), or nothing.
struct Key {
  QString column;      // the xs_temp and xs_tempa column that holds the key: 客户 or 仓库
  QString customer;    // what xs_temp's 客户 receives
  QString warehouse;   // what xs_temp's 仓库 receives
  QString prefix;      // the heading of a key's group in a detail: "客户:" or "业务员:"
  QString emptyLabel;  // the single row of a detail of an empty period
  bool linesKeyed = false;   // a one-key detail's line rows carry the key in its column
};
const Key& customerSummary();      // 客户; 仓库 the warehouse
const Key& salespersonSummary();   // 仓库 the salesperson; 客户 the customer; keyed lines
const Key& customerDetail();       // 客户; 仓库 empty
const Key& salespersonDetail();    // 仓库 the salesperson; 客户 empty

// Values of the stored lines: a text (nothing stored reads as ""), a number (or the number a text
// begins with; nothing counts 0), and cents as "#,##0.00".
QString textOf(const QVariant& v);
double numberOf(const QVariant& v);
QString money(qint64 cents);

// Refills a summary table of ID, key, 金额 and tim1 from the lines in ReportLinesT: one row per key
// (compared exactly) in descending order with its amount, then the total row; or the single row
// of no lines.
void writeKeySums(db::Connection& work, const QString& table, const QString& keyColumn, const QString& tim1);

struct Period {
  QDate from, to;
  QString text() const;   // tim1: "yyyy/MM/dd  到  yyyy/MM/dd"
};

// Which lines enter: none set, every line of the period; a customer, its lines (trailing blanks
// ignored); a salesperson, theirs ("" the lines without one).
struct Filter {
  std::optional<QString> customer = {}, salesman = {};
};

// A salesperson filter as a person types it: trimmed, "全部" for all.
Filter salesmanFilter(const QString& typed);

// Fills xs_temp with the period's lines and `table` (Akhhz or Ackhz) with one row per key in
// descending order, the total row last, or the single row of an empty period; throws db::DbError.
void buildSummary(db::Connection& business, db::Connection& work, const Key& key, const QString& table,
                  const Period& period, const Filter& filter);

// Fills xs_tempa from xs_temp with the lines whose key column is exactly `value`: a heading row,
// the lines in ID order and their total, or the single row "无记录"; throws db::DbError.
void buildKeyDetail(db::Connection& work, const Key& key, const QString& value, const Period& period);

// Fills xs_temp with the period's lines and xs_tempa with them grouped by key in descending order:
// per group a heading, its lines, a subtotal and a blank row, then the total; throws db::DbError.
void buildGroupedDetail(db::Connection& business, db::Connection& work, const Key& key, const Period& period,
                        const Filter& filter);

}  // namespace saleslines
