#include "reports/DetailRows.h"

#include <QStringList>

#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"

namespace detailrows {

namespace {

// A fixed caption of the code as an SQL literal.
QString literal(const QString& text) {
  QString t = text;
  return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The lines `l` as the detail reads them: texts "" for none, price and amount in cents, and each
// line's place among the lines of its key. Tables and columns are the fixed ones of the families.
QString linesCte(db::Connection& work, const Layout& d, bool oneKey) {
  const QString key = QStringLiteral("coalesce(%1, '')").arg(d.key);
  return QStringLiteral("with l as materialized (select %1 as 键, %2 as 伙伴, coalesce(日期, '') as 日期, coalesce(单号, '') as 单号, "
                        "coalesce(类型, '') as 类型, coalesce(品名规格, '') as 品名规格, coalesce(单位, '') as 单位, %3 as 价分, "
                        "coalesce(cast(数量 as real), 0) as 数量, %4 as 分, ID, row_number() over (partition by %1 order by ID) as j "
                        "from %5%6) ")
      .arg(key, d.partner.isEmpty() ? QStringLiteral("''") : QStringLiteral("coalesce(%1, '')").arg(d.partner),
           enginelines::centsSql(work, QStringLiteral("cast(单价 as real)")), enginelines::centsSql(work, d.amount), d.lines,
           oneKey ? QStringLiteral(" where %1 = ?").arg(d.key) : QString());
}

// The columns every row gives, in the order of rowOf: the key column's value first.
const QStringList& rowColumns() {
  static const QStringList c = QStringLiteral("键 伙伴 日期 单号 类型 品名规格 单位 单价 数量 金额").split(QLatin1Char(' '));
  return c;
}

// Values in the order of rowColumns(), named by them.
QString named(const QStringList& values) {
  QStringList out;
  for (int i = 0; i < values.size(); ++i) out << values.at(i) + QStringLiteral(" as ") + rowColumns().at(i);
  return out.join(QStringLiteral(", "));
}

// A heading, subtotal, blank, total or empty row: a key, a caption in 单号 and an amount.
QString rowOf(const QString& key, const QString& caption, const QString& amount) {
  const QString none = QStringLiteral("''");
  return named({key, none, none, caption, none, none, none, none, QStringLiteral("null"), amount});
}

QString lineRow(const Layout& d, const QString& key) {
  return named({key, QStringLiteral("伙伴"), QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("类型"),
                d.namesOnLines ? QStringLiteral("品名规格") : QStringLiteral("''"), QStringLiteral("单位"),
                enginelines::storedMoneySql(QStringLiteral("价分")), QStringLiteral("数量"), enginelines::moneySql(QStringLiteral("分"))});
}

QString heading(const Layout& d) {
  return d.prefix.isEmpty() ? QStringLiteral("品名规格") : literal(d.prefix) + QStringLiteral(" || 键");
}

// "insert into <detail> (<its columns>) " and the picks of them from a row `x` of rowColumns().
QString insertHead(const Layout& d, QStringList& picked) {
  QStringList to{d.key};
  picked = QStringList{QStringLiteral("x.键")};
  if (!d.partner.isEmpty()) {
    to << d.partner;
    picked << QStringLiteral("x.伙伴");
  }
  if (!d.blank.isEmpty()) {
    to << d.blank;
    picked << QStringLiteral("''");
  }
  for (const QString& c : rowColumns().mid(2)) {
    to << (c == QStringLiteral("金额") ? d.amount : c);
    picked << QStringLiteral("x.") + c;
  }
  to << QStringLiteral("ID") << QStringLiteral("tim1");
  return QStringLiteral("insert into %1 (%2) ").arg(d.detail, to.join(QStringLiteral(", ")));
}

void refill(db::Connection& work, const Layout& d, const QString& insert, const QVariantList& binds) {
  db::Transaction tx(work);
  work.execute(QStringLiteral("delete from %1").arg(d.detail));
  work.execute(insert, binds);
  tx.commit();
}

}  // namespace

void writeKeyDetail(db::Connection& work, const Layout& d, const QString& key, const QString& tim1) {
  QStringList picked;
  const QString head = insertHead(d, picked);
  const QString none = QStringLiteral("''");
  const QString rows =
      QStringLiteral("select %1, ID as 号 from l "
                     "union all select %2, -11 from l where j = 1 "
                     "union all select %3, max(ID) + 1 from l having count(*) > 0 "
                     "union all select %4, -9 where not exists (select 1 from l)")
          .arg(lineRow(d, d.keyOnLines ? QStringLiteral("键") : none), rowOf(none, heading(d), none),
               rowOf(none, literal(QStringLiteral("  合  计 ")), enginelines::moneySql(QStringLiteral("sum(分)"))),
               rowOf(none, literal(QStringLiteral("无记录")), none));
  refill(work, d,
         head + linesCte(work, d, true) +
             QStringLiteral("select %1, x.号, ? from (%2) x").arg(picked.join(QStringLiteral(", ")), rows),
         {key.isNull() ? QStringLiteral("") : key, tim1});
}

void writeGroupedDetail(db::Connection& work, const Layout& d, const QString& tim1) {
  QStringList picked;
  const QString head = insertHead(d, picked);
  const QString none = QStringLiteral("''");
  const QString closing = d.closingKeyed ? QStringLiteral("下") : none;
  // Each row sorts by its part of the table (the groups, then the total), its key descending, its
  // place in the group (heading, lines, subtotal, blank) and its line.
  const QString rows =
      QStringLiteral("select 0 as 段, 键 as 序, 1 as 位, ID as 行, %1 from l "
                     "union all select 0, 键, 0, 0, %2 from l where j = 1%3 "
                     "union all select 0, 键, 2, 0, %4 from g "
                     "union all select 0, 键, 3, 0, %5 from g "
                     "union all select 1, '', 0, 0, %6 from g having count(*) > 0")
          .arg(lineRow(d, QStringLiteral("键")), rowOf(QStringLiteral("键"), heading(d), none),
               d.firstEmptyKeyHeaded ? QString() : QStringLiteral(" and (键 <> '' or exists (select 1 from l where 键 <> ''))"),
               rowOf(closing, literal(QStringLiteral("  小　　　计")), enginelines::moneySql(QStringLiteral("分"))),
               rowOf(closing, none, none),
               rowOf(d.totalKeyed ? QStringLiteral("min(键)") : none, literal(d.totalLabel),
                     enginelines::moneySql(QStringLiteral("sum(分)"))));
  const QString groups =
      QStringLiteral(", g as (select 键, sum(分) as 分, coalesce(lead(键) over (order by 键 desc), 键) as 下 from l group by 键) ");
  // The arguments are put in by one pass: the money patterns carry '%' marks of their own.
  const QString statement =
      QStringLiteral("select %1, row_number() over (order by x.段, x.序 desc, x.位, x.行), ? from (%2) x "
                     "union all select %1, %3, ? from (select %4) x where not exists (select 1 from l)")
          .arg(picked.join(QStringLiteral(", ")), rows, QString::number(d.emptyId),
               rowOf(none, literal(d.emptyLabel), QStringLiteral("'0'")));
  refill(work, d, head + linesCte(work, d, false) + groups + statement, {tim1, tim1});
}

}  // namespace detailrows
