#include "reports/SalesLines.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/NumberFormat.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"
#include "reports/PeriodLines.h"
#include "reports/WorkTable.h"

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

// An amount at two decimals, in cents; a text may carry thousands separators.
qint64 centsOf(const QVariant& v) {
  if (v.isNull()) return 0;
  return fmt::toCents(v.typeId() == QMetaType::QString ? fmt::moneyValue(v.toString()) : fmt::roundMoney(v.toDouble()));
}

QString money(qint64 cents) { return fmt::format(fmt::fromCents(cents), QStringLiteral("#,##0.00")); }

void writeKeySums(db::Connection& work, const QString& table, const QString& keyColumn, const QString& tim1) {
  // Table and column are the fixed ones of the reports; the period is bound.
  work.execute(QStringLiteral("delete from %1").arg(table));
  work.execute(QStringLiteral("insert into %1 (ID, %2, 金额, tim1) "
                              "select row_number() over (order by 键 desc), 键, %3, ? from ReportLinesT group by 键 "
                              "union all select count(distinct 键) + 1, '总  　　计', %4, ? from ReportLinesT having count(*) > 0 "
                              "union all select 0, '总   　计', 0, ? where not exists (select 1 from ReportLinesT)")
                   .arg(table, keyColumn, enginelines::moneySql(QStringLiteral("sum(分)")), enginelines::moneySql(QStringLiteral("sum(分)"))),
               {tim1, tim1, tim1});
}

namespace {

const QString kLinesTable = QStringLiteral("xs_temp");
const QString kDetailTable = QStringLiteral("xs_tempa");

// One gathered line as xs_temp holds it; a return's quantity and amount already negated.
struct Line {
  QString customer, date, warehouse, number, type, name, unit;
  double price = 0, quantity = 0;
  qint64 cents = 0;   // the amount at two decimals
  int source = 0;
  int id = 0;
  QString key;
  QByteArray order;   // the key as both engines sort text: by its UTF-8 bytes
};

// The line's value of a gathered field named by a key ("" for none).
QString fieldOf(const QSqlQuery& q, const QString& field) {
  if (field.isEmpty()) return QStringLiteral("");
  return textOf(q.value(int(periodlines::columns().indexOf(field))));
}

// Every line of the period through the shared gatherer, in one statement (one consistent reading
// of the three sources), numbered as xs_temp numbers them: invoices, returns, cash sales, each
// by key descending, then date, number and the line's own ID.
QList<Line> gather(db::Connection& business, const Key& key, const Period& p, const Filter& f) {
  periodlines::Filter pf{p.from, p.to};
  if (f.customer) pf.partner = *f.customer;
  pf.salesman = f.salesman;
  const periodlines::Statement st = periodlines::salesStatement(pf);
  QSqlQuery q = business.select(QStringLiteral("select * from (%1) lines order by 来源, 日期, 单号, 行ID").arg(st.sql), st.binds);
  const QStringList c = periodlines::columns();
  const auto at = [&](const char* name) { return q.value(int(c.indexOf(QString::fromUtf8(name)))); };
  QList<Line> lines;
  while (q.next()) {
    Line l;
    l.customer = fieldOf(q, key.customer);
    l.warehouse = fieldOf(q, key.warehouse);
    l.date = textOf(at("日期"));
    l.number = textOf(at("单号"));
    l.type = textOf(at("业务类型"));
    l.name = textOf(at("品名规格"));
    l.unit = textOf(at("单位"));
    const int direction = at("方向").toInt() < 0 ? -1 : 1;
    l.price = numberOf(at("单价"));   // a return's price keeps its sign
    l.quantity = direction * numberOf(at("数量"));
    l.cents = direction * centsOf(at("金额"));
    l.source = q.value(int(c.size()) + 1).toInt();
    l.key = key.column == QStringLiteral("客户") ? l.customer : l.warehouse;
    l.order = l.key.toUtf8();
    lines << l;
  }
  // A read that stopped early is an error, never a shorter report.
  if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.source != b.source ? a.source < b.source : a.order > b.order;
  });
  for (int i = 0; i < lines.size(); ++i) lines[i].id = i + 1;
  return lines;
}

void writeLines(db::Connection& work, const QList<Line>& lines) {
  worktable::refill(work, kLinesTable,
                    QStringLiteral("客户 日期 仓库 单号 类型 品名规格 单位 单价 数量 金额 ID").split(QLatin1Char(' ')),
                    [&](worktable::Writer& out) {
                      for (const Line& l : lines)
                        out.add({l.customer, l.date, l.warehouse, l.number, l.type, l.name, l.unit, l.price, l.quantity,
                                 fmt::fromCents(l.cents), l.id});
                    });
}

// The lines in key order, descending; within a key in ID order.
QList<Line> byKey(QList<Line> lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.order > b.order; });
  return lines;
}

// A row of xs_tempa; what is not set stays empty.
struct DetailRow {
  int id = 0;
  QString number = QStringLiteral("");
  QVariant amount = QStringLiteral("");
  const Line* line = nullptr;
  QString key = QStringLiteral("");   // in the key's column
};

