#include "reports/ProductionLines.h"

#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "reports/WorkTable.h"

namespace productionlines {

namespace {

QVariantList periodBinds(const Period& p) {
  return {p.from.toString(QStringLiteral("yyyy/MM/dd")), p.to.toString(QStringLiteral("yyyy/MM/dd"))};
}

bool passes(const QString& text, const QString& filter) { return filter.isEmpty() || text.contains(filter); }

// One plain number form for the grid's texts: "8", "12.5", never an exponent.
QString plain(const QVariant& v) { return fmt::plainText(v.toDouble()); }

// The period's lines of `table` summed per product code, name and unit: the code, name and unit as
// texts, then each sum.
QList<QVariantList> productSums(db::Connection& business, const QString& table, const QStringList& sums, const Period& period) {
  QStringList summed;
  for (const QString& s : sums) summed << QStringLiteral("sum(coalesce(%1, 0))").arg(s);
  QSqlQuery q = business.select(QStringLiteral("select 产品编码, 产品名称, 单位, %1 from %2 where 开单日期 >= ? and 开单日期 <= ? "
                                               "group by 产品编码, 产品名称, 单位 "
                                               "order by coalesce(产品编码, ''), coalesce(产品名称, ''), coalesce(单位, '')")
                                    .arg(summed.join(QStringLiteral(", ")), table),
                                periodBinds(period));
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList row{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    for (int i = 0; i < sums.size(); ++i) row << q.value(3 + i);
    out << row;
  }
  return out;
}

}  // namespace

void buildCompletionSummary(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters) {
  const QList<QVariantList> sums = productSums(business, QStringLiteral("scwgb"), {QStringLiteral("数量")}, period);
  worktable::refill(work, QStringLiteral("scwghz"), QStringLiteral("产品编码 产品名称 单位 生产数量 ID").split(QLatin1Char(' ')),
                    [&](worktable::Writer& out) {
                      for (const QVariantList& s : sums) {
                        const QString code = s.at(0).toString(), name = s.at(1).toString();
                        if (!passes(code, filters.code) || !passes(name, filters.name)) continue;
                        out.add({code, name, s.at(2), plain(s.at(3)), out.count() + 1});
                      }
                    });
}

void buildCompletionDetail(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters) {
  const QString tim1 = period.text();
  QSqlQuery q = business.select(QStringLiteral("select coalesce(部门, ''), 产品编码, 产品名称, 开单日期, 入库仓, 生产批次, 单位, 数量, 单号 "
                                               "from scwgb where 开单日期 >= ? and 开单日期 <= ? "
                                               "order by coalesce(部门, ''), 开单日期, 单号, ID"),
                                periodBinds(period));
  // 产品编码 产品名称 日期 入库仓 生产批次 单位 数量 ID tim1 单号; what a row does not set stays NULL.
  QList<QVariantList> rows;
  const auto row = [&rows, &tim1](int id) {
    QVariantList r(10);
    r[7] = id;
    r[8] = tim1;
    rows << r;
    return &rows.last();
  };
  QString department;
  int n = 0;
  while (q.next()) {
    if (q.value(0).toString() != department) {
      if (n != 0) (*row(++n))[0] = QStringLiteral(" ");
      (*row(++n))[1] = QStringLiteral("部门：") + q.value(0).toString();
    }
    QVariantList& line = *row(++n);
    for (int i = 0; i < 7; ++i) line[i] = q.value(1 + i);
    line[9] = q.value(8);
    department = q.value(0).toString();
  }
  if (n == 0) (*row(-9))[1] = QStringLiteral("  空");
  // A filter marks a line by emptying its name; a NULL code or name shields a line from the code
  // filter, a NULL name from the name filter, and names beginning "部门" are never marked.
  const auto mark = [&rows](int column, const QString& filter) {
    if (filter.isEmpty()) return;
    for (QVariantList& r : rows) {
      if (r[0].isNull() && column == 0) continue;
      if (r[1].isNull() || r[column].toString().contains(filter) || r[1].toString().startsWith(QStringLiteral("部门"))) continue;
      r[1] = QString(QLatin1String(""));
    }
  };
  mark(0, filters.code);
  mark(1, filters.name);
  worktable::refill(work, QStringLiteral("scwg_temp"),
                    QStringLiteral("产品编码 产品名称 日期 入库仓 生产批次 单位 数量 ID tim1 单号").split(QLatin1Char(' ')),
                    [&rows](worktable::Writer& out) {
                      for (const QVariantList& r : rows)
                        if (r[1].isNull() || !r[1].toString().isEmpty()) out.add(r);
                    });
}

void buildPlanDetail(db::Connection& business, db::Connection& work, const Period& period, const Filters& filters) {
  const QString tim1 = period.text();
  QSqlQuery q = business.select(QStringLiteral("select 开单日期, 单号, 生产批次, 产品编码, 产品名称, 单位, 参考单价, 生产计划数量, 参考金额 "
                                               "from ScJH where 开单日期 >= ? and 开单日期 <= ? order by 开单日期, 单号, ID"),
                                periodBinds(period));
  // 生产批次 单号 产品编码 产品名称 单位 参考单价 计划数量 参考金额 ID tim1
  QList<QVariantList> rows;
  const auto labelled = [&rows, &tim1](const QString& label, const QVariant& amount = {}) {
    rows << QVariantList{QString(""), label, QString(""), QString(""), QString(""), QVariant(), QVariant(), amount.isNull() ? QVariant(QString("")) : amount,
                         int(rows.size()) + 1, tim1};
  };
  const auto money = [](qint64 cents) { return fmt::moneyShown(fmt::fromCents(cents)); };
  bool any = false;
  qint64 dateSum = 0, total = 0;
  QString date;
  while (q.next()) {
    any = true;
    if (!passes(q.value(3).toString(), filters.code) || !passes(q.value(4).toString(), filters.name)) continue;
    if (rows.isEmpty() || q.value(0).toString() != date) {
      if (!rows.isEmpty()) {
        labelled(QStringLiteral("  小　　　计"), money(dateSum));
        labelled(QStringLiteral(" "));
        dateSum = 0;
      }
      labelled(QStringLiteral("日期：") + q.value(0).toString());
    }
    // An empty amount counts 0 and shows nothing.
    const QVariant amount = q.value(8);
    const qint64 cents = amount.isNull() ? 0 : fmt::toCents(amount.toDouble());
    dateSum += cents;
    total += cents;
    rows << QVariantList{q.value(2), q.value(1), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7),
                         amount.isNull() ? QString("") : money(cents), int(rows.size()) + 1, tim1};
    date = q.value(0).toString();
  }
  if (!rows.isEmpty()) {
    labelled(QStringLiteral("  小　　　计"), money(dateSum));
    labelled(QStringLiteral(" "));
  }
  if (any) labelled(QStringLiteral("  合　　　计"), money(total));
  else rows << QVariantList{QVariant(), QStringLiteral("  空"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), -9, tim1};
  worktable::refill(work, QStringLiteral("scjhmx"),
                    QStringLiteral("生产批次 单号 产品编码 产品名称 单位 参考单价 计划数量 参考金额 ID tim1").split(QLatin1Char(' ')),
                    [&rows](worktable::Writer& out) {
                      for (const QVariantList& r : rows) out.add(r);
                    });
}

void buildPlanSummary(db::Connection& business, db::Connection& work, const Period& period) {
  const QList<QVariantList> sums =
      productSums(business, QStringLiteral("ScJH"), {QStringLiteral("生产计划数量"), QStringLiteral("参考金额")}, period);
  const QString tim1 = period.from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 至 ") +
                       period.to.toString(QStringLiteral("yyyy/MM/dd"));
  worktable::refill(work, QStringLiteral("scjh_hz"),
                    QStringLiteral("产品编码 产品名称 单位 计划总数量 参考总金额 ID tim1").split(QLatin1Char(' ')),
                    [&](worktable::Writer& out) {
                      double total = 0;
                      for (const QVariantList& s : sums) {
                        const QString amount = plain(s.at(4));
                        total += fmt::plainValue(amount);   // the amount as the grid shows it
                        out.add({s.at(0), s.at(1), s.at(2), plain(s.at(3)), amount, out.count() + 1, tim1});
                      }
                      out.add({QStringLiteral("  总  　计"), QString(""), QString(""), QString(""), fmt::money(total),
                               out.count() + 1, tim1});
                    });
}

}  // namespace productionlines
