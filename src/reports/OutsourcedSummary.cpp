/*
 * Keeps the monthly balance of goods held by outside processors. rebuild gathers the last
 * closing's balances and the department's later lines into Fwx_TT and sums them into FwxJS_T;
 * setLoss then corrects single rows there, and close copies the table into FwxJS, where a later
 * month's rebuild finds its opening balances. Losses have to be entered between rebuild and close,
 * because rebuild empties FwxJS_T and with it whatever was entered before.
 */
#include "reports/OutsourcedSummary.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "db/RowWrite.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"

namespace outsourced {

QString department() { return QStringLiteral("外协加工部"); }

namespace {

// Same names in the same order as the columns lineRows selects; change the two together.
QStringList lineColumns() {
  return QStringLiteral("ID 加工单位 编码 品名规格 加工工序 货品类别 货品属性 单位 上月结存 本月发出 本月入库 单据类型").split(QLatin1Char(' '));
}

// The department's lines after the last closing's day up to today (no bound without a closing),
// in source order. A material return enters what was sent out, negated.
QString linesSql(const db::Connection& c, bool bounded) {
  // A typed null, so that the figure columns are numbers in each branch of the union, also where a
  // source has nothing to give.
  const QString none = QStringLiteral("cast(null as %1)").arg(db::dialect::numberType(c));
  // out picks the column a quantity goes to, 本月发出 or else 本月入库, and negate turns its sign. With 20
  // requisitioned and 5 returned, the lines carry 20 and -5 and the sum sent out is 15.
  struct Source {
    const char *table, *person, *code, *name, *category, *dept, *date, *kind;
    int order;
    bool out, negate;
  };
  const Source sources[] = {
      {"cpjc", "入库人", "货品编码", "品名规格", "货品类别", "部门", "日期", "入库单", 1, false, false},
      {"scwgb", "完工人", "产品编码", "产品名称", "产品类别", "部门", "开单日期", "完工单", 2, false, false},
      {"Ctuiliao", "退料人", "货品编码", "品名规格", "货品类别", "退料部门", "日期", "退料", 3, true, true},
      {"Clinliao", "领料人", "货品编码", "品名规格", "货品类别", "领料部门", "日期", "领料", 4, true, false},
  };
  QStringList parts;
  for (const Source& s : sources) {
    const QString qty = QStringLiteral("%1数量").arg(s.negate ? QStringLiteral("-") : QString());
    // Each arg call fills the lowest places still open: the first %1, the second %2 to %9, the
    // third %10 and %11. The constant 先 columns let these lines sort by source and then by their
    // own ID.
    QString sql = QStringLiteral("select %1 as 序, 0 as 先, '' as 先单位, '' as 先编码, ID as 行, %2 as 加工单位, %3 as 编码, "
                                 "%4 as 品名规格, 加工工序, %5 as 货品类别, 货品属性, 单位, %6 as 上月结存, %7 as 本月发出, "
                                 "%8 as 本月入库, '%9' as 单据类型 from %10 where %11 = ?")
                      .arg(s.order)
                      .arg(QString::fromUtf8(s.person), QString::fromUtf8(s.code), QString::fromUtf8(s.name),
                           QString::fromUtf8(s.category), none, s.out ? qty : none, s.out ? none : qty, QString::fromUtf8(s.kind))
                      .arg(QString::fromUtf8(s.table), QString::fromUtf8(s.dept));
    // The closing's own day is left out because its balance already contains that day's lines.
    if (bounded) sql += QStringLiteral(" and %1 > ? and %1 <= ?").arg(QString::fromUtf8(s.date));
    parts << sql;
  }
  return parts.join(QStringLiteral(" union all "));
}

// Fwx_TT's rows: the last closing's balances that are not 0 (by their ID, processor and code),
// then the department's lines, numbered 1.. in that order; texts "" for none.
periodlines::Statement lineRows(db::Connection& business, db::Connection& work, const QString& last) {
  db::Connection& e = enginelines::reader(business, work);
  periodlines::Statement st;
  QString all = linesSql(e, !last.isEmpty());
  const QString today = Clock::dateText(Clock::today());
  // The balances are put in front of the union, so their date has to be the first bind as well.
  if (!last.isEmpty()) {
    all.prepend(QStringLiteral("select 0 as 序, ID as 先, 加工单位 as 先单位, 编码 as 先编码, 0 as 行, 加工单位, 编码, 品名规格, '' as 加工工序, "
                               "货品类别, 货品属性, 单位, 期末结存 as 上月结存, cast(null as %1) as 本月发出, cast(null as %1) as 本月入库, "
                               "'' as 单据类型 from FwxJS where 结存日期 = ? and 期末结存 <> 0 union all ")
                    .arg(db::dialect::numberType(e)));
    st.binds << last;
  }
  // One round per source in linesSql, in the order of its placeholders. With a closing that makes
  // 1 + 4 × 3 = 13 binds, without one just the 4 departments; a further source needs a further
  // round.
  for (int i = 0; i < 4; ++i) {
    st.binds << department();
    if (!last.isEmpty()) st.binds << last << today;
  }
  QStringList texts;
  for (const QString& t : QStringLiteral("加工单位 编码 品名规格 加工工序 货品类别 货品属性 单位").split(QLatin1Char(' ')))
    texts << QStringLiteral("coalesce(l.%1, '') as %1").arg(t);
  // The list names the business tables the statement reads, so it has to grow with the sources.
  st.sql = enginelines::withBusiness(business, work,
                                     {QStringLiteral("FwxJS"), QStringLiteral("cpjc"), QStringLiteral("scwgb"), QStringLiteral("Ctuiliao"),
                                      QStringLiteral("Clinliao")}) +
           QStringLiteral("select cast(row_number() over (order by l.序, l.先, l.先单位, l.先编码, l.行) as integer) as ID, %1, "
                          "l.上月结存, l.本月发出, l.本月入库, l.单据类型 from (%2) l")
               .arg(texts.join(QStringLiteral(", ")), all);
  return st;
}

// FwxJS_T filled from Fwx_TT: the sums per processor and goods in their order, quantities as
// texts; nothing shows for a zero sum of what went out or came back.
void fillSummary(db::Connection& work) {
  // One list serves as insert columns, grouping and numbering order. The balance is carried over
  // plus sent out minus come back: 10 + 15 - 8 = 17. The inner coalesce matters because a group
  // with only nulls in a column sums to null, which would make its balance null too.
  const QString groups = QStringLiteral("加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性");
  const auto shown = [&](const QString& v) { return enginelines::quantitySql(work, v); };
  work.execute(QStringLiteral("insert into FwxJS_T (ID, %1, 上月结存, 本月发出, 本月入库, 废次品, 损溢, 期末结存, 备注, 结存日期) "
                              "select row_number() over (order by %1), %1, %2, case when s.o = 0 then '' else %3 end, "
                              "case when s.i = 0 then '' else %4 end, '', '', %5, '', ? from "
                              "(select %1, coalesce(sum(上月结存), 0) as c, coalesce(sum(本月发出), 0) as o, "
                              "coalesce(sum(本月入库), 0) as i from Fwx_TT group by %1) s")
                   .arg(groups, shown(QStringLiteral("s.c")), shown(QStringLiteral("s.o")), shown(QStringLiteral("s.i")),
                        shown(QStringLiteral("s.c + s.o - s.i"))),
               {Clock::dateText(Clock::today())});
}

}  // namespace

QString rebuild(db::Connection& business, db::Connection& work, const QDate& reportDate, const monthly::Progress& progress) {
  // The callback may be empty, and calling an empty std::function throws.
  const auto step = [&](double f) {
    if (progress) progress(f);
  };
  try {
    step(0.1);
    QString last;
    {
      // Only closings before the month count, so rebuilding a month that is already closed does
      // not start from its own result.
      QSqlQuery q = business.select(
          QStringLiteral("select 结存日期 from FwxJS where 结存日期 < ? order by 结存日期 desc limit 1"),
          {monthly::monthStart(reportDate)});
      // When there is none, last stays empty: no opening balances are read and the lines have no
      // lower date bound.
      if (q.next()) last = q.value(0).toString().trimmed();
    }
    db::Transaction tx(work);
    work.execute(QStringLiteral("delete from Fwx_TT"));
    work.execute(QStringLiteral("delete from FwxJS_T"));
    QList<enginelines::Column> columns;
    for (const QString& c : lineColumns()) columns << enginelines::Column{c};
    enginelines::copy(business, work, QStringLiteral("Fwx_TT"), columns, lineRows(business, work, last));
    step(0.45);
    fillSummary(work);
    tx.commit();
    step(1.0);
    return last;
  } catch (const db::DbError&) {
    // Nothing half-built may be saved as a closing.
    work.tryExecute(QStringLiteral("delete from Fwx_TT"));
    // A rollback alone would bring the previous rows back. The transaction has ended with the try
    // block, so these deletes stand on their own, and the error then goes on to the caller.
    work.tryExecute(QStringLiteral("delete from FwxJS_T"));
    throw;
  }
}

// Returns false and writes nothing when the text is not a number or no row has the ID.
bool setLoss(db::Connection& work, int id, const QString& loss) {
  const QString entered = loss.trimmed();
  const auto value = fmt::parse(entered);
  if (!value) return false;
  QSqlQuery q = work.select(QStringLiteral("select 上月结存, 本月发出, 本月入库 from FwxJS_T where ID = ?"), {id});
  if (!q.next()) return false;
  // Worked out from the three base figures, not from the old balance, so a new entry replaces the
  // earlier one: with 10, 15 and 8 a loss of 2 gives 15, and changing it to 3 gives 14. A negative
  // entry raises the balance.
  const double balance = fmt::toNumber(q.value(0).toString()) + fmt::toNumber(q.value(1).toString()) -
                         fmt::toNumber(q.value(2).toString()) - *value;
  // Ends the read before the same table is written.
  q.finish();
  work.execute(QStringLiteral("update FwxJS_T set 损溢 = ?, 期末结存 = ? where ID = ?"), {entered, fmt::quantity(balance), id});
  return true;
}

int close(db::Connection& business, db::Connection& work, const QDate& reportDate) {
  // Each column read goes into the closing's column of its name: texts as text, the four figures as numbers.
  const QStringList texts{QStringLiteral("加工单位"), QStringLiteral("编码"),   QStringLiteral("品名规格"),
                          QStringLiteral("货品类别"), QStringLiteral("单位"), QStringLiteral("货品属性")};
  const QStringList figures{QStringLiteral("上月结存"), QStringLiteral("本月发出"), QStringLiteral("本月入库"),
                            QStringLiteral("期末结存")};
  db::RowSet rows;
  {
    QSqlQuery q = work.select(QStringLiteral("select ID, %1, %2, 损溢 from FwxJS_T order by ID")
                                  .arg(texts.join(QStringLiteral(", ")), figures.join(QStringLiteral(", "))));
    // The rows get the report date, not the date in FwxJS_T, which is the day the table was built.
    const QString date = Clock::dateText(reportDate);
    while (q.next()) {
      db::Row row{{QStringLiteral("ID"), q.value(QStringLiteral("ID")).toInt()}};
      for (const QString& t : texts) row << db::Field{t, monthly::text(q.value(t))};
      // FwxJS_T holds these as texts; the closing needs numbers because lineRows compares 期末结存
      // with 0 and its values are summed.
      for (const QString& f : figures) row << db::Field{f, fmt::toNumber(q.value(f).toString())};
      row << db::Field{QStringLiteral("损溢"), monthly::text(q.value(QStringLiteral("损溢")))}
          << db::Field{QStringLiteral("结存日期"), date};
      rows.add(row);
    }
  }
  // Leaves before anything is deleted, so an empty balance table cannot wipe out a stored closing.
  if (rows.isEmpty()) return 0;
  db::Transaction tx(business);
  // Taken before the delete, so that two closings at once cannot mix their deletes and inserts.
  db::dialect::lockTable(business, closingTable());
  // Replaces closings from the month's start up to the report date: closing on the 20th removes
  // one of the 10th but keeps one of the 25th.
  business.execute(QStringLiteral("delete from FwxJS where 结存日期 <= ? and 结存日期 >= ?"),
                   {Clock::dateText(reportDate), monthly::monthStart(reportDate)});
  db::insertRows(business, closingTable(), rows);
  tx.commit();
  return int(rows.size());
}

}  // namespace outsourced
