/*
 * Copies the production plans of a period and their completions from the business database into
 * three work tables, then reads those back as a tree of plans, lines and completions.
 * rebuildProgress collects its business reads in memory before it opens the transaction on the
 * work side. progressTree looks at the work tables alone, so it shows what the last successful
 * rebuild left there, and a new period needs a rebuild first.
 */
#include "production/ProgressView.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "db/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/ReadMoment.h"
#include "platform/Transaction.h"

namespace production {

namespace {

// The hook is empty until a test sets it, and the rebuild checks for that before calling it. Being
// a local static, it is made on first use.
std::function<void()>& betweenReads() {
  static std::function<void()> hook;
  return hook;
}

// Copies the whole result into memory, so the rows can still be used after the query and the read
// moment have ended.
QList<QVariantList> rowsOf(QSqlQuery q) {
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
    out << row;
  }
  return out;
}

// Numbered from 1 in the order read, the number first.
QList<QVariantList> numbered(QList<QVariantList> rows) {
  // The number goes in as the ID of the work row. It keeps the order of reading, which
  // progressTree restores by sorting on ID.
  for (int i = 0; i < rows.size(); ++i) rows[i].prepend(i + 1);
  return rows;
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

void setBetweenProgressReads(std::function<void()> hook) { betweenReads() = std::move(hook); }

ProgressRebuild rebuildProgress(db::Connection& business, db::Connection& work, const QDate& from, const QDate& to,
                                const QString& plan) {
  ProgressRebuild out;
  // The bounds are passed as text. With the year first and months and days padded to two digits,
  // text order equals date order: month 03 sorts before month 10.
  const QString day = QStringLiteral("yyyy/MM/dd");
  // Both end days are included. The three selects share this condition and its binds, so lines and
  // completions belong to the plans that the headers list.
  QString where = QStringLiteral(" where 开单日期 >= ? and 开单日期 <= ?");
  QVariantList binds{from.toString(day), to.toString(day)};
  if (!plan.trimmed().isEmpty()) {
    where += QStringLiteral(" and ") + db::dialect::rtrimEquals(QStringLiteral("单号"));
    binds << plan.trimmed();
  }
  try {
    QList<QVariantList> headers, lines, completions;
    {
      db::ReadMoment moment(business);
      // A plan whose lines carry two different batches yields two headers here, sorted by plan
      // number and then by the lowest line ID in the group.
      headers = rowsOf(business.select(QStringLiteral("select 生产批次, 单号, 开工日期, 完工日期 from ScJH%1 "
                                                      "group by 生产批次, 单号, 开工日期, 完工日期 order by 单号, min(ID)")
                                           .arg(where),
                                       binds));
      lines = rowsOf(business.select(
          QStringLiteral("select 单号, 产品编码, 产品名称, 单位, 生产计划数量, 未完工数量 from ScJH%1 order by ID").arg(where), binds));
      if (betweenReads()) betweenReads()();
      // Each listed plan's completions once, however many headers the plan has.
      if (!headers.isEmpty())
        completions = rowsOf(business.select(QStringLiteral("select 入库仓, 产品编码, 数量, 开单日期, 生产计划单号 from scwgb "
                                                            "where 生产计划单号 in (select 单号 from ScJH%1) order by ID")
                                                 .arg(where),
                                             binds));
      moment.end();
    }
    for (QVariantList& h : headers)
      for (QVariant& v : h) v = text(v);   // the header values as text
    // Opened after the business reads are done, so a failed read leaves the work tables untouched.
    db::Transaction tx(work);
    work.execute(QStringLiteral("delete from ScJH"));
    db::insertRows(work, QStringLiteral("ScJH"),
                   {QStringLiteral("ID"), QStringLiteral("单号"), QStringLiteral("产品编码"), QStringLiteral("产品名称"),
                    QStringLiteral("单位"), QStringLiteral("生产计划数量"), QStringLiteral("未完工数量")},
                   numbered(lines));
    work.execute(QStringLiteral("delete from scjd_temp"));
    QList<QVariantList> headerRows;
    // The size before the append plus one numbers the headers 1, 2, 3. The ID stands last here,
    // not first as in numbered(), to match the column list below.
    for (const QVariantList& h : headers) headerRows << (h + QVariantList{int(headerRows.size()) + 1});
    db::insertRows(work, QStringLiteral("scjd_temp"),
                   {QStringLiteral("生产批次"), QStringLiteral("单号"), QStringLiteral("开工日期"), QStringLiteral("完工日期"),
                    QStringLiteral("ID")},
                   headerRows);
    // Without headers the old completions stay in Scwgb, but scjd_temp and ScJH are then empty, so
    // progressTree returns no plans.
    if (!headers.isEmpty()) {
      work.execute(QStringLiteral("delete from Scwgb"));
      db::insertRows(work, QStringLiteral("Scwgb"),
                     {QStringLiteral("ID"), QStringLiteral("入库仓"), QStringLiteral("产品编码"), QStringLiteral("数量"),
                      QStringLiteral("开单日期"), QStringLiteral("生产计划单号")},
                     numbered(completions));
    }
    tx.commit();
    // Filled after the commit, so the list stays empty when an error is reported. A plan with two
    // headers appears in it twice.
    for (const QVariantList& h : headers) out.plans << h.at(1).toString();
  } catch (const db::DbError& e) {
    out.error = e.text;
  }
  return out;
}

QList<ProgressPlan> progressTree(db::Connection& work) {
  const QList<QVariantList> headers = rowsOf(work.select(QStringLiteral("select 生产批次, 单号, 开工日期, 完工日期 from scjd_temp order by ID")));
  const QList<QVariantList> lines = rowsOf(
      work.select(QStringLiteral("select 单号, 产品编码, 产品名称, 单位, 生产计划数量, 未完工数量 from ScJH order by ID")));
  const QList<QVariantList> done =
      rowsOf(work.select(QStringLiteral("select 生产计划单号, 产品编码, 数量, 开单日期, 入库仓 from Scwgb order by ID")));
  QList<ProgressPlan> out;
  // Lines are matched by plan number alone, so a plan with two headers shows its full set of lines
  // under both. Completions must match the product code too.
  for (const QVariantList& h : headers) {
    ProgressPlan p{text(h[0]), text(h[1]), text(h[2]), text(h[3]), {}};
    for (const QVariantList& l : lines) {
      if (text(l[0]) != p.number) continue;
      ProgressLine line{text(l[1]), text(l[2]), text(l[3]), l[4], l[5], {}, {}};
      // One missing quantity counts as 0: planned 100 and open 30 give 70, planned 100 without an
      // open quantity gives 100. With both missing, done stays invalid instead of showing 0.
      if (!l[4].isNull() || !l[5].isNull()) line.done = l[4].toDouble() - l[5].toDouble();
      for (const QVariantList& c : done)
        if (text(c[0]) == p.number && text(c[1]) == line.code) line.completions << ProgressCompletion{c[2], text(c[3]), text(c[4])};
      p.lines << line;
    }
    out << p;
  }
  return out;
}

}  // namespace production
