#include "core/UnitFactor.h"

#include <QSqlQuery>
#include <optional>

#include "platform/Connection.h"
#include "platform/Dialect.h"
#include "core/NumberFormat.h"

namespace {

using db::dialect::rtrimEquals;

// The first rule of one lookup level: its quantities, or nothing when the level has no rule.
std::optional<std::pair<QVariant, QVariant>> firstRule(db::Connection& c, const QString& where, const QVariantList& binds) {
  QSqlQuery q = c.select(QStringLiteral("select 默认数量, 换算数量 from DwHS where ") + where + QStringLiteral(" order by ID"),
                         binds);
  if (!q.next()) return std::nullopt;
  return std::make_pair(q.value(0), q.value(1));
}

}  // namespace

namespace unit {

Verdict factor(db::Connection& c, const QString& codeText, const QString& unit, const QString& processText) {
  // A null text would bind as NULL and match no rule.
  const QString code = codeText.isNull() ? QStringLiteral("") : codeText;
  const QString process = processText.isNull() ? QStringLiteral("") : processText;
  Verdict v;
  QSqlQuery goods = c.select(QStringLiteral("select 单位 from kuchun where ") + rtrimEquals(QStringLiteral("货品编码")), {code});
  if (!goods.next()) return v;   // an unknown code is the stock check's to report
  const QString base = goods.value(0).toString().trimmed();
  if (base == unit) return v;

  const QString units = rtrimEquals(QStringLiteral("默认单位")) + QStringLiteral(" and ") + rtrimEquals(QStringLiteral("换算单位"));
  // A rule for every goods or every process may hold NULL there as well as blanks.
  const QString goodsCode = QStringLiteral(" and ") + rtrimEquals(QStringLiteral("coalesce(货品编码, '')"));
  const QString proc = QStringLiteral(" and ") + rtrimEquals(QStringLiteral("coalesce(换算工序, '')"));
  // The line's own process beats every process of the goods, which beats every goods.
  auto rule = firstRule(c, units + goodsCode + proc, {base, unit, code, process});
  if (!rule) rule = firstRule(c, units + goodsCode + proc, {base, unit, code, QStringLiteral("")});
  if (!rule) rule = firstRule(c, units + goodsCode, {base, unit, QStringLiteral("")});
  if (!rule) return {1, false, code + QStringLiteral("单位换算不成立！")};
  const double perUnit = rule->second.toDouble();
  if (perUnit == 0) return v;   // a rule without its quantity converts nothing
  const double rate = fmt::round(rule->first.toDouble() / perUnit, 4);
  v.rate = rate == 0 ? 1 : rate;
  return v;
}

}  // namespace unit
