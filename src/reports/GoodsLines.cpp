#include "reports/GoodsLines.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"
#include "reports/PeriodLines.h"
#include "reports/WorkTable.h"

namespace goodslines {

using saleslines::centsOf;
using saleslines::money;
using saleslines::numberOf;
using saleslines::textOf;

namespace {

// One gathered line as the line tables hold it; a return's quantity and amount already negated.
struct Line {
  QString partner, date, code, number, type, name, unit;
  double price = 0, quantity = 0;
  qint64 cents = 0;   // the amount at two decimals
  int id = 0;
  QString key;
  QByteArray order;   // the key as both engines sort text: by its UTF-8 bytes
};

// The columns of a line table, in the order of Line's fields; "" where the table has none.
QStringList lineFields(const Family& f) {
  return {f.partner, QStringLiteral("日期"), f.byGoods ? QStringLiteral("货品编码") : QString(), QStringLiteral("单号"),
          QStringLiteral("类型"), QStringLiteral("品名规格"), QStringLiteral("单位"), QStringLiteral("单价"),
          QStringLiteral("数量"), f.amount, QStringLiteral("ID")};
}

void keyed(const Family& f, Line& l) {
  l.key = f.byGoods ? l.code : l.partner;
  l.order = l.key.toUtf8();
}

// Every line of the period in one statement, numbered as the line table numbers them: each source
// in turn, by the family's order, then date, number and the line's own ID; the filters hold.
QList<Line> gather(db::Connection& business, const Family& f, const Period& p, const Filter& filter) {
  periodlines::Filter pf{p.from, p.to};
  if (filter.supplier) pf.partner = *filter.supplier;
  const periodlines::Statement st = f.purchases ? periodlines::purchaseStatement(pf) : periodlines::salesStatement(pf);
  QSqlQuery q = business.select(QStringLiteral("select * from (%1) lines order by 来源, 日期, 单号, 行ID").arg(st.sql), st.binds);
  const QStringList c = periodlines::columns();
  const auto at = [&](const char* name) { return q.value(int(c.indexOf(QString::fromUtf8(name)))); };
  struct Read {
    Line line;
    int source;
    QByteArray order;
  };
  QList<Read> read;
  while (q.next()) {
    Line l;
    l.partner = textOf(at("往来单位"));
    l.date = textOf(at("日期"));
    l.code = textOf(at("货品编码"));
    l.number = textOf(at("单号"));
    l.type = textOf(at("业务类型"));
    l.name = textOf(at("品名规格"));
    l.unit = textOf(at("单位"));
    // The filters compare the texts as fetched: contained, letter case counting.
    if (!filter.code.isEmpty() && !l.code.contains(filter.code, Qt::CaseSensitive)) continue;
    if (!filter.name.isEmpty() && !l.name.contains(filter.name, Qt::CaseSensitive)) continue;
    const int direction = at("方向").toInt() < 0 ? -1 : 1;
    l.price = numberOf(at("单价"));
    l.quantity = direction * numberOf(at("数量"));
    l.cents = direction * centsOf(at("金额"));
    keyed(f, l);
    read << Read{l, q.value(int(c.size()) + 1).toInt(), textOf(q.value(int(c.indexOf(f.sourceOrder)))).toUtf8()};
  }
  // A read that stopped early is an error, never a shorter report.
  if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
  std::stable_sort(read.begin(), read.end(), [&](const Read& a, const Read& b) {
    if (a.source != b.source) return a.source < b.source;
    return f.sourceDescending ? a.order > b.order : a.order < b.order;
  });
  QList<Line> lines;
  lines.reserve(read.size());
  for (const Read& r : read) {
    lines << r.line;
    lines.last().id = int(lines.size());
  }
  return lines;
}

void writeLines(db::Connection& work, const Family& f, const QList<Line>& lines) {
  QStringList columns;
  QList<int> used;
  const QStringList fields = lineFields(f);
  for (int i = 0; i < fields.size(); ++i)
    if (!fields.at(i).isEmpty()) {
      columns << fields.at(i);
      used << i;
    }
  worktable::refill(work, f.lines, columns, [&](worktable::Writer& out) {
    for (const Line& l : lines) {
      const QVariantList all{l.partner, l.date, l.code, l.number, l.type, l.name, l.unit, l.price, l.quantity,
                             fmt::fromCents(l.cents), l.id};
      QVariantList row;
      for (int i : used) row << all.at(i);
      out.add(row);
    }
  });
}

// The lines as the work table is read: key descending, then ID.
QList<Line> byKey(QList<Line> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.order > b.order; });
  return lines;
}