class DetailWriter {
public:
  DetailWriter(worktable::Writer& out, const Key& key, const QString& period) : out_(out), key_(key), period_(period) {}
  void add(const DetailRow& r) {
    const QString none = QStringLiteral("");
    const bool customer = key_.column == QStringLiteral("客户");
    const Line* l = r.line;
    out_.add({customer ? r.key : none, l ? l->date : none, customer ? none : r.key, l ? l->number : textOf(r.number),
              l ? l->type : none, l ? l->name : none, l ? l->unit : none,
              l ? fmt::format(l->price, QStringLiteral("##0.00")) : none, l ? QVariant(l->quantity) : QVariant(),
              l ? QVariant(money(l->cents)) : r.amount, r.id, period_});
  }

private:
  worktable::Writer& out_;
  const Key& key_;
  QString period_;
};

const QStringList& detailColumns() {
  static const QStringList c = QStringLiteral("客户 日期 仓库 单号 类型 品名规格 单位 单价 数量 金额 ID tim1").split(QLatin1Char(' '));
  return c;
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
  periodlines::Filter pf{period.from, period.to};
  if (filter.customer) pf.partner = *filter.customer;
  pf.salesman = filter.salesman;
  const QString keyField = key.column == QStringLiteral("客户") ? key.customer : key.warehouse;
  db::Transaction tx(work);
  enginelines::gather(business, work, {false, pf, keyField, keyField});
  work.execute(QStringLiteral("delete from %1").arg(kLinesTable));
  const auto field = [](const QString& f) { return f.isEmpty() ? QStringLiteral("''") : f; };
  // The table names are the fixed ones of the keys above.
  work.execute(QStringLiteral("insert into %1 (客户, 日期, 仓库, 单号, 类型, 品名规格, 单位, 单价, 数量, 金额, ID) "
                              "select %2, 日期, %3, 单号, 业务类型, 品名规格, 单位, 单价, 数量, 分 / 100.0, ID from ReportLinesT")
                   .arg(kLinesTable, field(key.customer), field(key.warehouse)),
               {});
  writeKeySums(work, table, key.column, period.text());
  tx.commit();
}

void buildKeyDetail(db::Connection& work, const Key& key, const QString& value, const Period& period) {
  // The column comes from the fixed keys above; the value is bound.
  QSqlQuery q = work.select(
      QStringLiteral("select 日期, 单号, 类型, 品名规格, 单位, 单价, 数量, 金额, ID, %1 from %2 where %1 = ? order by ID")
          .arg(key.column, kLinesTable),
      {value.isNull() ? QStringLiteral("") : value});
  QList<Line> lines;
  while (q.next()) {
    Line l;
    l.date = textOf(q.value(0));
    l.number = textOf(q.value(1));
    l.type = textOf(q.value(2));
    l.name = textOf(q.value(3));
    l.unit = textOf(q.value(4));
    l.price = numberOf(q.value(5));
    l.quantity = numberOf(q.value(6));
    l.cents = centsOf(q.value(7));
    l.id = q.value(8).toInt();
    l.key = textOf(q.value(9));
    lines << l;
  }
  if (q.lastError().isValid()) throw db::DbError(q.lastError().text());
  worktable::refill(work, kDetailTable, detailColumns(), [&](worktable::Writer& out) {
    DetailWriter w(out, key, period.text());
    if (lines.isEmpty()) {
      w.add({-9, QStringLiteral("无记录")});
      return;
    }
    w.add({-11, key.prefix + lines.first().key});
    qint64 total = 0;
    for (const Line& l : lines) {
      w.add({l.id, {}, QStringLiteral(""), &l, key.linesKeyed ? l.key : QStringLiteral("")});
      total += l.cents;
    }
    w.add({lines.last().id + 1, QStringLiteral("  合  计 "), money(total)});
  });
}

void buildGroupedDetail(db::Connection& business, db::Connection& work, const Key& key, const Period& period,
                        const Filter& filter) {
  const QList<Line> lines = gather(business, key, period, filter);
  db::Transaction tx(work);
  writeLines(work, lines);
  worktable::refill(work, kDetailTable, detailColumns(), [&](worktable::Writer& out) {
    DetailWriter w(out, key, period.text());
    if (lines.isEmpty()) {
      w.add({-9, key.emptyLabel, 0});
      return;
    }
    const QString subtotal = QStringLiteral("  小　　　计");
    int id = 0;
    qint64 sum = 0, grand = 0;
    QString previous = QStringLiteral("");
    const QList<Line> sorted = byKey(lines);
    for (const Line& l : sorted) {
      if (l.key != previous) {
        // The rows closing the previous group carry the key of the group that begins.
        if (id > 0) {
          w.add({++id, subtotal, money(sum), nullptr, l.key});
          w.add({++id, {}, QStringLiteral(""), nullptr, l.key});
          sum = 0;
        }
        w.add({++id, key.prefix + l.key, QStringLiteral(""), nullptr, l.key});
      }
      w.add({++id, {}, QStringLiteral(""), &l, l.key});
      sum += l.cents;
      grand += l.cents;
      previous = l.key;
    }
    w.add({++id, subtotal, money(sum), nullptr, previous});
    w.add({++id, {}, QStringLiteral(""), nullptr, previous});
    w.add({++id, QStringLiteral("  合　　　计"), money(grand)});
  });
  tx.commit();
}

}  // namespace saleslines
