#include "reports/MovementQuery.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "reports/WorkTable.h"

namespace movement {

const QString kTotalCaption = QStringLiteral("总　计：");

namespace {

const QString kGoods = QStringLiteral("货品编码,品名规格,加工工序,单位");

QString dateText(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

}  // namespace

bool build(db::Connection& business, db::Connection& work, const Source& s, const Filter& f) {
  // Column and table names are this program's own; every value is bound.
  QString sql = QStringLiteral("select %1,%2,%3,数量,金额,备注,日期,单号 from %4 where 日期 >= ? and 日期 <= ?")
                    .arg(s.first, s.second, kGoods, s.table);
  QVariantList binds{dateText(f.from), dateText(f.to)};
  if (const QString v = f.first.trimmed(); !v.isEmpty()) {
    sql += QStringLiteral(" and rtrim(%1) = ?").arg(s.first);
    binds << v;
  }
  if (const QString v = f.second.trimmed(); !v.isEmpty()) {
    sql += QStringLiteral(" and rtrim(%1) = ?").arg(s.second);
    binds << v;
  }
  if (const QString v = f.process.trimmed(); v == QStringLiteral("空白")) {
    sql += QStringLiteral(" and coalesce(rtrim(加工工序), '') = ''");
  } else if (!v.isEmpty()) {
    sql += QStringLiteral(" and rtrim(加工工序) = ?");
    binds << v;
  }
  sql += QStringLiteral(" order by %1,%2,货品编码,加工工序,日期,单号,ID").arg(s.first, s.second);

  QSqlQuery q = business.select(sql, binds);
  if (!q.next()) return false;

  const QStringList columns = QStringList{QStringLiteral("ID"), s.first, s.second} + kGoods.split(QLatin1Char(',')) +
                              QStringList{QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("备注"), QStringLiteral("Bm"),
                                          QStringLiteral("日期"), QStringLiteral("单号")};
  worktable::refill(work, s.work, columns, [&](worktable::Writer& out) {
    int id = 0;
    double quantity = 0, amount = 0;
    QVariantList row;
    do {
      const QString code = q.value(2).toString(), name = q.value(3).toString();
      if (!f.code.isEmpty() && !code.contains(f.code, Qt::CaseSensitive)) continue;
      if (!f.name.isEmpty() && !name.contains(f.name, Qt::CaseSensitive)) continue;
      row.clear();
      row << ++id;
      for (int c = 0; c < 6; ++c) row << q.value(c).toString();   // "" where the line holds NULL
      row << q.value(6) << q.value(7) << q.value(8).toString() << QVariant(QMetaType::fromType<int>())
          << q.value(9).toString().trimmed() << q.value(10).toString().trimmed();
      quantity += q.value(6).toDouble();
      amount += q.value(7).toDouble();
      out.add(row);
    } while (q.next());
    out.add({++id, kTotalCaption, QString(), QString(), QString(), QString(), QString(), fmt::roundQuantity(quantity),
             fmt::roundMoney(amount), QString(), 1, QString(), QString()});
  });
  return true;
}

QString summarySql(const Source& s) {
  const QString groups = QStringLiteral("%1,%2,%3").arg(s.first, s.second, kGoods);
  return QStringLiteral("select bm,%1,sum(数量) as 数量,sum(金额) as 金额 from %2 group by bm,%1 order by coalesce(bm,0),%1")
      .arg(groups, s.work);
}

}  // namespace movement