// A row of the laid-out detail; what is not set stays empty.
struct DetailRow {
  int id = 0;
  QString number = QStringLiteral("");
  QVariant amount = QStringLiteral("");
  const Line* line = nullptr;
  QString key = QStringLiteral("");   // in the key's column
};

class DetailWriter {
public:
  // `grouped`: the lines carry their key too (a detail of every key).
  DetailWriter(worktable::Writer& out, const Family& f, bool grouped, const QString& period)
      : out_(out), f_(f), grouped_(grouped), period_(period) {}
  void add(const DetailRow& r) {
    const QString none = QStringLiteral("");
    const Line* l = r.line;
    const QString key = l ? (grouped_ ? l->key : none) : r.key;
    // The name stands in the heading of a goods; a supplier's lines carry it.
    const QString name = l && !f_.byGoods ? l->name : none;
    const QString partner = f_.byGoods ? (l ? l->partner : none) : key;
    QVariantList row{partner, l ? l->date : none, l ? l->number : r.number, l ? l->type : none, name, l ? l->unit : none,
                     l ? fmt::format(l->price, QStringLiteral("##0.00")) : none, l ? QVariant(l->quantity) : QVariant(),
                     l ? QVariant(money(l->cents)) : r.amount, r.id, period_};
    if (f_.byGoods) row.insert(2, key);
    out_.add(row);
  }

private:
  worktable::Writer& out_;
  const Family& f_;
  bool grouped_;
  QString period_;
};

QStringList detailColumns(const Family& f) {
  QStringList c{f.partner, QStringLiteral("日期"), QStringLiteral("单号"), QStringLiteral("类型"), QStringLiteral("品名规格"),
                QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("数量"), f.amount, QStringLiteral("ID"),
                QStringLiteral("tim1")};
  if (f.byGoods) c.insert(2, QStringLiteral("货品编码"));
  return c;
}

QString headingOf(const Family& f, const Line& first) {
  return f.byGoods ? first.name : QStringLiteral("供应商:") + first.key;
}

QList<Line> readLines(db::Connection& work, const Family& f, const QString& key) {
  const QStringList fields = lineFields(f);
  QStringList shown;
  for (const QString& c : fields) shown << (c.isEmpty() ? QStringLiteral("''") : c);
  // Table and columns come from the fixed families; the key is bound.
  QSqlQuery q = work.select(QStringLiteral("select %1 from %2 where %3 = ? order by ID")
                                .arg(shown.join(QStringLiteral(", ")), f.lines, f.byGoods ? QStringLiteral("货品编码") : f.partner),
                            {key.isNull() ? QStringLiteral("") : key});
  QList<Line> lines;
  while (q.next()) {
    Line l;
    l.partner = textOf(q.value(0));
    l.date = textOf(q.value(1));
    l.code = textOf(q.value(2));
    l.number = textOf(q.value(3));
    l.type = textOf(q.value(4));
    l.name = textOf(q.value(5));
    l.unit = textOf(q.value(6));
    l.price = numberOf(q.value(7));
    l.quantity = numberOf(q.value(8));
    l.cents = centsOf(q.value(9));
    l.id = q.value(10).toInt();
    keyed(f, l);
    lines << l;
  }
  if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
  return lines;
}

