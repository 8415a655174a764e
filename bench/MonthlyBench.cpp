// The monthly summaries over a generated year of goods movements spread over the eleven line
// sources. Month by month, each class's summary is rebuilt, alternated with its floor, and closed;
// the floor does the same work at its minimum through the C libraries: the class's last closing
// before the month, then the goods rows with their previous balance and the month's movement
// totals into the work tables, each by one statement the engine computes (an insert-select where
// the business file is attached, else one read streamed by prepared multi-row inserts), and the
// one update that joins them. Prints the ratio's min, median
// and max per class and over the year (goal: a median at most 1). The outsourcing summary's rebuild
// and closing are timed beside it.
//   monthly_bench [host:port] [movements=100000] [goods=1000] [months=12]
// The business database is SQLite in a temporary folder, or a new database on that PostgreSQL
// server (role from PGUSER); the working database is always a local SQLite file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/EngineLines.h"
#include "reports/MonthlySummary.h"
#include "reports/OutsourcedSummary.h"
#include "CFloor.h"
#include "ReportBench.h"

namespace {

int kGoods = 1000;
const int kRounds = 5;
const char* kClasses[] = {"辅助材料", "原材料", "生产产品"};

// One source: its table and the columns a generated line fills.
struct Source {
  const char* table;
  const char* columns;   // code, name, class, date, quantity, then department and person when set
  bool material;         // has 加工工序
  const char* dept;
  const char* person;
};
const Source kSources[] = {
    {"Csouhuo", "货品编码 品名规格 货品属性 日期 数量", false, nullptr, nullptr},
    {"Ctuihuo", "货品编码 品名规格 货品属性 日期 数量", false, nullptr, nullptr},
    {"xskd", "货品编码 品名规格 货品属性 日期 数量", false, nullptr, nullptr},
    {"XKXSb", "货品编码 品名规格 货品属性 日期 数量", false, nullptr, nullptr},
    {"XStuihuo", "货品编码 品名规格 货品属性 日期 数量", false, nullptr, nullptr},
    {"cpjc", "货品编码 品名规格 货品属性 日期 数量 部门 入库人 加工工序", true, "部门", "入库人"},
    {"Ctuiliao", "货品编码 品名规格 货品属性 日期 数量 退料部门 退料人 加工工序", true, "退料部门", "退料人"},
    {"Clinliao", "货品编码 品名规格 货品属性 日期 数量 领料部门 领料人 加工工序", true, "领料部门", "领料人"},
    {"scwgb", "产品编码 产品名称 货品属性 开单日期 数量 部门 完工人 加工工序", true, "部门", "完工人"},
    {"Kcpd", "货品编码 品名规格 货品属性 日期 盈亏数量", false, nullptr, nullptr},
    {"GgMX_M", "货品编码 工具名 属性 时间 数量", false, nullptr, nullptr},
};

void insertAll(db::Connection& c, const QString& table, const QStringList& cols, QList<QVariantList>& rows) {
  const int batch = 900 / int(cols.size());
  for (int at = 0; at < rows.size(); at += batch) {
    QStringList marks, tuples;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    QVariantList binds;
    for (int r = at; r < std::min<int>(int(rows.size()), at + batch); ++r) {
      tuples << QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
      binds << rows[r];
    }
    c.execute(QStringLiteral("insert into %1 (%2) values %3").arg(table, cols.join(','), tuples.join(',')), binds);
  }
  rows.clear();
}

void generate(db::Connection& c, int movements) {
  QRandomGenerator rng(20240101);
  db::Transaction tx(c);
  QList<QVariantList> goods;
  for (int g = 0; g < kGoods; ++g)
    goods << QVariantList{QStringLiteral("G%1").arg(g, 4, 10, QLatin1Char('0')), QStringLiteral("货品%1").arg(g),
                          QStringLiteral("类一"), QStringLiteral("个"), QString::fromUtf8(kClasses[g % 3]), double(rng.bounded(1000))};
  insertAll(c, QStringLiteral("kuchun"), QStringLiteral("货品编码 品名规格 货品类别 单位 货品属性 库存数量").split(' '), goods);
  const QDate first(2024, 1, 1);
  const char* tools[] = {"借出", "领用", "还入", "报废"};
  QList<QVariantList> pending[11];
  for (int m = 0; m < movements; ++m) {
    const int s = m % 11;
    const Source& src = kSources[s];
    const int g = rng.bounded(kGoods);
    const QString code = QStringLiteral("G%1").arg(g, 4, 10, QLatin1Char('0'));
    const QString date = Clock::dateText(first.addDays(qint64(m) * 366 / movements));
    const double qty = 1 + rng.bounded(50);
    QVariantList row{code, QStringLiteral("货品%1").arg(g)};
    if (s == 10) {
      row << QString::fromUtf8(tools[rng.bounded(4)]) << date + QStringLiteral(" 10:00:00") << qty;
    } else {
      const bool cash = s == 3 || s == 4;
      row << (cash ? QStringLiteral("库存商品") : QString::fromUtf8(kClasses[g % 3])) << date << (s == 9 ? qty - 25 : qty);
      if (src.material) {
        const bool outside = rng.bounded(5) == 0;
        row << (outside ? outsourced::department() : QStringLiteral("一车间"))
            << QStringLiteral("加工%1").arg(rng.bounded(20)) << (rng.bounded(3) == 0 ? QStringLiteral("打磨") : QStringLiteral(""));
      }
    }
    pending[s] << row;
    if (pending[s].size() >= 900) insertAll(c, QString::fromUtf8(src.table), QString::fromUtf8(src.columns).split(' '), pending[s]);
  }
  for (int s = 0; s < 11; ++s) insertAll(c, QString::fromUtf8(kSources[s].table), QString::fromUtf8(kSources[s].columns).split(' '), pending[s]);
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

// The floor of a class's rebuild, as it stores its rows: first the class's last closing before
// the month, which the statements take.
void classFloor(db::Connection& business, db::Connection& work, const monthly::ClassSettings& cls, const QDate& day) {
  const QString today = Clock::dateText(day);
  const QString last = cfloor::firstText(
      business, QStringLiteral("select 结存日期 from %1 where 结存日期 < ? order by ID desc limit 1").arg(cls.closingTable),
      {monthly::monthStart(day)});
  const auto quantity = [&](const QString& v) { return cfloor::quantityText(business, work, v); };
  // Where the business file is attached, the working database's tables of the same names come first.
  QStringList tables{QStringLiteral("kuchun"), cls.closingTable};
  for (const Source& s : kSources) tables << QString::fromUtf8(s.table);
  const QString named = enginelines::withBusiness(business, work, tables);
  cfloor::workExec(work, QStringLiteral("begin immediate"));
  cfloor::workExec(work, QStringLiteral("delete from %1").arg(cls.workTable));
  cfloor::copy(business, work, cls.workTable,
               {QStringLiteral("ID"), QStringLiteral("编码"), QStringLiteral("品名规格"), QStringLiteral("货品类别"), QStringLiteral("单位"),
                QStringLiteral("货品属性"), QStringLiteral("上月结存"), cls.inColumn, cls.outColumn, QStringLiteral("本月损溢"),
                QStringLiteral("期末结存")},
               named + QStringLiteral("select row_number() over (order by k.货品编码) as ID, k.货品编码 as 编码, k.品名规格 as 品名规格, "
                              "k.货品类别 as 货品类别, k.单位 as 单位, k.货品属性 as 货品属性, coalesce(%1, '') as 上月结存, '' as %2, "
                              "'' as %3, '' as 本月损溢, k.库存数量 as 期末结存 from kuchun k where k.货品属性 = ?")
                   .arg(quantity(QStringLiteral("(select c.期末结存 from %1 c where c.编码 = k.货品编码 and c.结存日期 = ? "
                                                "order by c.ID limit 1)")
                                     .arg(cls.closingTable)),
                        cls.inColumn, cls.outColumn),
               {last, cls.attribute});
  cfloor::workExec(work, QStringLiteral("delete from zm_t"));
  const monthly::Statement m = monthly::movementStatement(cls, last, today);
  QStringList binds;
  for (const QVariant& v : m.binds) binds << v.toString();
  cfloor::copy(business, work, QStringLiteral("zm_t"), {QStringLiteral("ID"), QStringLiteral("货品编码"), QStringLiteral("数量"), QStringLiteral("IO")},
               named + QStringLiteral("select row_number() over (order by t.编码, t.IO) as ID, t.编码 as 货品编码, %1 as 数量, t.IO as IO from (%2) t")
                   .arg(quantity(QStringLiteral("t.数量")), m.sql),
               binds);
  const QString total = QStringLiteral("coalesce((select z.数量 from zm_t z where z.货品编码 = %1.编码 and z.IO = %2), '')");
  cfloor::workExec(work, QStringLiteral("update %1 set %2 = %3, %4 = %5, 本月损溢 = %6")
                             .arg(cls.workTable, cls.inColumn, total.arg(cls.workTable).arg(1), cls.outColumn,
                                  total.arg(cls.workTable).arg(2), total.arg(cls.workTable).arg(3)));
  cfloor::workExec(work, QStringLiteral("commit"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int movements = 100000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_monthly_bench"), movements)) return 1;
  movements = dbs.numbers.value(0, movements);
  kGoods = dbs.numbers.value(1, kGoods);
  const int months = std::clamp(dbs.numbers.value(2, 12), 1, 12);
  db::Connection &business = dbs.business, &work = dbs.work;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  generate(business, movements);
  std::printf("%s: %d movements over 11 sources, %d goods generated in %lld ms\n", engine, movements, kGoods, t.elapsed());

  const monthly::ClassSettings* classes[] = {&monthly::auxiliary(), &monthly::raw(), &monthly::finished()};
  QList<double> all;
  QHash<QString, QList<double>> perClass;
  for (int month = 1; month <= months; ++month) {
    const QDate day = QDate(2024, month, 1).addMonths(1).addDays(-1);
    Clock::setFixed(QDateTime(day, QTime(18, 0)));
    for (const monthly::ClassSettings* cls : classes) {
      monthly::rebuild(business, work, *cls, day);
      QElapsedTimer o;
      const QList<double> ratios = reportbench::alternatedRatios(
          kRounds, [&] { monthly::rebuild(business, work, *cls, day); }, [&] { classFloor(business, work, *cls, day); });
      all << ratios;
      perClass[cls->workTable] << ratios;
      o.start();
      const int rows = monthly::close(business, work, *cls, day);
      std::printf("%s %s %s: ", engine, qPrintable(Clock::dateText(day)), qPrintable(cls->workTable));
      reportbench::printRatios("rebuild against its floor", ratios);
      std::printf("    %d rows closed in %lld ms\n", rows, o.elapsed());
    }
    QElapsedTimer o;
    o.start();
    outsourced::rebuild(business, work, day);
    const qint64 built = o.elapsed();
    const int rows = outsourced::close(business, work, day);
    std::printf("%s %s FwxJS_T: rebuilt in %lld ms; %d rows closed in %lld ms\n", engine, qPrintable(Clock::dateText(day)),
                built, rows, o.elapsed() - built);
  }
  for (const monthly::ClassSettings* cls : classes)
    reportbench::printRatios(qPrintable(QStringLiteral("%1 %2 over the months").arg(QString::fromLatin1(engine), cls->workTable)),
                             perClass[cls->workTable]);
  const double median = reportbench::printRatios(qPrintable(QStringLiteral("%1 every class and month").arg(QString::fromLatin1(engine))), all);
  dbs.close();
  return median <= 1 ? 0 : 2;
}
