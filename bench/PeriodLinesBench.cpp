// The period summaries over generated months of sales and purchases: documents of ten lines each,
// spread over the months, the goods, the customers and the suppliers; a seventh of the goods sold
// and bought in a unit converted to their base unit. The goods sales (Axshz), customer sales
// (Akhhz), goods purchase (Acghz) and supplier purchase (Agyshz) summaries are built, each
// alternated with a floor that stores the same rows at its minimum through the C libraries: the
// period's lines in the report's order (each numbered by its rowid), signed and in cents (for a
// goods summary with each line's factor to the base unit by a join with kuchun and DwHS) computed
// by the engine in one statement (an insert-select where the business file is attached, else one
// read streamed by prepared multi-row inserts), then the report's line table and its summary by one insert-select each. Prints the
// ratio's min, median and max per report (goal: a median at most 1). Summary tables named on the
// command line (Axshz Akhhz Acghz Agyshz) are the only ones built.
//   period_lines_bench [host:port] [goods=10000] [lines=100000] [months=12] [summary…]
// The business database is SQLite in a temporary folder, or a new database on that PostgreSQL
// server (role from PGUSER); the working database is always a local SQLite file.
#include <QRandomGenerator>
#include <cmath>

#include "platform/Clock.h"
#include "platform/RowStream.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"
#include "reports/GoodsLines.h"
#include "reports/PeriodLines.h"
#include "reports/SalesLines.h"
#include "CFloor.h"
#include "ReportBench.h"

namespace {

const int kCustomers = 500, kSuppliers = 200, kLinesPerDocument = 10, kRounds = 7;
const QDate kFirst(2024, 1, 1);

// Writes rows of `columns` into `table`, many per statement.
class Loader {
public:
  Loader(db::Connection& c, const QString& table, const QStringList& columns)
      : c_(c), head_(QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QLatin1Char(',')))),
        tuple_(QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')')),
        batch_(900 / int(columns.size())) {}
  void add(const QVariantList& row) {
    values_ << row;
    if (++rows_ == batch_) flush();
  }
  void flush() {
    if (rows_ == 0) return;
    c_.execute(head_ + QStringList(rows_, tuple_).join(QLatin1Char(',')), values_);
    values_.clear();
    rows_ = 0;
  }

private:
  db::Connection& c_;
  QString head_, tuple_;
  int batch_, rows_ = 0;
  QVariantList values_;
};

