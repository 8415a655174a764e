// The requisition report over a generated year: 100,000 requisitions of ten lines each. The build
// with both views read as the window reads them (the lines and total row, and the summary) against
// one aggregate query, the summary statement run on Clinliao itself. Prints the ratio (goal: at
// most 2).
//   movement_bench [host:port] [documents]
#include <QRandomGenerator>
#include <QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "reports/MovementQuery.h"
#include "widgets/form/QueryModel.h"
#include "ReportBench.h"

namespace {

const int kDepartments = 20, kPeople = 10, kGoods = 2000, kLines = 10, kRuns = 3;
const char* kProcesses[] = {"", "打磨", "抛光", "电镀"};

qint64 generate(db::Connection& c, int documents) {
  QRandomGenerator rng(20240101);
  const QStringList cols = QStringLiteral("领料部门 领料人 货品编码 品名规格 加工工序 单位 数量 金额 日期 单号 备注").split(' ');
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  const QString tuple = QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
  db::Transaction tx(c);
  QVariantList pending;
  int rows = 0;
  auto flush = [&] {
    if (rows == 0) return;
    QStringList tuples;
    for (int i = 0; i < rows; ++i) tuples << tuple;
    c.execute(QStringLiteral("insert into Clinliao (%1) values %2").arg(cols.join(','), tuples.join(',')), pending);
    pending.clear();
    rows = 0;
  };
  qint64 lines = 0;
  const QDate first(2024, 1, 1);
  for (int d = 0; d < documents; ++d) {
    const QString date = Clock::dateText(first.addDays(d * 366 / documents));
    const QString number = QStringLiteral("LL-%1-%2").arg(date).arg(d % 10000, 4, 10, QLatin1Char('0'));
    const int dep = rng.bounded(kDepartments);
    const QString department = QStringLiteral("车间%1").arg(dep), person = QStringLiteral("员工%1-%2").arg(dep).arg(rng.bounded(kPeople));
    for (int l = 0; l < kLines; ++l) {
      const int g = rng.bounded(kGoods);
      const double qty = 1 + rng.bounded(50), price = 0.5 + rng.bounded(2000) / 100.0;
      pending << department << person << QStringLiteral("G%1").arg(g) << QStringLiteral("货品%1").arg(g)
              << QString::fromUtf8(kProcesses[rng.bounded(4)]) << QStringLiteral("个") << qty << std::round(qty * price * 100) / 100
              << date << number << QString();
      if (++rows == 80) flush();
      ++lines;
    }
  }
  flush();
  tx.commit();
  c.execute(QStringLiteral("analyze"));
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int documents = 100000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_movement_bench"), documents)) return 1;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  const qint64 lines = generate(dbs.business, documents);
  std::printf("%s: %d requisitions, %lld lines generated in %lld ms\n", engine, documents, lines, t.elapsed());

  const movement::Source source{QStringLiteral("Clinliao"), QStringLiteral("LL_hz"), QStringLiteral("领料部门"), QStringLiteral("领料人")};
  const movement::Filter year{QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, {}, {}, {}};
  int detail = 0, summary = 0;
  const double ours = reportbench::timed(kRuns, [&] {
    movement::build(dbs.business, dbs.work, source, year);
    QueryModel lines, sums;
    lines.setQuery(dbs.work, QStringLiteral("select * from LL_hz order by ID"));
    lines.fetchAll();
    sums.setQuery(dbs.work, movement::summarySql(source));
    sums.fetchAll();
    detail = lines.rowCount();
    summary = sums.rowCount();
  });
  QString aggregate = movement::summarySql(source);
  aggregate.replace(QStringLiteral("coalesce(bm,0),"), QString()).replace(QStringLiteral("bm,"), QString());
  aggregate.replace(QStringLiteral("from LL_hz"), QStringLiteral("from Clinliao where 日期 >= '2024/01/01' and 日期 <= '2024/12/31'"));
  int groups = 0;
  const double floor = reportbench::timed(kRuns, [&] {
    QSqlQuery q = dbs.business.select(aggregate);
    groups = 0;
    while (q.next()) ++groups;
  });
  const double ratio = ours / floor;
  std::printf("%s year: build and both views %.1f ms (%d detail rows, %d summary rows); one aggregate query %.1f ms (%d rows); "
              "ratio %.2f (goal <= 2)\n",
              engine, ours, detail, summary, floor, groups, ratio);
  dbs.close();
  return ratio <= 2 ? 0 : 2;
}
