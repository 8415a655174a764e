/*
 * Builds the stock summary of one goods class in its work table and stores it as a closing. A
 * rebuild finds the last closing before the month, writes a row per goods with its previous
 * balance and present stock, sums the movements into zm_t and spreads these sums over the
 * incoming, outgoing and loss columns. Closing then copies the finished rows to the business
 * database under the report date, so it depends on a rebuild having gone before. Names of work and
 * closing tables are compared with fixed ones before they enter statement text.
 */
#include "reports/MonthlySummary.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "db/RowWrite.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"

namespace monthly {

// Each of the three settings is a single static object, so the reports can hold a reference to it
// for as long as the program runs.
const ClassSettings& auxiliary() {
  static const ClassSettings s{QStringLiteral("辅助材料"), QStringLiteral("FuliaoJS_T"), QStringLiteral("FuliaoJS"),
                               QStringLiteral("本月收入"), QStringLiteral("本月付出"), true, false};
  return s;
}
const ClassSettings& raw() {
  static const ClassSettings s{QStringLiteral("原材料"), QStringLiteral("FyclJS_T"), QStringLiteral("FyclJS"),
                               QStringLiteral("本月购入"), QStringLiteral("本月领出"), false, false};
  return s;
}
const ClassSettings& finished() {
  static const ClassSettings s{QStringLiteral("生产产品"), QStringLiteral("FccpJS_T"), QStringLiteral("FccpJS"),
                               QStringLiteral("本月收入"), QStringLiteral("本月付出"), false, true};
  return s;
}

// Qt binds a null QString as SQL NULL, so a null value is turned into an empty, non-null text
// before it is stored.
QString text(const QVariant& v) {
  const QString s = v.toString();
  return s.isNull() ? QStringLiteral("") : s;
}

// Keeps year and month of the date text: 2024-05-17 gives 2024-05-01. Comparing such texts works
// as comparing dates because they are zero-padded with the year first.
QString monthStart(const QDate& reportDate) { return Clock::dateText(reportDate).left(7) + QStringLiteral("-01"); }

namespace {

// The only tables and columns whose names go into statement text: the settings above.
void checkSettings(const ClassSettings& c) {
  // The four names must belong to one and the same class; a mix taken from two of them is refused
  // too.
  for (const ClassSettings* known : {&auxiliary(), &raw(), &finished()})
    if (known->workTable == c.workTable && known->closingTable == c.closingTable && known->inColumn == c.inColumn &&
        known->outColumn == c.outColumn)
      return;
  throw db::DbError(QStringLiteral("未知的月报表：") + c.workTable);
}

// A line source of the movement pass. `sign` -1 enters a return negated under its forward code.
struct Source {
  const char* table;
  const char* code;
  const char* quantity;
  // io is the code the sums are grouped by: rebuild puts 1 in the incoming column, 2 in the
  // outgoing one and 3 in the loss.
  int io, sign;
  bool finishedOnly;
  bool noProcessForFinished;   // the finished-product summary takes only lines without a process
  bool classByGoods;           // the line stores no class of its own: the goods' kuchun class counts
};

// A return shares the code of the movement it undoes: 20 received through Csouhuo and 5 sent back
// through Ctuihuo add up to 15 under code 1.
const Source kSources[] = {
    {"Csouhuo", "货品编码", "数量", 1, 1, false, false, false},
    {"Ctuihuo", "货品编码", "数量", 1, -1, false, false, false},
    {"xskd", "货品编码", "数量", 2, 1, true, false, false},
    {"XKXSb", "货品编码", "数量", 2, 1, true, false, true},
    {"XStuihuo", "货品编码", "数量", 2, -1, true, false, true},
    {"cpjc", "货品编码", "数量", 1, 1, false, true, false},
    {"Ctuiliao", "货品编码", "数量", 2, -1, false, true, false},
    {"Clinliao", "货品编码", "数量", 2, 1, false, true, false},
    {"Kcpd", "货品编码", "盈亏数量", 3, 1, false, false, false},
};

// The month's movements summed per goods and code, in one statement over every source. A line
// dated on the last closing's day is out, one dated today is in; with no closing, the finished
// products take their class's lines of any date and the other two every line of every source.
Statement movements(const ClassSettings& cls, const QString& last, const QString& today) {
  checkSettings(cls);
  Statement st;
  QStringList parts;
  for (const Source& s : kSources) {
    if (s.finishedOnly && !cls.finished) continue;
    QString sql = QStringLiteral("select %1 as 编码, %2 as IO, %3%4 as 数量 from %5 where 1=1")
                      .arg(QString::fromUtf8(s.code))
                      .arg(s.io)
                      .arg(s.sign < 0 ? QStringLiteral("-") : QString(), QString::fromUtf8(s.quantity),
                           QString::fromUtf8(s.table));
    if (!last.isEmpty() || cls.finished) {
      sql += s.classByGoods ? QStringLiteral(" and 货品编码 in (select 货品编码 from kuchun where 货品属性 = ?)")
                            : QStringLiteral(" and 货品属性 = ?");
      // Values are added in the order their placeholders enter the text. The parts are joined in
      // that same order, so a new condition has to add both at the same point.
      st.binds << cls.attribute;
    }
    // With a closing on 2024-04-30 and today 2024-05-17, lines dated from 2024-05-01 to 2024-05-17
    // count.
    if (!last.isEmpty()) {
      sql += QStringLiteral(" and 日期 > ? and 日期 <= ?");
      st.binds << last << today;
    }
    if (s.noProcessForFinished && cls.finished) sql += QStringLiteral(" and coalesce(加工工序, '') = ''");
    parts << sql;
  }
  if (cls.finished) {
    // Completion lines are bounded by today even without a closing.
    parts << QStringLiteral("select 产品编码 as 编码, 1 as IO, 数量 as 数量 from scwgb where 货品属性 = ? and 开单日期 > ? and 开单日期 <= ?");
    st.binds << cls.attribute << last << today;
  }
  if (cls.tools) {
    // Lent and taken tools go out, returned ones come in, scrapped ones are a loss.
    QString sql = QStringLiteral(
        "select 货品编码 as 编码, case 属性 when '还入' then 1 when '报废' then 3 else 2 end as IO, 数量 as 数量 "
        "from GgMX_M where 属性 in ('借出', '领用', '还入', '报废')");
    // 时间 is compared with a time of day, so both bounds are put at the end of their day. With a
    // closing on 2024-04-30, a line of that afternoon stays out, and one of this afternoon counts.
    if (!last.isEmpty()) {
      sql += QStringLiteral(" and 时间 > ? and 时间 <= ?");
      st.binds << last + QStringLiteral(" 23:59:59") << today + QStringLiteral(" 23:59:59");
    }
    parts << sql;
  }
  // The parts need "union all": a plain union would merge lines that look alike, and two receipts
  // of 10 of the same goods would count as 10 instead of 20.
  st.sql = QStringLiteral("select m.编码 as 编码, m.IO as IO, sum(m.数量) as 数量 from (") + parts.join(QStringLiteral(" union all ")) +
           QStringLiteral(") m group by m.编码, m.IO");
  return st;
}

// The class's goods by code with their previous balance (the goods' first row in the last
// closing, "" without one) and stock now; the movement columns empty.
periodlines::Statement goodsRows(db::Connection& business, db::Connection& work, const ClassSettings& cls,
                                 const QString& last) {
  db::Connection& engine = enginelines::reader(business, work);
  const QString previous =
      last.isEmpty() ? QStringLiteral("''")
                     : QStringLiteral("coalesce(%1, '')")
                           .arg(enginelines::quantitySql(
                               engine, QStringLiteral("(select c.期末结存 from %1 c where c.编码 = k.货品编码 and c.结存日期 = ? "
                                                      "order by c.ID limit 1)")
                                           .arg(cls.closingTable)));
  // 期末结存 takes the present 库存数量 of the goods and is not worked out from the balance and the
  // movements. Numbering by code makes ID the order in which the window shows the rows and a
  // closing stores them.
  periodlines::Statement st;
  st.sql = enginelines::withBusiness(business, work, {QStringLiteral("kuchun"), cls.closingTable}) +
           QStringLiteral("select row_number() over (order by k.货品编码) as ID, coalesce(k.货品编码, '') as 编码, "
                          "coalesce(k.品名规格, '') as 品名规格, coalesce(k.货品类别, '') as 货品类别, coalesce(k.单位, '') as 单位, "
                          "coalesce(k.货品属性, '') as 货品属性, %1 as 上月结存, '' as %2, '' as %3, '' as 本月损溢, "
                          "coalesce(k.库存数量, 0) as 期末结存 from kuchun k where k.货品属性 = ?")
               .arg(previous, cls.inColumn, cls.outColumn);
  // The closing date's placeholder stands in the select list, ahead of the where clause, so its
  // value is bound first. Without a closing the previous balance is a constant and has no
  // placeholder.
  if (!last.isEmpty()) st.binds << last;
  st.binds << cls.attribute;
  return st;
}

// The movement totals as zm_t keeps them: numbered by code and movement, the quantity as text.
periodlines::Statement totalRows(db::Connection& business, db::Connection& work, const ClassSettings& cls,
                                 const QString& last) {
  // The movements run up to the day of the rebuild, not to the report date, which matches the
  // present stock that goodsRows reads.
  const Statement m = movements(cls, last, Clock::dateText(Clock::today()));
  // The tables are named whichever class is built, although its statement may read fewer of them.
  QStringList tables{QStringLiteral("kuchun"), QStringLiteral("scwgb"), QStringLiteral("GgMX_M")};
  for (const Source& s : kSources) tables << QString::fromUtf8(s.table);
  return {enginelines::withBusiness(business, work, tables) + QStringLiteral("select row_number() over (order by t.编码, t.IO) as ID, coalesce(t.编码, '') as 货品编码, %1 as 数量, "
                         "t.IO as IO from (%2) t")
              .arg(enginelines::quantitySql(enginelines::reader(business, work), QStringLiteral("coalesce(t.数量, 0)")), m.sql),
          m.binds};
}

}  // namespace

// Fills the work table in two passes, first the goods, then their movement totals by way of zm_t.
// Returns the date text of the closing the balances start from, empty when there is none before
// the month. On a database error the work table is emptied and the error goes on to the caller.
QString rebuild(db::Connection& business, db::Connection& work, const ClassSettings& cls, const QDate& reportDate,
                const Progress& progress) {
  checkSettings(cls);
  // The progress callback is optional; an empty one is skipped.
  const auto step = [&](double f) {
    if (progress) progress(f);
  };
  try {
    step(0.05);
    QString last;
    {
      // Only closings before the first of the report month qualify, so a closing made earlier in
      // the same month is not its own starting point: for 2024-05-17 one of 2024-04-30 can be
      // taken, one of 2024-05-10 cannot. Among those that qualify, the highest ID wins.
      QSqlQuery q = business.select(
          QStringLiteral("select 结存日期 from %1 where 结存日期 < ? order by ID desc limit 1").arg(cls.closingTable),
          {monthStart(reportDate)});
      if (q.next()) last = q.value(0).toString().trimmed();
    }
    step(0.1);
    // The goods rows, the totals and the final update are committed together, so the rows do not
    // become visible with their movement columns still empty.
    db::Transaction tx(work);
    work.execute(QStringLiteral("delete from %1").arg(cls.workTable));
    enginelines::copy(business, work, cls.workTable,
                      {{QStringLiteral("ID")}, {QStringLiteral("编码")}, {QStringLiteral("品名规格")}, {QStringLiteral("货品类别")},
                       {QStringLiteral("单位")}, {QStringLiteral("货品属性")}, {QStringLiteral("上月结存")}, {cls.inColumn},
                       {cls.outColumn}, {QStringLiteral("本月损溢")}, {QStringLiteral("期末结存")}},
                      goodsRows(business, work, cls, last));
    step(0.5);
    // The three classes share zm_t, so the totals of an earlier rebuild must go before the lookup
    // below reads it.
    work.execute(QStringLiteral("delete from zm_t"));
    enginelines::copy(business, work, QStringLiteral("zm_t"),
                      {{QStringLiteral("ID")}, {QStringLiteral("货品编码")}, {QStringLiteral("数量")}, {QStringLiteral("IO")}},
                      totalRows(business, work, cls, last));
    step(0.8);
    // The placeholders left in this text are the work table and the movement code. Goods without a
    // movement of that code get an empty text, not 0, and a total whose goods have no row in the
    // work table shows up nowhere.
    const QString total = QStringLiteral("coalesce((select z.数量 from zm_t z where z.货品编码 = %1.编码 and z.IO = %2), '')");
    work.execute(QStringLiteral("update %1 set %2 = %3, %4 = %5, 本月损溢 = %6")
                     .arg(cls.workTable, cls.inColumn, total.arg(cls.workTable).arg(1), cls.outColumn,
                          total.arg(cls.workTable).arg(2), total.arg(cls.workTable).arg(3)));
    tx.commit();
    step(1.0);
    return last;
  } catch (const db::DbError&) {
    // Nothing half-built may be saved as a closing.
    work.tryExecute(QStringLiteral("delete from %1").arg(cls.workTable));
    throw;
  }
}

namespace {
// FwxJS is tested by itself because it belongs to none of the three ClassSettings.
void checkClosingTable(const QString& table) {
  for (const ClassSettings* c : {&auxiliary(), &raw(), &finished()})
    if (c->closingTable == table) return;
  if (table != QLatin1String("FwxJS")) throw db::DbError(QStringLiteral("未知的结存表：") + table);
}
}  // namespace

// The sums are the ones rebuild uses; the added order makes the result come out in a fixed
// sequence.
Statement movementStatement(const ClassSettings& cls, const QString& last, const QString& today) {
  Statement st = movements(cls, last, today);
  st.sql += QStringLiteral(" order by 编码, IO");
  return st;
}

// Looks from the first of the month to the report date, both included: for 2024-05-17 a closing of
// 2024-05-10 counts, one of 2024-05-20 does not.
bool hasClosing(db::Connection& business, const QString& closingTable, const QDate& reportDate) {
  checkClosingTable(closingTable);
  return business
      .scalar(QStringLiteral("select count(*) from %1 where 结存日期 <= ? and 结存日期 >= ?").arg(closingTable),
              {Clock::dateText(reportDate), monthStart(reportDate)})
      .toInt() > 0;
}

// Stores the work table as the month's closing and returns the number of rows stored. The rows are
// read completely before the business transaction opens, which keeps the time the closing table is
// locked short.
int close(db::Connection& business, db::Connection& work, const ClassSettings& cls, const QDate& reportDate) {
  checkSettings(cls);
  const QStringList columns{QStringLiteral("编码"),   QStringLiteral("品名规格"), QStringLiteral("单位"),
                            QStringLiteral("货品类别"), QStringLiteral("货品属性"), QStringLiteral("上月结存"),
                            cls.inColumn,            cls.outColumn,            QStringLiteral("本月损溢"),
                            QStringLiteral("期末结存")};
  QList<QVariantList> rows;
  {
    QSqlQuery q = work.select(QStringLiteral("select %1 from %2 order by ID").arg(columns.join(QLatin1Char(',')), cls.workTable));
    const QString date = Clock::dateText(reportDate);
    while (q.next()) {
      QVariantList row;
      // The columns before the last go in as text, with null as an empty one. 期末结存, the last, is
      // stored as a number, so it has to stay at the end of the list.
      for (int i = 0; i < columns.size() - 1; ++i) row << text(q.value(i));
      row << q.value(columns.size() - 1).toDouble() << date;
      rows << row;
    }
  }
  // Returning before the delete keeps an empty work table from wiping out a closing already
  // stored.
  if (rows.isEmpty()) return 0;
  db::Transaction tx(business);
  // The lock comes before the delete and the insert so that two closings made at once do not mix
  // their rows.
  db::dialect::lockTable(business, cls.closingTable);
  // The range is the same as in hasClosing, so what is replaced here is exactly what that check
  // reports. The two must change together.
  business.execute(QStringLiteral("delete from %1 where 结存日期 <= ? and 结存日期 >= ?").arg(cls.closingTable),
                   {Clock::dateText(reportDate), monthStart(reportDate)});
  db::insertRows(business, cls.closingTable, QStringList(columns) << QStringLiteral("结存日期"), rows);
  tx.commit();
  return int(rows.size());
}

// Finds the latest closing by date, the given day included, and returns a null string when there
// is none.
QString closingOnOrBefore(db::Connection& business, const QString& closingTable, const QDate& date) {
  checkClosingTable(closingTable);
  QSqlQuery q = business.select(
      QStringLiteral("select 结存日期 from %1 where 结存日期 <= ? order by 结存日期 desc limit 1").arg(closingTable),
      {Clock::dateText(date)});
  return q.next() ? q.value(0).toString() : QString();
}

}  // namespace monthly