QString code(int g) { return QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0')); }

// `lines` sales and `lines` purchase lines over `months`; in ten documents 8 invoices, a return and
// a cash sale, or 9 receipts and a return. Every goods has its kuchun row in 个; a seventh of them
// are traded in 箱 of 12.
void generate(db::Connection& c, int goods, int lines, int months) {
  QRandomGenerator rng(20240101);
  db::Transaction tx(c);
  Loader stock(c, QStringLiteral("kuchun"), QStringLiteral("货品编码 品名规格 单位").split(' '));
  Loader rules(c, QStringLiteral("DwHS"), QStringLiteral("默认单位 换算单位 货品编码 默认数量 换算数量").split(' '));
  for (int g = 0; g < goods; ++g) {
    stock.add({code(g), QStringLiteral("货品%1").arg(g), QStringLiteral("个")});
    if (g % 7 == 0) rules.add({QStringLiteral("个"), QStringLiteral("箱"), code(g), 12, 1});
  }
  stock.flush();
  rules.flush();
  const int documents = (lines + kLinesPerDocument - 1) / kLinesPerDocument;
  const int days = int(kFirst.daysTo(kFirst.addMonths(months)));
  const QStringList sold = QStringLiteral("单号 日期 客户 %1 业务员 货品编码 品名规格 货品类别 单位 数量 单价 金额").split(' ');
  const QStringList bought = QStringLiteral("单号 日期 供应商 %1 业务员 货品编码 品名规格 货品类别 单位 数量 成本价格 金额").split(' ');
  const auto columns = [](QStringList c, const char* warehouse) {
    c[3] = QString::fromUtf8(warehouse);
    return c;
  };
  Loader sales[] = {{c, QStringLiteral("xskd"), columns(sold, "出货仓")},
                    {c, QStringLiteral("XStuihuo"), columns(sold, "退入仓")},
                    {c, QStringLiteral("XKXSb"), columns(sold, "出货仓")}};
  Loader purchases[] = {{c, QStringLiteral("Csouhuo"), columns(bought, "进货仓")},
                        {c, QStringLiteral("Ctuihuo"), columns(bought, "退货仓")}};
  const char* prefixes[] = {"KD", "XT", "XK", "CS", "CT"};
  for (int d = 0, written = 0; d < documents; ++d) {
    const QString date = Clock::dateText(kFirst.addDays(qint64(d) * days / documents));
    const int sale = d % 10 < 8 ? 0 : d % 10 == 8 ? 1 : 2, purchase = d % 10 < 9 ? 3 : 4;
    const QString customer = QStringLiteral("客户%1").arg(rng.bounded(kCustomers), 3, 10, QLatin1Char('0'));
    const QString supplier = QStringLiteral("供应商%1").arg(rng.bounded(kSuppliers), 3, 10, QLatin1Char('0'));
    for (int l = 0; l < kLinesPerDocument && written < lines; ++l, ++written)
      for (int t : {sale, purchase}) {
        const int g = rng.bounded(goods);
        const double qty = 1 + rng.bounded(50), price = 0.5 + rng.bounded(2000) / 100.0;
        const QString number = QStringLiteral("%1-%2-%3").arg(QString::fromUtf8(prefixes[t]), date).arg(d % 10000, 4, 10, QLatin1Char('0'));
        const QVariantList row{number, date, t < 3 ? customer : supplier, QStringLiteral("成品仓"), QStringLiteral("张三"), code(g),
                               QStringLiteral("货品%1").arg(g), QStringLiteral("成品"), g % 7 == 0 && l % 2 ? QStringLiteral("箱") : QStringLiteral("个"),
                               qty, price, std::round(qty * price * 100) / 100};
        (t < 3 ? sales[t] : purchases[t - 3]).add(row);
      }
  }
  for (Loader& l : sales) l.flush();
  for (Loader& l : purchases) l.flush();
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

// One report: its build, the floor's line table and summary, and what keys them.
struct Report {
  const char* name;
  bool purchases;
  QString order, key;   // the gathered fields numbering the lines after their source, and keying the summary
  QString lines;        // the report's line table and its columns, each from the floor's numbered lines
  QStringList lineColumns, lineFrom;
  QString summary;
  std::function<void(db::Connection&, db::Connection&, const saleslines::Period&)> build;
};

const QStringList kShared = QStringLiteral("日期 单号 类型 品名规格 单位 单价 数量").split(' ');
const QStringList kSharedFrom = QStringLiteral("日期 单号 业务类型 品名规格 单位 单价 数量").split(' ');

QList<Report> reports() {
  const auto goods = [](const char* name, bool purchases, const QString& lines, const QString& partner, const QString& amount,
                        const QString& summary, const QString& order) {
    return Report{name, purchases, order, QStringLiteral("货品编码"), lines,
                  QStringList{partner, QStringLiteral("货品编码"), amount, QStringLiteral("ID")} + kShared,
                  QStringList{QStringLiteral("往来单位"), QStringLiteral("货品编码"), QStringLiteral("分 / 100.0"), QStringLiteral("rowid")} + kSharedFrom,
                  summary, [purchases, summary](db::Connection& b, db::Connection& w, const saleslines::Period& p) {
                    goodslines::buildGoodsSummary(b, w, purchases ? goodslines::goodsPurchases() : goodslines::goodsSales(), summary,
                                                  p, {}, [](const QString&) {});
                  }};
  };
  return {
      goods("goods sales summary Axshz", false, QStringLiteral("xssp_temp"), QStringLiteral("客户名称"), QStringLiteral("销售金额"),
            QStringLiteral("Axshz"), QStringLiteral("往来单位")),
      {"customer sales summary Akhhz", false, QStringLiteral("往来单位"), QStringLiteral("往来单位"), QStringLiteral("xs_temp"),
       QStringList{QStringLiteral("客户"), QStringLiteral("仓库"), QStringLiteral("金额"), QStringLiteral("ID")} + kShared,
       QStringList{QStringLiteral("往来单位"), QStringLiteral("仓库"), QStringLiteral("分 / 100.0"), QStringLiteral("rowid")} + kSharedFrom,
       QStringLiteral("Akhhz"),
       [](db::Connection& b, db::Connection& w, const saleslines::Period& p) {
         saleslines::buildSummary(b, w, saleslines::customerSummary(), QStringLiteral("Akhhz"), p, {});
       }},
      goods("goods purchase summary Acghz", true, QStringLiteral("CSsp_temp"), QStringLiteral("供应商"), QStringLiteral("采购金额"),
            QStringLiteral("Acghz"), QStringLiteral("货品编码")),
      {"supplier purchase summary Agyshz", true, QStringLiteral("往来单位"), QStringLiteral("往来单位"), QStringLiteral("CS_temp"),
       QStringList{QStringLiteral("供应商"), QStringLiteral("金额"), QStringLiteral("ID")} + kShared,
       QStringList{QStringLiteral("往来单位"), QStringLiteral("分 / 100.0"), QStringLiteral("rowid")} + kSharedFrom,
       QStringLiteral("Agyshz"),
       [](db::Connection& b, db::Connection& w, const saleslines::Period& p) { goodslines::buildSupplierSummary(b, w, p, {}); }},
  };
}

bool isGoods(const Report& r) { return r.summary == QLatin1String("Axshz") || r.summary == QLatin1String("Acghz"); }

// The columns of ReportLinesT the floor fills: the texts the report's line table takes, the key
// and the numbers, and for a goods summary the factor and base unit.
QStringList staged(const Report& r) {
  QStringList c;
  for (const QString& t : QStringLiteral("业务类型 单号 日期 往来单位 仓库 货品编码 品名规格 单位").split(' '))
    if (r.lineFrom.contains(t)) c << t;
  c << QStringLiteral("键") << QStringLiteral("单价") << QStringLiteral("数量") << QStringLiteral("分");
  if (isGoods(r)) c << QStringLiteral("折算") << QStringLiteral("折算单位");
  return c;
}

// The floor's select of the period's lines as ReportLinesT holds them, and its values.
std::pair<QString, QStringList> floorLines(db::Connection& business, db::Connection& work, const Report& r, const saleslines::Period& p) {
  const bool goods = isGoods(r);
  const periodlines::Filter filter{p.from, p.to};
  const periodlines::Statement st = r.purchases ? periodlines::purchaseStatement(filter) : periodlines::salesStatement(filter);
  const bool sqlite = business.isSqlite();
  const QString cents = sqlite ? QStringLiteral("cast(round(l.金额 * 100) as integer)")
                               : QStringLiteral("cast(round(cast(l.金额 as numeric) * 100) as double precision)");
  // A goods summary's factor: 1 in the base unit or without a goods row, else by the goods' rule.
  const QString factor = goods ? QStringLiteral(", case when k.单位 is null or l.单位 = k.单位 then 1 when u.换算数量 <> 0 then "
                                                "u.默认数量 * 1.0 / u.换算数量 else 0 end as 折算, coalesce(k.单位, l.单位) as 折算单位")
                               : QString();
  // The texts in the order of the staged columns (a server's rows are copied by position).
  QStringList texts;
  for (const QString& c : staged(r))
    if (c == QStringLiteral("键")) break;
    else texts << QStringLiteral("l.") + c;
  const QString joins = goods ? QStringLiteral(" left join kuchun k on k.货品编码 = l.货品编码 left join DwHS u on u.货品编码 = l.货品编码 "
                                               "and u.默认单位 = k.单位 and u.换算单位 = l.单位")
                              : QString();
  const QString select =
      enginelines::withBusiness(business, work,
                                {QStringLiteral("kuchun"), QStringLiteral("DwHS"), QStringLiteral("xskd"), QStringLiteral("XStuihuo"),
                                 QStringLiteral("XKXSb"), QStringLiteral("Csouhuo"), QStringLiteral("Ctuihuo")}) +
      QStringLiteral("select %7, l.%2 as 键, l.单价, l.数量 * l.方向 as 数量, %3 * l.方向 as 分%4 from (%5) l%6 "
                     "order by l.来源, l.%1 desc, l.日期, l.单号, l.行ID")
          .arg(r.order, r.key, cents, factor, st.sql, joins, texts.join(QStringLiteral(", ")));
  QStringList binds;
  for (const QVariant& v : st.binds) binds << v.toString();
  return {select, binds};
}

// The floor of a build: the period's lines into ReportLinesT by one statement of the engine, then
// the report's line table and summary each by one insert-select.
void floorOf(db::Connection& business, db::Connection& work, const Report& r, const saleslines::Period& p) {
  const bool goods = isGoods(r);
  const auto [select, binds] = floorLines(business, work, r, p);

  const QString tim1 = p.text();
  cfloor::workExec(work, QStringLiteral("begin immediate"));
  cfloor::workExec(work, QStringLiteral("delete from ReportLinesT"));
  cfloor::copy(business, work, QStringLiteral("ReportLinesT"), staged(r), select, binds);
  cfloor::workExec(work, QStringLiteral("delete from %1").arg(r.lines));
  cfloor::workExec(work, QStringLiteral("insert into %1 (%2) select %3 from ReportLinesT")
                             .arg(r.lines, r.lineColumns.join(QLatin1Char(',')), r.lineFrom.join(QLatin1Char(','))));
  cfloor::workExec(work, QStringLiteral("delete from %1").arg(r.summary));
  const QString money = enginelines::moneySql(QStringLiteral("sum(分)"));
  if (goods)
    cfloor::workExec(work,
                     QStringLiteral("insert into %1 (ID, 货品编码, 品名规格, 单位, 数量, 金额, tim1) "
                                    "select row_number() over (order by s.键 desc), s.键, l.品名规格, l.折算单位, s.量, %2, ?1 "
                                    "from (select 键, max(rowid) as 末, sum(数量 * 折算) as 量, sum(分) as 分 from ReportLinesT group by 键) s "
                                    "join ReportLinesT l on l.rowid = s.末 "
                                    "union all select count(distinct 键) + 1, '', '　总  　　计', '', null, %3, ?1 from ReportLinesT having count(*) > 0 "
                                    "union all select 0, '', '　总   　计', '', null, 0, ?1 where not exists (select 1 from ReportLinesT)")
                         .arg(r.summary, enginelines::moneySql(QStringLiteral("s.分")), money),
                     {tim1});
  else
    cfloor::workExec(work,
                     QStringLiteral("insert into %1 (ID, %2, 金额, tim1) "
                                    "select row_number() over (order by 键 desc), 键, %3, ?1 from ReportLinesT group by 键 "
                                    "union all select count(distinct 键) + 1, '总  　　计', %3, ?1 from ReportLinesT having count(*) > 0 "
                                    "union all select 0, '总   　计', 0, ?1 where not exists (select 1 from ReportLinesT)")
                         .arg(r.summary, r.lineColumns.first(), money),
                     {tim1});
  cfloor::workExec(work, QStringLiteral("commit"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int ignored = 0;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_period_bench"), ignored)) return 1;
  const QList<int> sizes = reportbench::sizes(argc, argv, {10000, 100000, 12});
  const int goods = sizes.at(0), lines = sizes.at(1), months = sizes.at(2);
  db::Connection &business = dbs.business, &work = dbs.work;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  generate(business, goods, lines, months);
  std::printf("%s: %d goods, %d sales and %d purchase lines over %d months generated in %lld ms\n", engine, goods, lines, lines,
              months, t.elapsed());
  const saleslines::Period period{kFirst, kFirst.addMonths(months).addDays(-1)};
  QStringList chosen;
  for (int i = 1; i < argc; ++i)
    for (const Report& r : reports())
      if (r.summary == QString::fromLocal8Bit(argv[i])) chosen << r.summary;
  int status = 0;
  for (const Report& r : reports()) {
    if (!chosen.isEmpty() && !chosen.contains(r.summary)) continue;
    const auto program = [&] { r.build(business, work, period); };
    const auto floor = [&] { floorOf(business, work, r, period); };
    // Both leave the same tables.
    const auto tables = [&] {
      return reportbench::tableText(work, QStringLiteral("select * from %1 order by ID").arg(r.lines)) +
             reportbench::tableText(work, QStringLiteral("select * from %1 order by ID").arg(r.summary));
    };
    program();
    const QStringList built = tables();
    floor();
    if (tables() != built) {
      std::fprintf(stderr, "%s: the floor's tables differ from the build's\n", r.name);
      return 3;
    }
    const reportbench::Ratio ratio = reportbench::ratio(kRounds, program, floor);
    std::printf("%s %s of %lld rows: %.1f ms, floor %.1f ms; ratio min %.2f median %.2f max %.2f (goal: median <= 1)\n", engine,
                r.name, qint64(built.size()), ratio.ours, ratio.floor, ratio.min, ratio.median, ratio.max);
    if (ratio.median > 1) status = 2;
  }
  // From a server, the program's stream against the floor's copy, both carrying the floor's lines
  // of the goods sales summary into ReportLinesT in a transaction of their own.
  if (business.isPostgres() && (chosen.isEmpty() || chosen.contains(QStringLiteral("Axshz")))) {
    const Report r = reports().first();
    const auto [select, binds] = floorLines(business, work, r, period);
    QVariantList values;
    for (const QString& b : binds) values << b;
    QList<db::StreamColumn> columns;
    for (const QString& c : staged(r)) columns << db::StreamColumn{c};
    const auto carried = [&](const std::function<void()>& copy) {
      return [&, copy] {
        cfloor::workExec(work, QStringLiteral("begin immediate"));
        cfloor::workExec(work, QStringLiteral("delete from ReportLinesT"));
        copy();
        cfloor::workExec(work, QStringLiteral("commit"));
      };
    };
    const reportbench::Ratio ratio = reportbench::ratio(
        kRounds, carried([&] { db::streamRows(business, select, values, work, QStringLiteral("ReportLinesT"), columns); }),
        carried([&] { cfloor::copy(business, work, QStringLiteral("ReportLinesT"), staged(r), select, binds); }));
    std::printf("%s the lines streamed by db::streamRows: %.1f ms, floor's copy %.1f ms; ratio min %.2f median %.2f max %.2f "
                "(goal: median <= 1)\n",
                engine, ratio.ours, ratio.floor, ratio.min, ratio.median, ratio.max);
    if (ratio.median > 1) status = 2;
  }
  dbs.close();
  return status;
}
