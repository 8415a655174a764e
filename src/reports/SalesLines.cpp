#include "reports/SalesLines.h"

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/DetailRows.h"
#include "reports/EngineLines.h"
#include "reports/PeriodLines.h"

namespace saleslines {

// A stored text; nothing stored reads as "".
QString textOf(const QVariant& v) {
  const QString s = v.toString();
  return s.isNull() ? QStringLiteral("") : s;
}

// A stored number, or the number a stored text begins with; nothing stored counts 0.
double numberOf(const QVariant& v) {
  if (v.isNull()) return 0;
  return v.typeId() == QMetaType::QString ? fmt::plainValue(v.toString()) : v.toDouble();
}

QString money(qint64 cents) { return fmt::format(fmt::fromCents(cents), QStringLiteral("#,##0.00")); }

void writeKeySums(db::Connection& work, const QString& table, const QString& keyColumn, const QString& tim1) {
  // Table and column are the fixed ones of the reports; the period is bound.
  work.execute(QStringLiteral("delete from %1").arg(table));
  // The total row sums the keys' sums: the lines are read once.
  work.execute(QStringLiteral("insert into %1 (ID, %2, 金额, tim1) "
                              "with s as materialized (select 键, sum(分) as 分 from ReportLinesT group by 键) "
                              "select row_number() over (order by 键 desc), 键, %3, ? from s "
                              "union all select count(*) + 1, '总  　　计', %4, ? from s having count(*) > 0 "
                              "union all select 0, '总   　计', 0, ? where not exists (select 1 from ReportLinesT)")
                   .arg(table, keyColumn, enginelines::moneySql(QStringLiteral("分")), enginelines::moneySql(QStringLiteral("sum(分)"))),
               {tim1, tim1, tim1});
}

namespace {

const QString kLinesTable = QStringLiteral("xs_temp");

// The period's lines into ReportLinesT by the engine, numbered by source and key descending, then
// into xs_temp.
void fillLines(db::Connection& business, db::Connection& work, const Key& key, const Period& period, const Filter& filter) {
  periodlines::Filter pf{period.from, period.to};
  if (filter.customer) pf.partner = *filter.customer;
  pf.salesman = filter.salesman;
  const QString keyField = key.column == QStringLiteral("客户") ? key.customer : key.warehouse;
  QStringList texts = QStringLiteral("业务类型 单号 日期 品名规格 单位").split(QLatin1Char(' '));
  for (const QString& f : {key.customer, key.warehouse})
    if (!f.isEmpty()) texts << f;
  enginelines::gather(business, work, {.filter = pf, .order = keyField, .key = keyField, .texts = texts});
  work.execute(QStringLiteral("delete from %1").arg(kLinesTable));
  const auto field = [](const QString& f) { return f.isEmpty() ? QStringLiteral("''") : f; };
  // The table names are the fixed ones of the keys above.
  work.execute(QStringLiteral("insert into %1 (客户, 日期, 仓库, 单号, 类型, 品名规格, 单位, 单价, 数量, 金额, ID) "
                              "select %2, 日期, %3, 单号, 业务类型, 品名规格, 单位, 单价, 数量, 分 / 100.0, rowid from ReportLinesT")
                   .arg(kLinesTable, field(key.customer), field(key.warehouse)),
               {});
}

// The detail in xs_tempa: the key's column holds it, the other stays empty; a group's heading is
// the key's prefix and the key.
detailrows::Layout layoutOf(const Key& key) {
  const bool customer = key.column == QStringLiteral("客户");
  detailrows::Layout d{kLinesTable, QStringLiteral("xs_tempa"), key.column, QStringLiteral("金额")};
  d.blank = customer ? QStringLiteral("仓库") : QStringLiteral("客户");
  d.prefix = key.prefix;
  d.keyOnLines = key.linesKeyed;
  // Before the first line the previous key is "": lines of no key alone open no group.
  d.firstEmptyKeyHeaded = false;
  d.totalLabel = QStringLiteral("  合　　　计");
  d.emptyLabel = key.emptyLabel;
  return d;
}

}  // namespace

QString Period::text() const {
  return from.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("  到  ") + to.toString(QStringLiteral("yyyy/MM/dd"));
}

const Key& customerSummary() {
  static const Key k{QStringLiteral("客户"), QStringLiteral("往来单位"), QStringLiteral("仓库"), QStringLiteral("客户:"),
                     QStringLiteral("  总　　　计")};
  return k;
}
const Key& salespersonSummary() {
  static const Key k{QStringLiteral("仓库"), QStringLiteral("往来单位"), QStringLiteral("业务员"), QStringLiteral("业务员:"),
                     QStringLiteral("  合　　　计"), true};
  return k;
}
const Key& customerDetail() {
  static const Key k{QStringLiteral("客户"), QStringLiteral("往来单位"), QString(), QStringLiteral("客户:"),
                     QStringLiteral("  总　　　计")};
  return k;
}
const Key& salespersonDetail() {
  static const Key k{QStringLiteral("仓库"), QString(), QStringLiteral("业务员"), QStringLiteral("业务员:"),
                     QStringLiteral("  合　　　计")};
  return k;
}

Filter salesmanFilter(const QString& typed) {
  const QString name = typed.trimmed();
  if (name == QStringLiteral("全部")) return {};
  return Filter{{}, name.isNull() ? QStringLiteral("") : name};
}

void buildSummary(db::Connection& business, db::Connection& work, const Key& key, const QString& table,
                  const Period& period, const Filter& filter) {
  db::Transaction tx(work);
  fillLines(business, work, key, period, filter);
  writeKeySums(work, table, key.column, period.text());
  tx.commit();
}

void buildKeyDetail(db::Connection& work, const Key& key, const QString& value, const Period& period) {
  detailrows::writeKeyDetail(work, layoutOf(key), value, period.text());
}

void buildGroupedDetail(db::Connection& business, db::Connection& work, const Key& key, const Period& period,
                        const Filter& filter) {
  db::Transaction tx(work);
  fillLines(business, work, key, period, filter);
  detailrows::writeGroupedDetail(work, layoutOf(key), period.text());
  tx.commit();
}

}  // namespace saleslines
