// The pay sheet over a generated year: 1,000 employees and 1,000,000 wage lines (piece-rate, time
// and other wages). The run for one month and for the year, the sheet read as the window reads it,
// against one aggregate query of the same sums. Prints the ratios (goal: at most 2).
//   pay_sheet_bench [host:port] [lines]
#include <QRandomGenerator>
#include <QSqlQuery>

#include "payroll/PaySheet.h"
#include "platform/Clock.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "widgets/form/QueryModel.h"
#include "ReportBench.h"

namespace {

const int kPeople = 1000, kDepartments = 20, kRuns = 3;

QString person(int p) { return QStringLiteral("员工%1").arg(p); }
QString department(int p) { return QStringLiteral("车间%1").arg(p % kDepartments); }

void insertMany(db::Connection& c, const QString& table, const QStringList& cols, const std::function<QVariantList(int)>& row, int count) {
  QStringList marks(cols.size(), QStringLiteral("?"));
  const QString tuple = QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
  QVariantList pending;
  int rows = 0;
  auto flush = [&] {
    if (rows == 0) return;
    c.execute(QStringLiteral("insert into %1 (%2) values %3").arg(table, cols.join(','), QStringList(rows, tuple).join(',')), pending);
    pending.clear();
    rows = 0;
  };
  for (int i = 0; i < count; ++i) {
    pending << row(i);
    if (++rows == 100) flush();
  }
  flush();
}

void generate(db::Connection& c, int lines) {
  QRandomGenerator rng(20240101);
  db::Transaction tx(c);
  insertMany(c, QStringLiteral("ygzl"), QStringLiteral("员工编号 员工名称 部门 是否在职 基本工资").split(' '),
             [](int p) { return QVariantList{QStringLiteral("E%1").arg(p), person(p), department(p), QStringLiteral("√"), 2000 + p}; },
             kPeople);
  c.execute(QStringLiteral("update Gdinyi set 工资项目 = '奖金' where ID = 3"));
  c.execute(QStringLiteral("update Gdinyi set 工资项目 = '扣款' where ID = 4"));
  const QDate first(2024, 1, 1);
  auto day = [&](int i) { return Clock::dateText(first.addDays(int(qint64(i) * 366 / (lines / 3 + 1)))); };
  for (const QString& table : {QStringLiteral("GjjLL"), QStringLiteral("GjsLL")})
    insertMany(c, table, QStringLiteral("部门 姓名 日期 合计金额").split(' '),
               [&](int i) {
                 const int p = rng.bounded(kPeople);
                 return QVariantList{department(p), person(p), day(i), rng.bounded(10000) / 100.0};
               },
               lines / 3);
  insertMany(c, QStringLiteral("GqitaB"), QStringLiteral("部门 姓名 日期 A1 A2").split(' '),
             [&](int i) {
               const int p = rng.bounded(kPeople);
               return QVariantList{department(p), person(p), day(i), rng.bounded(500), rng.bounded(2) ? QVariant(rng.bounded(50)) : QVariant()};
             },
             lines - 2 * (lines / 3));
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int lines = 1000000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_pay_sheet_bench"), lines)) return 1;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  generate(dbs.business, lines);
  std::printf("%s: %d employees, %d wage lines generated in %lld ms\n", engine, kPeople, lines, t.elapsed());

  const QList<payroll::StaffRow> staff = payroll::staffInScope(dbs.business, QStringLiteral("所有部门"), {}, false);
  double worst = 0;
  for (const auto& [name, from, to] : {std::tuple{"month", QDate(2024, 6, 1), QDate(2024, 6, 30)},
                                       std::tuple{"year", QDate(2024, 1, 1), QDate(2024, 12, 31)}}) {
    int rows = 0;
    const double ours = reportbench::timed(kRuns, [&] {
      const payroll::SheetRun r = payroll::runSheet(dbs.business, dbs.work, {from, to, QStringLiteral("所有部门"), {}, staff});
      QueryModel sheet;
      sheet.setQuery(dbs.work, r.sheet.sql);
      sheet.fetchAll();
      rows = sheet.rowCount();
    });
    const QVariantList binds{from.toString(QStringLiteral("yyyy/MM/dd")), to.toString(QStringLiteral("yyyy/MM/dd"))};
    int groups = 0;
    const double floor = reportbench::timed(kRuns, [&] {
      // The first branch types the union's columns: PostgreSQL reads an untyped null there as text.
      QSqlQuery q = dbs.business.select(
          QStringLiteral("select 姓名, sum(p), sum(t), sum(a1), sum(a2) from ("
                         "select 姓名, 合计金额 as p, cast(null as %1) as t, cast(null as %1) as a1, cast(null as %1) as a2 "
                         "from GjjLL where 日期 >= ? and 日期 <= ? "
                         "union all select 姓名, null, 合计金额, null, null from GjsLL where 日期 >= ? and 日期 <= ? "
                         "union all select 姓名, null, null, A1, A2 from GqitaB where 日期 >= ? and 日期 <= ?) x group by 姓名")
              .arg(db::dialect::numberType(dbs.business)),
          binds + binds + binds);
      groups = 0;
      while (q.next()) ++groups;
    });
    const double ratio = ours / floor;
    worst = std::max(worst, ratio);
    std::printf("%s %s: run and sheet %.1f ms (%d rows); one aggregate query %.1f ms (%d rows); ratio %.2f (goal <= 2)\n", engine,
                name, ours, rows, floor, groups, ratio);
  }
  dbs.close();
  return worst <= 2 ? 0 : 2;
}
