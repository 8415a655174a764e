/*
 * Turns a list of source tables and a filter into one select, then hands its rows to a callback or
 * refills a work table with them. Sales and purchases differ in the source list given to
 * `statement`; the totals wrap the sales statement in a grouping select. Reading is by position,
 * so the select list in `statement` and the names in `columns()` must keep the same order. Rows
 * come from the business connection and copies go to the work connection.
 */
#include "reports/PeriodLines.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "reports/WorkTable.h"

namespace periodlines {

namespace {

// One source of lines: its table, document type, direction and the names of its own columns.
struct Source {
  const char* table;
  const char* kind;
  // The totals multiply 数量 and 金额 by this: 10 sold and 3 returned, both stored positive, sum to 7.
  int direction;
  const char* partner;
  const char* warehouse;
  const char* salesman;
  const char* price;
};

// An entry's position becomes its 来源, so inserting or reordering entries renumbers the sources.
const Source kSales[] = {
    {"xskd", "销售开单", 1, "客户", "出货仓", "业务员", "单价"},
    {"XStuihuo", "销售退货", -1, "客户", "退入仓", "业务员", "单价"},
    {"XKXSb", "现款销售", 1, "客户", "出货仓", "业务员", "单价"},
};
const Source kPurchases[] = {
    {"Csouhuo", "采购收货", 1, "供应商", "进货仓", "业务员", "成本价格"},
    {"Ctuihuo", "采购退货", -1, "供应商", "退货仓", "业务员", "成本价格"},
};

template <size_t N>
Statement statement(const Source (&sources)[N], const Filter& f) {
  Statement st;
  QStringList parts;
  int place = 0;
  for (const Source& s : sources) {
    ++place;
    // Table and column names are fixed above; every value is bound.
    QString sql = QStringLiteral("select '%1' as 业务类型, 单号, 日期, %2 as 往来单位, %3 as 仓库, %4 as 业务员, 货品编码, 品名规格, "
                                 "货品类别, 单位, 件数, 数量, %5 as 单价, 金额, %6 as 方向, ID as 行ID, %7 as 来源 from %8 "
                                 "where 日期 >= ? and 日期 <= ?")
                      .arg(QString::fromUtf8(s.kind), QString::fromUtf8(s.partner), QString::fromUtf8(s.warehouse),
                           QString::fromUtf8(s.salesman), QString::fromUtf8(s.price))
                      .arg(s.direction)
                      .arg(place)
                      .arg(QString::fromUtf8(s.table));
    // The binds are positional: for each source its two dates, then its filter values in the order
    // their conditions are appended. Sales with just a goods code give three binds per source,
    // nine in all.
    st.binds << Clock::dateText(f.from) << Clock::dateText(f.to);
    const QPair<QString, QString> narrowed[] = {{QString::fromUtf8(s.partner), f.partner},
                                                {QStringLiteral("货品编码"), f.goods},
                                                {QString::fromUtf8(s.warehouse), f.warehouse}};
    for (const auto& [column, value] : narrowed) {
      if (value.isEmpty()) continue;
      sql += QStringLiteral(" and rtrim(%1) = rtrim(?)").arg(column);
      st.binds << value;
    }
    // Unlike the three filters above, a set but empty salesman does filter: coalesce turns a
    // missing salesman into '', so those lines match too.
    if (f.salesman) {
      sql += QStringLiteral(" and rtrim(coalesce(%1, '')) = rtrim(?)").arg(QString::fromUtf8(s.salesman));
      // A null QString would be bound as SQL NULL, and a comparison with NULL matches no row.
      st.binds << (f.salesman->isNull() ? QStringLiteral("") : *f.salesman);
    }
    parts << sql;
  }
  // No order by is added, so callers get the rows in no promised order.
  st.sql = parts.join(QStringLiteral(" union all "));
  return st;
}

void gather(db::Connection& business, const Statement& st, const Take& take) {
  QSqlQuery q = business.select(st.sql, st.binds);
  // This is 15, while the select yields 17 fields: the trailing 行ID and 来源 are left unread here.
  const int width = int(columns().size());
  QVariantList line;
  line.reserve(width);
  while (q.next()) {
    // One list is refilled for every row, so a callback that keeps a line must copy it.
    line.clear();
    for (int i = 0; i < width; ++i) line << q.value(i);
    take(line);
  }
  // A read that stopped early is an error, never a shorter report.
  if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
}

int copy(db::Connection& business, db::Connection& work, const QString& table, const Statement& st) {
  int n = 0;
  worktable::refill(work, table, columns(), [&](worktable::Writer& out) {
    gather(business, st, [&](const QVariantList& line) { out.add(line); });
    // The writer is in reach only inside this callback, so its count is carried out through n.
    n = out.count();
  });
  return n;
}

}  // namespace

Statement salesTotalsStatement(const Filter& f, const QString& by) {
  // `by` goes into SQL text: only a column of the lines is taken.
  if (!columns().contains(by)) throw db::DbError(QStringLiteral("不能按此汇总：") + by);
  Statement st = salesStatement(f);
  // `by` enters as text, not as a bind, so the inner statement's values still fit unchanged.
  // Passing both texts in one arg call keeps a mark inside the inner statement from being
  // replaced.
  st.sql = QStringLiteral("select %1, sum(数量 * 方向), sum(金额 * 方向), count(*) from (%2) lines group by %1 order by %1")
               .arg(by, st.sql);
  return st;
}

int copySalesTotals(db::Connection& business, db::Connection& work, const QString& table, const Filter& f,
                    const QString& by) {
  const Statement st = salesTotalsStatement(f, by);
  int n = 0;
  worktable::refill(work, table, {QStringLiteral("分组"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("笔数")},
                    [&](worktable::Writer& out) {
                      // `gather` does not fit here: it reads the full line width, while a totals
                      // row has four fields.
                      QSqlQuery q = business.select(st.sql, st.binds);
                      while (q.next()) out.add({q.value(0), q.value(1), q.value(2), q.value(3)});
                      if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
                      n = out.count();
                    });
  return n;
}

QStringList columns() {
  static const QStringList c = QStringLiteral("业务类型 单号 日期 往来单位 仓库 业务员 货品编码 品名规格 货品类别 单位 件数 数量 单价 金额 方向")
                                   .split(QLatin1Char(' '));
  return c;
}

Statement salesStatement(const Filter& f) { return statement(kSales, f); }
Statement purchaseStatement(const Filter& f) { return statement(kPurchases, f); }

void sales(db::Connection& business, const Filter& f, const Take& take) { gather(business, salesStatement(f), take); }
void purchases(db::Connection& business, const Filter& f, const Take& take) { gather(business, purchaseStatement(f), take); }

int copySales(db::Connection& business, db::Connection& work, const QString& table, const Filter& f) {
  return copy(business, work, table, salesStatement(f));
}
int copyPurchases(db::Connection& business, db::Connection& work, const QString& table, const Filter& f) {
  return copy(business, work, table, purchaseStatement(f));
}

}  // namespace periodlines
