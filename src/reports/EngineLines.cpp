#include "reports/EngineLines.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/EngineFunctions.h"
#include "platform/RowStream.h"
#include "reports/WorkTable.h"

namespace enginelines {

namespace {

const QString kTable = QStringLiteral("ReportLinesT");

// lorvan_cents(v): the cents of a stored amount, at two decimals; a text may carry thousands separators.
QVariant centsOfValue(const db::engine::Argument& v) {
  if (v.isNull()) return qlonglong(0);
  return qlonglong(fmt::toCents(v.isText() ? fmt::moneyValue(v.text()) : v.toDouble()));
}

// lorvan_quantity(v): a quantity's text as fmt::quantity writes it; null for null.
QVariant quantityOfValue(const db::engine::Argument& v) {
  if (v.isNull()) return {};
  return fmt::quantity(v.toDouble());
}

// lorvan_plain(v): a number as fmt::plainText writes it.
QVariant plainOfValue(const db::engine::Argument& v) { return fmt::plainText(v.toDouble()); }

// The base-unit columns over a numbered line `n` (its code without trailing blanks n.码0, its unit
// n.单位0): the goods' kuchun row by that code (of codes that differ only so, the least), then the
// goods' own conversion rule, then the one for all goods; a rule counts when it is the only one of
// its kind, and converting into nothing is none. The joins run once over the numbered lines, not in
// each source, and a line in its base unit looks up no rule: its rule key is null.
QString baseUnitJoins(const db::Connection& e, const QString& p) {
  const QString rules =
      QStringLiteral("(select rtrim(coalesce(默认单位, '')) as 基, rtrim(coalesce(换算单位, '')) as 换, rtrim(coalesce(货品编码, '')) as 码, "
                     "count(*) as n, max(coalesce(默认数量, 0)) as d, max(coalesce(换算数量, 0)) as h from %1DwHS group by "
                     "rtrim(coalesce(默认单位, '')), rtrim(coalesce(换算单位, '')), rtrim(coalesce(货品编码, '')))")
          .arg(p);
  // Of the kuchun rows of one code up to trailing blanks, the first code's (codes are unique). Read
  // once per code: SQLite takes the bare column from the row of the minimum, PostgreSQL the first
  // row of each code; a join of the table with its own minimum is scanned again for every line.
  const QString stock =
      e.isSqlite() ? QStringLiteral("(select rtrim(coalesce(货品编码, '')) as 码, min(货品编码) as 首, trim(coalesce(单位, '')) as 基本 "
                                    "from %1kuchun group by 1)")
                   : QStringLiteral("(select distinct on (rtrim(coalesce(货品编码, ''))) rtrim(coalesce(货品编码, '')) as 码, "
                                    "trim(coalesce(单位, '')) as 基本 from %1kuchun order by rtrim(coalesce(货品编码, '')), 货品编码)");
  // n.码0 is the line's code without trailing blanks already; g.基本 is trimmed.
  const QString unit = QStringLiteral("(case when n.单位0 = g.基本 then null else rtrim(n.单位0) end)");
  return QStringLiteral(" left join %1 g on g.码 = n.码0"
                        " left join %2 r1 on r1.基 = g.基本 and r1.换 = %3 and r1.码 = n.码0"
                        " left join %2 r2 on r2.基 = g.基本 and r2.换 = %3 and r2.码 = ''")
      .arg(stock.arg(p), rules, unit);
}

QString baseUnitColumns(const QString& u) {
  // A line without a goods row has no factor (it counts in its own unit); one without a usable rule
  // has 0: both are refused, and the null tells them apart without a column of its own.
  return QStringLiteral(", case when g.码 is null then null when %1 = g.基本 then 1 when r1.n = 1 then case when r1.h = 0 then 0 else "
                        "r1.d * 1.0 / r1.h end when r2.n = 1 and r2.h <> 0 then r2.d * 1.0 / r2.h else 0 end as 折算, "
                        "case when g.码 is null then %1 else g.基本 end as 折算单位")
      .arg(u);
}

const QStringList& allTexts() {
  static const QStringList t = QStringLiteral("业务类型 单号 日期 往来单位 仓库 业务员 货品编码 品名规格 单位").split(QLatin1Char(' '));
  return t;
}

// The texts a gather stores, in the table's order: a column nobody reads is not carried through
// the sort nor written.
QStringList texts(const Gather& g) {
  if (g.texts.isEmpty()) return allTexts();
  QStringList t;
  for (const QString& c : allTexts())
    if (g.texts.contains(c)) t << c;
  if (t.size() != g.texts.size()) throw db::DbError(QStringLiteral("不能取此列：") + g.texts.join(QLatin1Char(',')));
  return t;
}

// The select of ReportLinesT's rows on the engine `e`, the sources read from `schema`.
periodlines::Statement linesSelect(db::Connection& e, const Gather& g, const QString& schema) {
  const QStringList gathered = periodlines::columns();
  // Both names go into SQL text: only fields of the gathered lines are taken.
  if (!gathered.contains(g.order) || !gathered.contains(g.key)) throw db::DbError(QStringLiteral("不能按此排列：") + g.order + g.key);
  // The sources are named bare: no table of the working database has their names, so where the
  // business file is attached they are found there.
  periodlines::Statement st = g.purchases ? periodlines::purchaseStatement(g.filter) : periodlines::salesStatement(g.filter);
  const QStringList stored = texts(g);
  QStringList inner;
  for (const QString& t : stored) inner << QStringLiteral("coalesce(%1, '') as %1").arg(t);
  QString where;
  for (const auto& [column, text] : {std::pair{QStringLiteral("货品编码"), g.codeContains}, std::pair{QStringLiteral("品名规格"), g.nameContains}}) {
    if (text.isEmpty()) continue;
    where += (where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + db::dialect::contains(e, QStringLiteral("s.") + column);
    st.binds << text;
  }
  const QString lines = QStringLiteral("(select %1, coalesce(%2, '') as 键, coalesce(%3, '') as 序, 单价, 数量, 金额, 方向, 来源, 行ID, "
                                       "日期 as 原日期, 单号 as 原单号 from (%4) s%5) l")
                            .arg(inner.join(QStringLiteral(", ")), g.key, g.order, st.sql, where);
  QStringList out;
  for (const QString& t : stored) out << QStringLiteral("l.") + t;
  const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
  const QString unit = g.baseUnits && *g.baseUnits ? QStringLiteral("trim(l.单位)") : QStringLiteral("l.单位");
  // The lines go into the emptied table in the report's order, so each line's rowid is its place:
  // numbering them by a window would buffer every line once more. Dates and numbers keep their own
  // order (and each engine's place for none), as the lines were read.
  const QString order = QStringLiteral("来源, %1序%2, %1原日期, %1原单号, %1行ID").arg(g.baseUnits ? QStringLiteral("n.") : QStringLiteral("l."),
                                                                                 g.descending ? QStringLiteral(" desc") : QString());
  const QString keys = g.baseUnits ? QStringLiteral(", %1 as 单位0, rtrim(l.货品编码) as 码0, l.来源, l.序, l.原日期, l.原单号, l.行ID").arg(unit) : QString();
  st.sql = QStringLiteral("select %1, l.键, coalesce(l.单价, 0) as 单价, coalesce(l.数量, 0) * l.方向 as 数量, %2 * l.方向 as 分%3 from %4")
               .arg(out.join(QStringLiteral(", ")),
                    // Streamed from PostgreSQL as a double, exact for cents: its bigint would arrive unsigned.
                    db::engine::streamedInteger(e, centsSql(e, QStringLiteral("l.金额"))),
                    keys, lines);
  if (!g.baseUnits) {
    st.sql += QStringLiteral(" order by l.") + order;
    return st;
  }
  QStringList numbered;
  for (const QString& t : stored) numbered << QStringLiteral("n.") + t;
  numbered << QStringLiteral("n.键") << QStringLiteral("n.单价") << QStringLiteral("n.数量") << QStringLiteral("n.分");
  // On SQLite the limit keeps the numbered lines a subquery of their own, so each line's code and
  // unit are made once, not again in every join and column that reads them.
  st.sql = QStringLiteral("select %1%2 from (%3%6) n%4 order by n.%5")
               .arg(numbered.join(QStringLiteral(", ")), baseUnitColumns(QStringLiteral("n.单位0")), st.sql, baseUnitJoins(e, prefix), order,
                    e.isSqlite() ? QStringLiteral(" limit -1") : QString());
  return st;
}

QStringList tableColumns(const Gather& g, bool baseUnits) {
  QStringList c = texts(g);
  c << QStringLiteral("键") << QStringLiteral("单价") << QStringLiteral("数量") << QStringLiteral("分");
  if (baseUnits) c << QStringLiteral("折算") << QStringLiteral("折算单位");
  return c;
}

}  // namespace

QString centsSql(db::Connection& c, const QString& amount) { return db::engine::cents(c, amount, "lorvan_cents", centsOfValue); }

namespace {
// Put together without arg(): the pattern's own '%' marks stay as they are.
QString centsText(const QString& whole, const QString& cents) {
  return QStringLiteral("printf('%s") + whole + QStringLiteral(".%02d', case when ") + cents + QStringLiteral(" < 0 then '-' else '' end, abs(") +
         cents + QStringLiteral(") / 100, abs(") + cents + QStringLiteral(") % 100)");
}
}  // namespace

QString moneySql(const QString& cents) { return centsText(QStringLiteral("%,d"), cents); }

QString storedMoneySql(const QString& cents) { return centsText(QStringLiteral("%d"), cents); }

QString storedMoneySql(db::Connection& c, const QString& cents) { return db::engine::centsText(c, cents); }

QString quantitySql(db::Connection& c, const QString& quantity) {
  return db::engine::quantityText(c, quantity, "lorvan_quantity", quantityOfValue);
}

db::Connection& reader(db::Connection& business, db::Connection& work) {
  return db::dialect::readsBusiness(work, business) ? work : business;
}

QString businessTable(const db::Connection& business, const db::Connection& work, const QString& table) {
  return db::dialect::readsBusiness(work, business) ? db::dialect::businessSchema() + QLatin1Char('.') + table : table;
}

QString withBusiness(const db::Connection& business, const db::Connection& work, const QStringList& tables) {
  if (!db::dialect::readsBusiness(work, business)) return {};
  QStringList named;
  // Read in place, never copied first.
  for (const QString& t : tables)
    named << QStringLiteral("%1 as not materialized (select * from %2.%1)").arg(t, db::dialect::businessSchema());
  return QStringLiteral("with ") + named.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

int copy(db::Connection& business, db::Connection& work, const QString& table, const QList<Column>& columns,
         const periodlines::Statement& select) {
  // A column's SQL of the working database storing its value `v` as it is shown.
  const auto shownSql = [&](const Column& c, const QString& v) -> QString {
    switch (c.shown) {
      case Shown::Plain: return db::engine::plainText(work, v, "lorvan_plain", plainOfValue);
      case Shown::Money: return QStringLiteral("case when %1 is null then '' else ").arg(v) + moneySql(v) + QStringLiteral(" end");
      case Shown::AsRead: break;
    }
    return v;
  };
  QStringList names, picked;
  for (const Column& c : columns) {
    names << c.name;
    picked << shownSql(c, QStringLiteral("x.") + c.name);
  }
  if (db::dialect::readsBusiness(work, business))
    // Table and columns are the fixed ones of the reports.
    return work.execute(QStringLiteral("insert into %1 (%2) select %3 from (%4) x").arg(table, names.join(QLatin1Char(',')),
                                                                                         picked.join(QLatin1Char(',')), select.sql),
                        select.binds);
  if (business.isPostgres()) {
    // The business rows go straight from the server into the working database, each column's
    // text made by the working database as where the file is attached.
    QList<db::StreamColumn> streamed;
    for (const Column& c : columns) streamed << db::StreamColumn{c.name, shownSql(c, QStringLiteral("?"))};
    return db::streamRows(business, select.sql, select.binds, work, table, streamed);
  }
  QSqlQuery q = business.select(select.sql, select.binds);
  worktable::Writer out(work, table, names);
  QVariantList row;
  const int width = int(columns.size());
  while (q.next()) {
    row.clear();
    for (int i = 0; i < width; ++i) {
      const QVariant v = q.value(i);
      switch (columns.at(i).shown) {
        case Shown::AsRead: row << v; break;
        case Shown::Plain: row << fmt::plainText(v.toDouble()); break;
        case Shown::Money: row << (v.isNull() ? QString(QLatin1String("")) : fmt::moneyShown(fmt::fromCents(v.toLongLong())));
      }
    }
    out.add(row);
  }
  // A read that stopped early is an error, never a shorter report.
  if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
  out.flush();
  return out.count();
}

void gather(db::Connection& business, db::Connection& work, const Gather& g) {
  QList<Column> columns;
  for (const QString& c : tableColumns(g, bool(g.baseUnits))) columns << Column{c};
  work.execute(QStringLiteral("delete from %1").arg(kTable));
  const bool attached = db::dialect::readsBusiness(work, business);
  copy(business, work, kTable, columns, linesSelect(reader(business, work), g, attached ? db::dialect::businessSchema() : QString()));
}

}  // namespace enginelines
