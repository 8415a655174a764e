#include "reports/GoodsLines.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/DetailRows.h"
#include "reports/EngineLines.h"
#include "reports/PeriodLines.h"

namespace goodslines {

using saleslines::numberOf;
using saleslines::textOf;

namespace {

// The columns of a line table, in the order of the fields gatherLines copies; "" where the table has none.
QStringList lineFields(const Family& f) {
  return {f.partner, QStringLiteral("日期"), f.byGoods ? QStringLiteral("货品编码") : QString(), QStringLiteral("单号"),
          QStringLiteral("类型"), QStringLiteral("品名规格"), QStringLiteral("单位"), QStringLiteral("单价"),
          QStringLiteral("数量"), f.amount, QStringLiteral("ID")};
}

// The detail's layout: a goods' lines under its name and keyed by its code, a supplier's under
// "供应商:" and its name.
detailrows::Layout layoutOf(const Family& f) {
  detailrows::Layout d{f.lines, f.detail, f.byGoods ? QStringLiteral("货品编码") : f.partner, f.amount};
  if (f.byGoods) d.partner = f.partner;
  d.namesOnLines = !f.byGoods;
  if (!f.byGoods) d.prefix = QStringLiteral("供应商:");
  d.closingKeyed = d.totalKeyed = f.byGoods;
  d.totalLabel = QStringLiteral("  总　　　计");
  d.emptyId = f.emptyId;
  d.emptyLabel = QStringLiteral("  合　计　");
  return d;
}

// The period's lines into ReportLinesT by the engine, then into the family's line table.
void gatherLines(db::Connection& business, db::Connection& work, const Family& f, const Period& p, const Filter& filter,
                 std::optional<bool> baseUnits) {
  periodlines::Filter pf{p.from, p.to};
  if (filter.supplier) pf.partner = *filter.supplier;
  QStringList texts = QStringLiteral("业务类型 单号 日期 往来单位 品名规格 单位").split(QLatin1Char(' '));
  if (f.byGoods) texts << QStringLiteral("货品编码");
  enginelines::gather(business, work,
                      {.purchases = f.purchases, .filter = pf, .order = f.sourceOrder,
                       .key = f.byGoods ? QStringLiteral("货品编码") : QStringLiteral("往来单位"), .codeContains = filter.code,
                       .nameContains = filter.name, .baseUnits = baseUnits, .descending = f.sourceDescending, .texts = texts});
  const QStringList from{QStringLiteral("往来单位"), QStringLiteral("日期"), QStringLiteral("货品编码"), QStringLiteral("单号"),
                         QStringLiteral("业务类型"), QStringLiteral("品名规格"), QStringLiteral("单位"), QStringLiteral("单价"),
                         QStringLiteral("数量"), QStringLiteral("分 / 100.0"), QStringLiteral("rowid")};
  const QStringList fields = lineFields(f);
  QStringList to, picked;
  for (int i = 0; i < fields.size(); ++i)
    if (!fields.at(i).isEmpty()) {
      to << fields.at(i);
      picked << from.at(i);
    }
  // Table and columns come from the fixed families.
  work.execute(QStringLiteral("delete from %1").arg(f.lines));
  work.execute(QStringLiteral("insert into %1 (%2) select %3 from ReportLinesT").arg(f.lines, to.join(QLatin1Char(',')), picked.join(QLatin1Char(','))),
               {});
}

}  // namespace

const Family& goodsSales() {
  static const Family f{false, true, QStringLiteral("xssp_temp"), QStringLiteral("xssp_tempa"), QStringLiteral("客户名称"),
                        QStringLiteral("销售金额"), QStringLiteral("往来单位"), true, -9};
  return f;
}
const Family& goodsPurchases() {
  static const Family f{true, true, QStringLiteral("CSsp_temp"), QStringLiteral("cssp_tempa"), QStringLiteral("供应商"),
                        QStringLiteral("采购金额"), QStringLiteral("货品编码"), true, -9};
  return f;
}
const Family& suppliers() {
  static const Family f{true, false, QStringLiteral("CS_temp"), QStringLiteral("CS_tempa"), QStringLiteral("供应商"),
                        QStringLiteral("金额"), QStringLiteral("往来单位"), true, 0};
  return f;
}

// Text as the databases compare it ignoring trailing blanks.
QString withoutTrailingBlanks(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
  return s.left(n);
}

// The goods' base units and the unit conversions, each read whole by one statement on first use,
// so a build sends two look-ups whatever its line count: per code (trailing blanks ignored) the
// trimmed base unit; per base unit, line unit and code ("" for all goods) the rules' quantities.
struct BaseUnits::Cache {
  bool loaded = false;
  QHash<QString, QString> base;
  QHash<QString, QList<QPair<double, double>>> rules;
};

namespace {
QString ruleKey(const QString& base, const QString& unit, const QString& code) {
  return withoutTrailingBlanks(base) + QChar(0) + withoutTrailingBlanks(unit) + QChar(0) + withoutTrailingBlanks(code);
}
}  // namespace

BaseUnits::BaseUnits(db::Connection& business, bool trimUnit) : business_(business), trim_(trimUnit), cache_(new Cache) {}
BaseUnits::~BaseUnits() = default;

Factor BaseUnits::of(const QString& code, const QString& lineUnit, const QString& name) {
  if (!cache_->loaded) {
    QSqlQuery goods = business_.select(QStringLiteral("select 货品编码, 单位 from kuchun"));
    while (goods.next()) {
      const QString key = withoutTrailingBlanks(textOf(goods.value(0)));
      if (!cache_->base.contains(key)) cache_->base.insert(key, textOf(goods.value(1)).trimmed());
    }
    if (goods.lastError().isValid()) throw db::DbError(goods.lastError().text());
    QSqlQuery rules = business_.select(QStringLiteral("select 默认单位, 换算单位, 货品编码, 默认数量, 换算数量 from DwHS"));
    while (rules.next())
      cache_->rules[ruleKey(textOf(rules.value(0)), textOf(rules.value(1)), textOf(rules.value(2)))]
          << qMakePair(numberOf(rules.value(3)), numberOf(rules.value(4)));
    if (rules.lastError().isValid()) throw db::DbError(rules.lastError().text());
    cache_->loaded = true;
  }
  const QString unit = trim_ ? lineUnit.trimmed() : lineUnit;
  const auto base = cache_->base.constFind(withoutTrailingBlanks(code));
  // Without a goods row the line counts in its own unit.
  if (base == cache_->base.constEnd()) return {1, unit, QStringLiteral("库存没找到［'") + name + QStringLiteral("'］")};
  const QString b = base.value();
  if (unit == b) return {1, unit, {}};
  // The goods' own rule first, then the rule for all goods; each must be the only one.
  for (const QString& forCode : {code, QString()}) {
    const QList<QPair<double, double>> found = cache_->rules.value(ruleKey(b, unit, forCode));
    if (found.size() != 1) continue;
    // A rule converting into nothing is no rule: no quantity from it, and it is told.
    if (found.first().second == 0) break;
    return {found.first().first / found.first().second, b, {}};
  }
  return {0, b, QStringLiteral("单位［'") + unit + QStringLiteral("'］有错误")};
}

void buildGoodsSummary(db::Connection& business, db::Connection& work, const Family& family, const QString& table,
                       const Period& period, const Filter& filter, const Tell& tell) {
  db::Transaction tx(work);
  gatherLines(business, work, family, period, filter, family.purchases);
  if (tell) {
    // One message per refused line, in the order of the pass: code descending, then ID.
    QSqlQuery refused = work.select(
        QStringLiteral("select 折算 is null, 品名规格, 单位 from ReportLinesT where 折算 is null or 折算 = 0 order by 键 desc, rowid"));
    QStringList messages;
    while (refused.next()) {
      const QString unit = textOf(refused.value(2));
      messages << (refused.value(0).toInt() == 1 ? QStringLiteral("库存没找到［'") + textOf(refused.value(1)) + QStringLiteral("'］")
                                                 : QStringLiteral("单位［'") + (family.purchases ? unit.trimmed() : unit) +
                                                       QStringLiteral("'］有错误"));
    }
    if (refused.lastError().isValid()) throw db::DbError(refused.lastError().text());
    for (const QString& m : messages) tell(m);
  }
  // One row per code, descending, with the name and unit of its last line (SQLite takes bare
  // columns from the row of the one max()) and its quantity in the base unit; then the total row
  // from those sums, or the single row of an empty period. The table is a fixed one.
  const QString tim1 = period.text();
  work.execute(QStringLiteral("delete from %1").arg(table));
  work.execute(QStringLiteral("insert into %1 (ID, 货品编码, 品名规格, 单位, 数量, 金额, tim1) "
                              "with s as materialized (select 键, max(rowid), 品名规格, 折算单位, sum(数量 * coalesce(折算, 1)) as 量, "
                              "sum(分) as 分 from ReportLinesT group by 键) "
                              "select row_number() over (order by 键 desc), 键, 品名规格, 折算单位, 量, %2, ? from s "
                              "union all select count(*) + 1, '', '　总  　　计', '', null, %3, ? from s having count(*) > 0 "
                              "union all select 0, '', '　总   　计', '', null, 0, ? where not exists (select 1 from ReportLinesT)")
                   .arg(table, enginelines::moneySql(QStringLiteral("分")), enginelines::moneySql(QStringLiteral("sum(分)"))),
               {tim1, tim1, tim1});
  tx.commit();
}

void buildSupplierSummary(db::Connection& business, db::Connection& work, const Period& period, const Filter& filter) {
  db::Transaction tx(work);
  gatherLines(business, work, suppliers(), period, filter, std::nullopt);
  saleslines::writeKeySums(work, QStringLiteral("Agyshz"), QStringLiteral("供应商"), period.text());
  tx.commit();
}

void buildKeyDetail(db::Connection& work, const Family& family, const QString& key, const Period& period) {
  detailrows::writeKeyDetail(work, layoutOf(family), key, period.text());
}

void buildGroupedDetail(db::Connection& business, db::Connection& work, const Family& family, const Period& period,
                        const Filter& filter) {
  db::Transaction tx(work);
  gatherLines(business, work, family, period, filter, std::nullopt);
  detailrows::writeGroupedDetail(work, layoutOf(family), period.text());
  tx.commit();
}

}  // namespace goodslines
