#include "reports/OutsourcedSummary.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "db/RowWrite.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"

namespace outsourced {

QString department() { return QStringLiteral("外协加工部"); }

namespace {

const QStringList& lineColumns() {
  static const QStringList c{QStringLiteral("ID"),      QStringLiteral("加工单位"), QStringLiteral("编码"),
                             QStringLiteral("品名规格"), QStringLiteral("加工工序"), QStringLiteral("货品类别"),
                             QStringLiteral("货品属性"), QStringLiteral("单位"),     QStringLiteral("上月结存"),
                             QStringLiteral("本月发出"), QStringLiteral("本月入库"), QStringLiteral("单据类型")};
  return c;
}

const QStringList& summaryColumns() {
  static const QStringList c{QStringLiteral("ID"),       QStringLiteral("加工单位"), QStringLiteral("编码"),
                             QStringLiteral("品名规格"), QStringLiteral("货品类别"), QStringLiteral("单位"),
                             QStringLiteral("货品属性"), QStringLiteral("上月结存"), QStringLiteral("本月发出"),
                             QStringLiteral("本月入库"), QStringLiteral("废次品"),   QStringLiteral("损溢"),
                             QStringLiteral("期末结存"), QStringLiteral("备注"),     QStringLiteral("结存日期")};
  return c;
}

// The department's lines after the last closing's day up to today (no bound without a closing),
// in source order. A material return enters what was sent out, negated.
QString linesSql(const db::Connection& c, bool bounded) {
  const QString none = QStringLiteral("cast(null as %1)").arg(db::dialect::numberType(c));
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
    QString sql = QStringLiteral("select %1 as 序, ID as 行, %2 as 加工单位, %3 as 编码, %4 as 品名规格, 加工工序, %5 as 货品类别, "
                                 "货品属性, 单位, %6 as 本月发出, %7 as 本月入库, '%8' as 单据类型 from %9 where %10 = ?")
                      .arg(s.order)
                      .arg(QString::fromUtf8(s.person), QString::fromUtf8(s.code), QString::fromUtf8(s.name),
                           QString::fromUtf8(s.category), s.out ? qty : none, s.out ? none : qty, QString::fromUtf8(s.kind),
                           QString::fromUtf8(s.table))
                      .arg(QString::fromUtf8(s.dept));
    if (bounded) sql += QStringLiteral(" and %1 > ? and %1 <= ?").arg(QString::fromUtf8(s.date));
    parts << sql;
  }
  return parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 2");
}

// Nothing for a zero sum of what went out or came back.
QString movedText(double v) { return v == 0 ? QStringLiteral("") : fmt::quantity(v); }

}  // namespace

