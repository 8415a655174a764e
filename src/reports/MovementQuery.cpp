/*
 * Turns one report's filter into bound SQL, copies the matching business lines into that report's
 * work table and closes them with a total row. Emptying, copying, numbering and totalling share
 * one transaction on the working database, so they take effect together or not at all. summarySql
 * only groups what the work table already holds, so its statement has to run after build has
 * filled the table.
 */
#include "reports/MovementQuery.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"

namespace movement {

const QString kTotalCaption = QStringLiteral("总　计：");

namespace {

const QString kGoods = QStringLiteral("货品编码,品名规格,加工工序,单位");

// Year first and zero-padded, so that even as text 2024/02/09 sorts before 2024/02/10.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

bool build(db::Connection& business, db::Connection& work, const Source& s, const Filter& f) {
  db::Connection& engine = enginelines::reader(business, work);
  // Column and table names are this program's own; every value is bound.
  QString where = QStringLiteral("日期 >= ? and 日期 <= ?");
  QVariantList binds{dateText(f.from), dateText(f.to)};
  if (const QString v = f.first.trimmed(); !v.isEmpty()) {
    where += QStringLiteral(" and rtrim(%1) = ?").arg(s.first);
    binds << v;
  }
  if (const QString v = f.second.trimmed(); !v.isEmpty()) {
    where += QStringLiteral(" and rtrim(%1) = ?").arg(s.second);
    binds << v;
  }
  // 空白 matches a process that is null or blank, while an empty choice adds no condition.
  if (const QString v = f.process.trimmed(); v == QStringLiteral("空白")) {
    where += QStringLiteral(" and coalesce(rtrim(加工工序), '') = ''");
  } else if (!v.isEmpty()) {
    where += QStringLiteral(" and rtrim(加工工序) = ?");
    binds << v;
  }
  const QString from = enginelines::businessTable(business, work, s.table);

  db::Transaction tx(work);
  // The period and the parties alone decide whether there is anything to show.
  {
    QSqlQuery any = engine.select(QStringLiteral("select %1 from %2 where %3 limit 1").arg(s.first, from, where), binds);
    if (!any.next()) return false;
  }
  // The goods texts narrow the lines as typed, letter case counting.
  QVariantList lineBinds = binds;
  // These conditions come after the check above, so a goods text that matches nothing still
  // returns true and leaves the total row alone, with ID 1 and sums of 0. Each bind is appended
  // with its condition, which keeps values and placeholders in step.
  for (const auto& [column, text] : {std::pair{QStringLiteral("货品编码"), f.code}, std::pair{QStringLiteral("品名规格"), f.name}}) {
    if (text.isEmpty()) continue;
    where += QStringLiteral(" and ") + db::dialect::contains(engine, column);
    lineBinds << text;
  }
  QStringList texts;
  for (const QString& c : QStringList{s.first, s.second} + kGoods.split(QLatin1Char(',')) + QStringList{QStringLiteral("备注")})
    texts << QStringLiteral("coalesce(%1, '') as %1").arg(c);
  // The l. prefix sorts by the stored columns, not by the coalesced aliases of the same names;
  // l.ID settles ties.
  const QString order = QStringLiteral("l.%1, l.%2, l.货品编码, l.加工工序, l.日期, l.单号, l.ID").arg(s.first, s.second);
  // SQLite numbers the lines faster by their place than by a window over them: they go into the
  // emptied table in the report's order, so each line's rowid is its ID.
  const bool byPlace = engine.isSqlite();
  const QString lines =
      QStringLiteral("select %1%2, 数量, 金额, trim(coalesce(日期, '')) as 日期, trim(coalesce(单号, '')) as 单号 from %3 l where %4%5")
          .arg(byPlace ? QString() : QStringLiteral("row_number() over (order by %1) as ID, ").arg(order), texts.join(QStringLiteral(", ")),
               from, where, byPlace ? QStringLiteral(" order by ") + order : QString());
  QList<enginelines::Column> columns;
  for (const QString& c : QStringList{s.first, s.second} + kGoods.split(QLatin1Char(',')) +
                              QStringLiteral("备注 数量 金额 日期 单号").split(QLatin1Char(' ')))
    columns << enginelines::Column{c};
  // The ID leads here because the windowed select returns it first.
  if (!byPlace) columns.prepend(enginelines::Column{QStringLiteral("ID")});

  work.execute(QStringLiteral("delete from %1").arg(s.work));
  const int n = enginelines::copy(business, work, s.work, columns, {lines, lineBinds});
  if (byPlace) work.execute(QStringLiteral("update %1 set ID = rowid").arg(s.work));
  // Summed before the total row exists, so that row cannot count itself. An aggregate returns one
  // row even over an empty table, and its null sums become 0.
  const QList<QVariantList> sums = work.rows(QStringLiteral("select sum(数量), sum(金额) from %1").arg(s.work), {});
  work.execute(QStringLiteral("insert into %1 (ID, %2, %3, 货品编码, 品名规格, 加工工序, 单位, 数量, 金额, 备注, Bm, 日期, 单号) "
                              "values (?, ?, '', '', '', '', '', ?, ?, '', 1, '', '')")
                   .arg(s.work, s.first, s.second),
               {n + 1, kTotalCaption, fmt::roundQuantity(sums.at(0).at(0).toDouble()), fmt::roundMoney(sums.at(0).at(1).toDouble())});
  tx.commit();
  return true;
}

// build gives copied lines no Bm, so coalesce sorts them as 0 ahead of the total row's 1, which
// also keeps that row in a group of its own.
QString summarySql(const Source& s) {
  const QString groups = QStringLiteral("%1,%2,%3").arg(s.first, s.second, kGoods);
  return QStringLiteral("select bm,%1,sum(数量) as 数量,sum(金额) as 金额 from %2 group by bm,%1 order by coalesce(bm,0),%1")
      .arg(groups, s.work);
}

}  // namespace movement
