#include "reports/ProductionLines.h"

#include <QHash>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"

namespace productionlines {

namespace {

using enginelines::Column;
using enginelines::Shown;

// The period's lines of a production table, read by the engine that reads business tables: the
// statements name the table bare after `with`.
struct Lines {
  db::Connection& engine;
  QString with, table;
  QString where;   // the period, then the texts the product's code and name contain
  QVariantList binds;
};

Lines linesOf(db::Connection& business, db::Connection& work, const QString& table, const Period& p, const Filters& f) {
  Lines l{enginelines::reader(business, work), enginelines::withBusiness(business, work, {table}), table,
          QStringLiteral("开单日期 >= ? and 开单日期 <= ?"),
          {p.from.toString(QStringLiteral("yyyy/MM/dd")), p.to.toString(QStringLiteral("yyyy/MM/dd"))}};
  for (const auto& [column, text] : {std::pair{QStringLiteral("产品编码"), f.code}, std::pair{QStringLiteral("产品名称"), f.name}}) {
    if (text.isEmpty()) continue;
    l.where += QStringLiteral(" and ") + db::dialect::contains(l.engine, column);
    l.binds << text;
  }
  return l;
}

QList<Column> columnsOf(const QString& names, const QHash<QString, Shown>& shown = {}) {
  QList<Column> out;
  for (const QString& n : names.split(QLatin1Char(' '))) out << Column{n, shown.value(n, Shown::AsRead)};
  return out;
}

// The lines summed per product code, name and unit (the code, name and unit as texts, each sum
// under its name), numbered 1.. in that order.
periodlines::Statement productSums(const Lines& l, const QStringList& sums, const QStringList& names, const QString& more = {}) {
  QStringList summed;
  for (int i = 0; i < sums.size(); ++i) summed << QStringLiteral("sum(coalesce(%1, 0)) as %2").arg(sums.at(i), names.at(i));
  return {l.with + QStringLiteral("select coalesce(产品编码, '') as 产品编码, coalesce(产品名称, '') as 产品名称, coalesce(单位, '') as 单位, %1, "
                         "row_number() over (order by coalesce(产品编码, ''), coalesce(产品名称, ''), coalesce(单位, ''), "
                         "产品编码, 产品名称, 单位) as ID%2 from %3 where %4 group by 产品编码, 产品名称, 单位")
              .arg(summed.join(QStringLiteral(", ")), more, l.table, l.where),
          l.binds};
}

}  // namespace

void buildCompletionSummary(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters) {
  const Lines l = linesOf(business, work, QStringLiteral("scwgb"), period, filters);
  db::Transaction tx(work);
  work.execute(QStringLiteral("delete from scwghz"));
  enginelines::copy(business, work, QStringLiteral("scwghz"),
                    columnsOf(QStringLiteral("产品编码 产品名称 单位 生产数量 ID"), {{QStringLiteral("生产数量"), Shown::Plain}}),
                    productSums(l, {QStringLiteral("数量")}, {QStringLiteral("生产数量")}));
  tx.commit();
}

void buildCompletionDetail(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters) {
  const Lines all = linesOf(business, work, QStringLiteral("scwgb"), period, {});
  db::Connection& e = all.engine;
  // Each line with its place k in the report's order, its department's rank d and place j in its
  // department, and e = 1 when lines without a department (first in that order) have no heading.
  const QString lines =
      QStringLiteral("(select coalesce(部门, '') as 部门, 产品编码, 产品名称, 开单日期, 入库仓, 生产批次, 单位, 数量, 单号, "
                     "row_number() over (order by coalesce(部门, ''), 开单日期, 单号, ID) as k, "
                     "dense_rank() over (order by coalesce(部门, '')) as d, "
                     "row_number() over (partition by coalesce(部门, '') order by 开单日期, 单号, ID) as j, "
                     "max(case when coalesce(部门, '') = '' then 1 else 0 end) over () as e from %1 where %2) l")
          .arg(all.table, all.where);
  // Per line the line itself (0), before the first of a department its heading (1) and, after an
  // earlier department, the separator (2): the IDs count them all.
  QString keep = QStringLiteral("l.产品名称 is null or (l.产品名称 <> ''");
  QVariantList keepBinds;
  const QString department = QStringLiteral("substr(l.产品名称, 1, 2) = '部门'");
  if (!filters.code.isEmpty()) {
    keep += QStringLiteral(" and (l.产品编码 is null or %1 or %2)").arg(db::dialect::contains(e, QStringLiteral("l.产品编码")), department);
    keepBinds << filters.code;
  }
  if (!filters.name.isEmpty()) {
    keep += QStringLiteral(" and (%1 or %2)").arg(db::dialect::contains(e, QStringLiteral("l.产品名称")), department);
    keepBinds << filters.name;
  }
  keep += QLatin1Char(')');
  QString sql =
      QStringLiteral("select case r.n when 0 then l.产品编码 when 2 then ' ' end as 产品编码, "
                     "case r.n when 0 then l.产品名称 when 1 then '部门：' || l.部门 end as 产品名称, "
                     "case r.n when 0 then l.开单日期 end as 日期, case r.n when 0 then l.入库仓 end as 入库仓, "
                     "case r.n when 0 then l.生产批次 end as 生产批次, case r.n when 0 then l.单位 end as 单位, "
                     "case r.n when 0 then l.数量 end as 数量, l.k + 2 * l.d - 1 - l.e - r.n as ID, cast(? as text) as tim1, "
                     "case r.n when 0 then l.单号 end as 单号 "
                     "from %1 cross join (select 0 as n union all select 1 union all select 2) r "
                     "where (r.n = 0 and (%2)) or (r.n = 1 and l.j = 1 and l.部门 <> '') or (r.n = 2 and l.j = 1 and l.d > 1)")
          .arg(lines, keep);
  sql.prepend(all.with);
  QVariantList binds = QVariantList{period.text()} + all.binds + keepBinds;
  // No line at all: the one row that says so, unless the name filter takes it away as any other.
  if (filters.name.isEmpty() || QStringLiteral("  空").contains(filters.name)) {
    sql += QStringLiteral(" union all select null, '  空', null, null, null, null, null, -9, cast(? as text), null "
                          "where not exists (select 1 from %1 where %2)")
               .arg(all.table, all.where);
    binds << period.text() << all.binds;
  }
  db::Transaction tx(work);
  work.execute(QStringLiteral("delete from scwg_temp"));
  enginelines::copy(business, work, QStringLiteral("scwg_temp"),
                    columnsOf(QStringLiteral("产品编码 产品名称 日期 入库仓 生产批次 单位 数量 ID tim1 单号")), {sql, binds});
  tx.commit();
}

void buildPlanDetail(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters) {
  const Lines l = linesOf(business, work, QStringLiteral("ScJH"), period, filters);
  const Lines all = linesOf(business, work, QStringLiteral("ScJH"), period, {});
  const QString cents = enginelines::centsSql(l.engine, QStringLiteral("参考金额"));
  // The passing lines with their place k in date order, their date's rank g, place j and count m
  // in their date, and the date's cents; an empty amount counts 0 and shows nothing.
  const QString lines =
      QStringLiteral("(select 开单日期, 单号, 生产批次, 产品编码, 产品名称, 单位, 参考单价, 生产计划数量, "
                     "case when 参考金额 is null then null else %1 end as 分, "
                     "row_number() over (order by 开单日期, 单号, ID) as k, dense_rank() over (order by 开单日期) as g, "
                     "row_number() over (partition by 开单日期 order by 单号, ID) as j, count(*) over (partition by 开单日期) as m, "
                     "cast(sum(%1) over (partition by 开单日期) as bigint) as 日分 from %2 where %3) p")
          .arg(cents, l.table, l.where);
  // Per line the line (0); before the first of a date its heading (1); after the last its
  // subtotal (2) and a spacer (3). Then the total of every passing line, when the period has any.
  const QString sql = l.with +
      QStringLiteral("select case r.n when 0 then p.生产批次 else '' end as 生产批次, "
                     "case r.n when 0 then p.单号 when 1 then '日期：' || p.开单日期 when 2 then '  小　　　计' else ' ' end as 单号, "
                     "case r.n when 0 then p.产品编码 else '' end as 产品编码, case r.n when 0 then p.产品名称 else '' end as 产品名称, "
                     "case r.n when 0 then p.单位 else '' end as 单位, case r.n when 0 then p.参考单价 end as 参考单价, "
                     "case r.n when 0 then p.生产计划数量 end as 计划数量, case r.n when 0 then p.分 when 2 then p.日分 end as 参考金额, "
                     "p.k + 3 * p.g - case r.n when 0 then 2 when 1 then 3 when 2 then 1 else 0 end as ID, cast(? as text) as tim1 "
                     "from %1 cross join (select 0 as n union all select 1 union all select 2 union all select 3) r "
                     "where r.n = 0 or (r.n = 1 and p.j = 1) or (r.n >= 2 and p.j = p.m) "
                     "union all select '', '  合　　　计', '', '', '', null, null, t.分, t.ID, cast(? as text) from "
                     "(select cast(coalesce(sum(%2), 0) as bigint) as 分, count(*) + 3 * count(distinct 开单日期) + 1 as ID from %3 where %4) t "
                     "where exists (select 1 from %3 where %5)")
          .arg(lines, cents, l.table, l.where, all.where);
  const QVariantList binds = QVariantList{period.text()} + l.binds + QVariantList{period.text()} + l.binds + all.binds;
  const QString table = QStringLiteral("scjhmx");
  const QString names = QStringLiteral("生产批次 单号 产品编码 产品名称 单位 参考单价 计划数量 参考金额 ID tim1");
  db::Transaction tx(work);
  work.execute(QStringLiteral("delete from scjhmx"));
  if (enginelines::copy(business, work, table, columnsOf(names, {{QStringLiteral("参考金额"), Shown::Money}}), {sql, binds}) == 0)
    work.execute(QStringLiteral("insert into scjhmx (单号, ID, tim1) values ('  空', -9, ?)"), {period.text()});
  tx.commit();
}

void buildPlanSummary(db::Connection& business, db::Connection& work, const Period& period) {
  const Lines l = linesOf(business, work, QStringLiteral("ScJH"), period, {});
  const QString tim1 = period.from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 至 ") +
                       period.to.toString(QStringLiteral("yyyy/MM/dd"));
  periodlines::Statement sums = productSums(l, {QStringLiteral("生产计划数量"), QStringLiteral("参考金额")},
                                            {QStringLiteral("计划总数量"), QStringLiteral("参考总金额")}, QStringLiteral(", cast(? as text) as tim1"));
  sums.binds.prepend(tim1);
  db::Transaction tx(work);
  work.execute(QStringLiteral("delete from scjh_hz"));
  const int n = enginelines::copy(business, work, QStringLiteral("scjh_hz"),
                                  columnsOf(QStringLiteral("产品编码 产品名称 单位 计划总数量 参考总金额 ID tim1"),
                                            {{QStringLiteral("计划总数量"), Shown::Plain}, {QStringLiteral("参考总金额"), Shown::Plain}}),
                                  sums);
  // The total of the amounts as the grid shows them.
  const double total = work.scalar(QStringLiteral("select sum(cast(参考总金额 as real)) from scjh_hz")).toDouble();
  work.execute(QStringLiteral("insert into scjh_hz (产品编码, 产品名称, 单位, 计划总数量, 参考总金额, ID, tim1) "
                              "values ('  总  　计', '', '', '', ?, ?, ?)"),
               {fmt::money(total), n + 1, tim1});
  tx.commit();
}

}  // namespace productionlines