QString rebuild(db::Connection& business, db::Connection& work, const QDate& reportDate, const monthly::Progress& progress) {
  const auto step = [&](double f) {
    if (progress) progress(f);
  };
  using monthly::text;
  try {
    step(0.1);
    QString last;
    {
      QSqlQuery q = business.select(
          QStringLiteral("select 结存日期 from FwxJS where 结存日期 < ? order by 结存日期 desc limit 1"),
          {monthly::monthStart(reportDate)});
      if (q.next()) last = q.value(0).toString().trimmed();
    }
    QList<QVariantList> lines;
    const auto id = [&] { return int(lines.size()) + 1; };
    if (!last.isEmpty()) {
      QSqlQuery q = business.select(QStringLiteral("select 加工单位, 编码, 品名规格, 货品类别, 货品属性, 单位, 期末结存 from FwxJS "
                                                   "where 结存日期 = ? and 期末结存 <> 0 order by ID, 加工单位, 编码"),
                                    {last});
      while (q.next())
        lines << QVariantList{id(), text(q.value(0)), text(q.value(1)), text(q.value(2)), QStringLiteral(""),
                              text(q.value(3)), text(q.value(4)), text(q.value(5)), q.value(6).toDouble(),
                              QVariant(), QVariant(), QStringLiteral("")};
    }
    {
      QVariantList binds;
      const QString today = Clock::dateText(Clock::today());
      for (int i = 0; i < 4; ++i) {
        binds << department();
        if (!last.isEmpty()) binds << last << today;
      }
      QSqlQuery q = business.select(linesSql(business, !last.isEmpty()), binds);
      while (q.next())
        lines << QVariantList{id(),
                              text(q.value(2)),
                              text(q.value(3)),
                              text(q.value(4)),
                              text(q.value(5)),
                              text(q.value(6)),
                              text(q.value(7)),
                              text(q.value(8)),
                              QVariant(),
                              q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toDouble()),
                              q.value(10).isNull() ? QVariant() : QVariant(q.value(10).toDouble()),
                              text(q.value(11))};
    }
    step(0.45);
    db::Transaction tx(work);
    work.execute(QStringLiteral("delete from Fwx_TT"));
    work.execute(QStringLiteral("delete from FwxJS_T"));
    db::insertRows(work, QStringLiteral("Fwx_TT"), lineColumns(), lines);
    QList<QVariantList> rows;
    {
      QSqlQuery q = work.select(QStringLiteral(
          "select 加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性, coalesce(sum(上月结存), 0), coalesce(sum(本月发出), 0), "
          "coalesce(sum(本月入库), 0) from Fwx_TT group by 加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性 "
          "order by 加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性"));
      const QString date = Clock::dateText(Clock::today());
      while (q.next()) {
        const double carried = q.value(6).toDouble(), out = q.value(7).toDouble(), in = q.value(8).toDouble();
        rows << QVariantList{int(rows.size()) + 1, text(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3)),
                             text(q.value(4)), text(q.value(5)), fmt::quantity(carried), movedText(out), movedText(in),
                             QStringLiteral(""), QStringLiteral(""), fmt::quantity(carried + out - in), QStringLiteral(""),
                             date};
      }
    }
    db::insertRows(work, QStringLiteral("FwxJS_T"), summaryColumns(), rows);
    tx.commit();
    step(1.0);
    return last;
  } catch (const db::DbError&) {
    // Nothing half-built may be saved as a closing.
    work.tryExecute(QStringLiteral("delete from Fwx_TT"));
    work.tryExecute(QStringLiteral("delete from FwxJS_T"));
    throw;
  }
}

bool setLoss(db::Connection& work, int id, const QString& loss) {
  const QString entered = loss.trimmed();
  const auto value = fmt::parse(entered);
  if (!value) return false;
  QSqlQuery q = work.select(QStringLiteral("select 上月结存, 本月发出, 本月入库 from FwxJS_T where ID = ?"), {id});
  if (!q.next()) return false;
  const double balance = fmt::toNumber(q.value(0).toString()) + fmt::toNumber(q.value(1).toString()) -
                         fmt::toNumber(q.value(2).toString()) - *value;
  q.finish();
  work.execute(QStringLiteral("update FwxJS_T set 损溢 = ?, 期末结存 = ? where ID = ?"), {entered, fmt::quantity(balance), id});
  return true;
}

int close(db::Connection& business, db::Connection& work, const QDate& reportDate) {
  QList<QVariantList> rows;
  {
    QSqlQuery q = work.select(QStringLiteral(
        "select ID, 加工单位, 编码, 品名规格, 货品类别, 单位, 货品属性, 上月结存, 本月发出, 本月入库, 期末结存, 损溢 from FwxJS_T order by ID"));
    const QString date = Clock::dateText(reportDate);
    while (q.next()) {
      QVariantList row{q.value(0).toInt()};
      for (int i = 1; i <= 6; ++i) row << monthly::text(q.value(i));
      for (int i = 7; i <= 10; ++i) row << fmt::toNumber(q.value(i).toString());
      row << monthly::text(q.value(11)) << date;
      rows << row;
    }
  }
  if (rows.isEmpty()) return 0;
  db::Transaction tx(business);
  db::dialect::lockTable(business, closingTable());
  business.execute(QStringLiteral("delete from FwxJS where 结存日期 <= ? and 结存日期 >= ?"),
                   {Clock::dateText(reportDate), monthly::monthStart(reportDate)});
  db::insertRows(business, closingTable(),
                 {QStringLiteral("ID"), QStringLiteral("加工单位"), QStringLiteral("编码"), QStringLiteral("品名规格"),
                  QStringLiteral("货品类别"), QStringLiteral("单位"), QStringLiteral("货品属性"), QStringLiteral("上月结存"),
                  QStringLiteral("本月发出"), QStringLiteral("本月入库"), QStringLiteral("期末结存"), QStringLiteral("损溢"),
                  QStringLiteral("结存日期")},
                 rows);
  tx.commit();
  return int(rows.size());
}

}  // namespace outsourced
