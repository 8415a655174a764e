// The monthly summaries over a generated year of 100,000 goods movements spread over the eleven
// line sources. Month by month, each class's summary is rebuilt and closed; its rebuild is timed
// against one equivalent aggregate query (the month's movement totals read bare). The outsourcing
// summary's rebuild and closing are reported beside it. Prints the ratios (goal: at most 2).
//   monthly_bench [host:port] [movements]
// The business database is SQLite in a temporary folder, or a new database on that PostgreSQL
// server (role from PGUSER); the working database is always a local SQLite file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/MonthlySummary.h"
#include "reports/OutsourcedSummary.h"
#include "ReportBench.h"

namespace {

const int kGoods = 1000, kRuns = 3;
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int movements = 100000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_monthly_bench"), movements)) return 1;
  db::Connection &business = dbs.business, &work = dbs.work;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  generate(business, movements);
  std::printf("%s: %d movements over 11 sources, %d goods generated in %lld ms\n", engine, movements, kGoods, t.elapsed());

  const monthly::ClassSettings* classes[] = {&monthly::auxiliary(), &monthly::raw(), &monthly::finished()};
  bool ok = true;
  double worst = 0;
  for (int month = 1; month <= 12; ++month) {
    const QDate day = QDate(2024, month, 1).addMonths(1).addDays(-1);
    Clock::setFixed(QDateTime(day, QTime(18, 0)));
    for (const monthly::ClassSettings* cls : classes) {
      QString last;
      const double ours = reportbench::timed(kRuns, [&] { last = monthly::rebuild(business, work, *cls, day); });
      const monthly::Statement st = monthly::movementStatement(*cls, last, Clock::dateText(day));
      const double floor = reportbench::timed(kRuns, [&] { reportbench::bareAggregate(business, st.sql, st.binds); });
      QElapsedTimer c;
      c.start();
      const int rows = monthly::close(business, work, *cls, day);
      const double ratio = ours / floor;
      worst = std::max(worst, ratio);
      ok = ok && ratio <= 2;
      std::printf("%s %s %s: rebuilt in %.1f ms; one aggregate query %.1f ms; ratio %.2f; %d rows closed in %lld ms\n",
                  engine, qPrintable(Clock::dateText(day)), qPrintable(cls->workTable), ours, floor, ratio, rows, c.elapsed());
    }
    QElapsedTimer o;
    o.start();
    outsourced::rebuild(business, work, day);
    const qint64 built = o.elapsed();
    const int rows = outsourced::close(business, work, day);
    std::printf("%s %s FwxJS_T: rebuilt in %lld ms; %d rows closed in %lld ms\n", engine, qPrintable(Clock::dateText(day)),
                built, rows, o.elapsed() - built);
  }
  std::printf("%s worst ratio %.2f (goal <= 2)\n", engine, worst);
  dbs.close();
  return ok ? 0 : 2;
}