// The period's lines into ReportLinesT by the engine, then into the family's line table.
void gatherLines(db::Connection& business, db::Connection& work, const Family& f, const Period& p, const Filter& filter,
                 std::optional<bool> baseUnits) {
  periodlines::Filter pf{p.from, p.to};
  if (filter.supplier) pf.partner = *filter.supplier;
  enginelines::gather(business, work,
                      {f.purchases, pf, f.sourceOrder, f.byGoods ? QStringLiteral("货品编码") : QStringLiteral("往来单位"), filter.code,
                       filter.name, baseUnits});
  const QStringList from{QStringLiteral("往来单位"), QStringLiteral("日期"), QStringLiteral("货品编码"), QStringLiteral("单号"),
                         QStringLiteral("业务类型"), QStringLiteral("品名规格"), QStringLiteral("单位"), QStringLiteral("单价"),
                         QStringLiteral("数量"), QStringLiteral("分 / 100.0"), QStringLiteral("ID")};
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
    QSqlQuery refused = work.select(QStringLiteral("select 拒因, 品名规格, 单位 from ReportLinesT where 拒因 <> 0 order by 键 desc, ID"));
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
  // One row per code, descending, with the name and unit of its last line and its quantity in the
  // base unit; then the total row, or the single row of an empty period. The table is a fixed one.
  const QString tim1 = period.text();
  work.execute(QStringLiteral("delete from %1").arg(table));
  work.execute(QStringLiteral("insert into %1 (ID, 货品编码, 品名规格, 单位, 数量, 金额, tim1) "
                              "select row_number() over (order by s.键 desc), s.键, l.品名规格, l.折算单位, s.量, %2, ? "
                              "from (select 键, max(ID) as 末, sum(数量 * 折算) as 量, sum(分) as 分 from ReportLinesT group by 键) s "
                              "join ReportLinesT l on l.ID = s.末 "
                              "union all select count(distinct 键) + 1, '', '　总  　　计', '', null, %3, ? from ReportLinesT having count(*) > 0 "
                              "union all select 0, '', '　总   　计', '', null, 0, ? where not exists (select 1 from ReportLinesT)")
                   .arg(table, enginelines::moneySql(QStringLiteral("s.分")), enginelines::moneySql(QStringLiteral("sum(分)"))),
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
  const QList<Line> lines = readLines(work, family, key);
  worktable::refill(work, family.detail, detailColumns(family), [&](worktable::Writer& out) {
    DetailWriter w(out, family, false, period.text());
    if (lines.isEmpty()) {
      w.add({-9, QStringLiteral("无记录")});
      return;
    }
    w.add({-11, headingOf(family, lines.first())});
    qint64 total = 0;
    for (const Line& l : lines) {
      w.add({l.id, {}, QStringLiteral(""), &l});
      total += l.cents;
    }
    w.add({lines.last().id + 1, QStringLiteral("  合  计 "), money(total)});
  });
}

void buildGroupedDetail(db::Connection& business, db::Connection& work, const Family& family, const Period& period,
                        const Filter& filter) {
  const QList<Line> lines = gather(business, family, period, filter);
  db::Transaction tx(work);
  writeLines(work, family, lines);
  worktable::refill(work, family.detail, detailColumns(family), [&](worktable::Writer& out) {
    DetailWriter w(out, family, true, period.text());
    if (lines.isEmpty()) {
      w.add({family.emptyId, QStringLiteral("  合　计　"), 0});
      return;
    }
    // The rows closing a goods carry the code of the goods that begins; a supplier's carry nothing.
    const auto closing = [&](const QString& next) { return family.byGoods ? next : QStringLiteral(""); };
    const QString subtotal = QStringLiteral("  小　　　计");
    int id = 0;
    qint64 sum = 0, grand = 0;
    QString previous = QStringLiteral("");
    const QList<Line> sorted = byKey(lines);
    for (const Line& l : sorted) {
      if (id == 0 || l.key != previous) {
        if (id > 0) {
          w.add({++id, subtotal, money(sum), nullptr, closing(l.key)});
          w.add({++id, {}, QStringLiteral(""), nullptr, closing(l.key)});
          sum = 0;
        }
        w.add({++id, headingOf(family, l), QStringLiteral(""), nullptr, l.key});
      }
      w.add({++id, {}, QStringLiteral(""), &l});
      sum += l.cents;
      grand += l.cents;
      previous = l.key;
    }
    w.add({++id, subtotal, money(sum), nullptr, closing(previous)});
    w.add({++id, {}, QStringLiteral(""), nullptr, closing(previous)});
    w.add({++id, QStringLiteral("  总　　　计"), money(grand), nullptr, closing(previous)});
  });
  tx.commit();
}

}  // namespace goodslines
