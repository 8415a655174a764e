#include "reports/PriceHistoryBuild.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"
#include "reports/WorkTable.h"

namespace pricehistory {

const Setting& customers() {
  static const Setting s{{{QStringLiteral("xskd"), QStringLiteral("单价")}, {QStringLiteral("XKXSb"), QStringLiteral("单价")}},
                         QStringLiteral("客户"),
                         QStringLiteral("⊕- 所有客户"),
                         QStringLiteral("Khbj_T"),
                         QStringLiteral("khbj")};
  return s;
}

const Setting& suppliers() {
  static const Setting s{{{QStringLiteral("Csouhuo"), QStringLiteral("成本价格")}},
                         QStringLiteral("供应商"),
                         QStringLiteral("⊕- 所有供应商"),
                         QStringLiteral("Gysbj_T"),
                         QStringLiteral("Gysbj")};
  return s;
}

namespace {

// Fills the lines table with the period's lines of every source in one statement, numbered in
// order: source by source, each by partner descending, then as they were written; texts "" for
// none, prices at cents.
void copyPeriodLines(db::Connection& business, const Setting& s, const Choice& choice) {
  QString where = QStringLiteral(" where 日期 >= ? and 日期 <= ?");
  QVariantList binds{choice.from.toString(QStringLiteral("yyyy/MM/dd")), choice.to.toString(QStringLiteral("yyyy/MM/dd"))};
  if (choice.partner != s.everyone) {
    where += QStringLiteral(" and ") + db::dialect::rtrimEquals(s.partner);
    binds << choice.partner;
  }
  QStringList codes;
  for (const QString& code : choice.goods)
    if (!codes.contains(code)) codes << code;
  if (!codes.isEmpty()) {
    QStringList marks;
    for (const QString& code : codes) {
      marks << QStringLiteral("rtrim(?)");
      binds << code;
    }
    where += QStringLiteral(" and rtrim(货品编码) in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  QStringList parts;
  QVariantList all;
  for (const Source& source : s.sources) {
    parts << QStringLiteral("select %1 as 源, ID as 行, 日期, coalesce(%2, '') as 方, 货品编码, 品名规格, %3 as 价 from %4%5")
                 .arg(QString::number(parts.size()), s.partner, source.price, source.table, where);
    all << binds;
  }
  const QString cents = enginelines::centsSql(business, QStringLiteral("l.价"));
  business.execute(QStringLiteral("insert into %1 (日期, %2, 货品编码, 品名规格, 单价, ID) select coalesce(l.日期, ''), l.方, "
                                  "coalesce(l.货品编码, ''), coalesce(l.品名规格, ''), %3, "
                                  "row_number() over (order by l.源, l.方 desc, l.行) from (%4) l")
                       .arg(s.lines, s.partner,
                            business.isPostgres() ? QStringLiteral("cast(%1 as double precision) / 100").arg(cents)
                                                  : cents + QStringLiteral(" / 100.0"),
                            parts.join(QStringLiteral(" union all "))),
                   all);
}

QStringList foldedColumns() {
  return QStringLiteral("货品编码 货品名称 单位 报价一 报价二 报价三 报价四 报价五 参考单价 ID").split(QLatin1Char(' '));
}

// The lines of the work table folded by the engine from the copied lines that have a kuchun row:
// per partner (by name; an empty one, sorting first, without them) a blank line and a line with
// the name, then per goods a line with the newest line's name and price (报价五), the k-th earlier
// change of price in 报价五 - k (up to four) and kuchun's price; numbered 1.. in that order. Of
// two lines of one day the one written later is newer.
QString foldedSql(db::Connection& business, const Setting& s) {
  const auto cents = [&](const QString& v) { return enginelines::centsSql(business, v); };
  const auto price = [&](const QString& c) {
    return business.isPostgres() ? QStringLiteral("cast(%1 as double precision) / 100").arg(c) : c + QStringLiteral(" / 100.0");
  };
  const QString newest = QStringLiteral("partition by 方, 码 order by 日 desc, 行 desc");
  const QString lines =
      QStringLiteral("(select m.*, case when m.j > 1 and m.分 <> m.前 then 1 else 0 end as c, "
                     "sum(case when m.j > 1 and m.分 <> m.前 then 1 else 0 end) over (%1 rows between unbounded preceding and current row) as o "
                     "from (select l.*, row_number() over (%1) as j, lag(l.分) over (%1) as 前 from "
                     "(select t.%2 as 方, t.货品编码 as 码, coalesce(t.品名规格, '') as 名, coalesce(k.单位, '') as 位, %3 as 分, "
                     "%4 as 参分, t.日期 as 日, t.ID as 行 from %5 t inner join kuchun k on t.货品编码 = k.货品编码) l) m) x")
          .arg(newest, s.partner, cents(QStringLiteral("t.单价")), cents(QStringLiteral("k.单价")), s.lines);
  QStringList earlier;
  for (int k = 4; k >= 1; --k)
    earlier << QStringLiteral("case r.n when 0 then %1 end").arg(price(QStringLiteral("g.p%1").arg(k)));
  QStringList pivot;
  for (int k = 1; k <= 4; ++k) pivot << QStringLiteral("max(case when x.c = 1 and x.o = %1 then x.分 end) as p%1").arg(k);
  return QStringLiteral("select case r.n when 0 then g.码 else '' end, case r.n when 0 then g.名 when 2 then g.方 else '' end, "
                        "case r.n when 0 then g.位 else '' end, %1, case r.n when 0 then %2 end, case r.n when 0 then %3 end, "
                        "cast(g.k + 2 * (g.b - g.e) - case r.n when 1 then 2 when 2 then 1 else 0 end as integer) as ID from "
                        "(select x.方, x.码, max(case when x.j = 1 then x.名 end) as 名, max(case when x.j = 1 then x.位 end) as 位, "
                        "max(case when x.j = 1 then x.分 end) as p0, max(case when x.j = 1 then x.参分 end) as 参分, %4, "
                        "row_number() over (order by x.方, x.码) as k, dense_rank() over (order by x.方) as b, "
                        "max(case when x.方 = '' then 1 else 0 end) over () as e, "
                        "row_number() over (partition by x.方 order by x.码) as f from %5 group by x.方, x.码) g "
                        "cross join (select 0 as n union all select 1 union all select 2) r "
                        "where r.n = 0 or (g.f = 1 and g.方 <> '') order by ID")
      .arg(earlier.join(QStringLiteral(", ")), price(QStringLiteral("g.p0")), price(QStringLiteral("g.参分")),
           pivot.join(QStringLiteral(", ")), lines);
}

}  // namespace

void build(db::Connection& business, db::Connection& work, const Setting& s, const Choice& choice) {
  db::Transaction tx(business);
  db::dialect::lockTable(business, s.lines);
  business.execute(QStringLiteral("delete from %1").arg(s.lines));
  copyPeriodLines(business, s, choice);
  // Read where the lines were written: they are not committed yet.
  QSqlQuery folded = business.select(foldedSql(business, s));
  worktable::refill(work, s.folded, foldedColumns(), [&folded](worktable::Writer& out) {
    const int width = int(foldedColumns().size());
    QVariantList line;
    while (folded.next()) {
      line.clear();
      for (int i = 0; i < width; ++i) line << folded.value(i);
      out.add(line);
    }
    // A read that stopped early is an error, never a shorter report.
    if (folded.lastError().isValid()) throw db::DbError(folded.lastError().text());
  });
  tx.commit();
}

}  // namespace pricehistory
