// The pay sheet over a generated year of wage lines (piece-rate, time and other wages) of a number
// of employees, for one month and for the year, alternated with its floor: the same sheet stored
// at its minimum through the C libraries, each employee's base wage and sums computed by the
// engine in one statement into Gmain (an insert-select where the business file is attached, else
// one read streamed by prepared multi-row inserts), then the total row. Prints the ratio's min,
// median and max (goal: a median at most 1).
//   pay_sheet_bench [host:port] [lines=1000000] [employees=1000] [months=12]
#include <QRandomGenerator>
#include <QSqlQuery>

#include "payroll/PayItems.h"
#include "payroll/PaySheet.h"
#include "platform/Clock.h"
#include "platform/Dialect.h"
#include "platform/Transaction.h"
#include "CFloor.h"
#include "ReportBench.h"

namespace {

// Not const: main replaces it from the command line, and must do so before generate uses it.
int kPeople = 1000;
const int kDepartments = 20, kRounds = 5;

// Wage lines carry the name and no employee number, so the name is the join key of the sheet and
// has to be unique.
QString person(int p) { return QStringLiteral("员工%1").arg(p); }
QString department(int p) { return QStringLiteral("车间%1").arg(p % kDepartments); }

// Calls row once for each index in ascending order, which keeps a generator drawing random numbers
// repeatable. Each call must return one value per column. 250 rows go out as statements of 100,
// 100 and 50.
void insertMany(db::Connection& c, const QString& table, const QStringList& cols, const std::function<QVariantList(int)>& row, int count) {
  QStringList marks(cols.size(), QStringLiteral("?"));
  const QString tuple = QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
  QVariantList pending;
  int rows = 0;
  auto flush = [&] {
    // When the count is a multiple of 100 the last flush finds nothing pending, and an insert
    // without tuples would be a syntax error.
    if (rows == 0) return;
    c.execute(QStringLiteral("insert into %1 (%2) values %3").arg(table, cols.join(','), QStringList(rows, tuple).join(',')), pending);
    pending.clear();
    rows = 0;
  };
  for (int i = 0; i < count; ++i) {
    pending << row(i);
    // With at most five columns here, a statement binds no more than 500 values.
    if (++rows == 100) flush();
  }
  flush();
}

void generate(db::Connection& c, int lines, int months) {
  // The fixed seed gives the same wage lines for the same arguments, so runs can be compared.
  QRandomGenerator rng(20240101);
  db::Transaction tx(c);
  // The mark √ is what the floor's filter on 是否在职 looks for; without it the sheet would have no
  // employees.
  insertMany(c, QStringLiteral("ygzl"), QStringLiteral("员工编号 员工名称 部门 是否在职 基本工资").split(' '),
             [](int p) { return QVariantList{QStringLiteral("E%1").arg(p), person(p), department(p), QStringLiteral("√"), 2000 + p}; },
             kPeople);
  // An item counts as in use only when its name is not blank, so naming two of them brings further
  // columns into the sheet.
  c.execute(QStringLiteral("update Gdinyi set 工资项目 = '奖金' where ID = 3"));
  c.execute(QStringLiteral("update Gdinyi set 工资项目 = '扣款' where ID = 4"));
  const QDate first(2024, 1, 1);
  const int days = int(first.daysTo(first.addMonths(months)));
  // Spreads the lines evenly in ascending date order. With 1,000,000 lines over 366 days, i =
  // 166,667 falls 183 days after the first, on 2 July. The added 1 keeps the divisor above zero
  // for fewer than three lines, and the 64-bit product cannot overflow at large counts.
  auto day = [&](int i) { return Clock::dateText(first.addDays(int(qint64(i) * days / (lines / 3 + 1)))); };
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
               // About half the lines leave A2 null, so the sums meet missing values. A braced
               // list is evaluated left to right, which keeps the order of the random draws fixed.
               return QVariantList{department(p), person(p), day(i), rng.bounded(500), rng.bounded(2) ? QVariant(rng.bounded(50)) : QVariant()};
             },
             lines - 2 * (lines / 3));
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

// The floor: in one moment of the business database, the pay items in use read (their inUse
// decide the other columns), then the sheet's rows (base wage, piece-rate, time and the other items,
// rounded to cents) and its total row, stored in one transaction of the working database.
void sheetFloor(db::Connection& business, db::Connection& work, const QString& from, const QString& to) {
  // At PostgreSQL's default level each statement sees its own snapshot; repeatable read gives the
  // item list and the sheet query the same one.
  cfloor::businessExec(business, business.isPostgres() ? QStringLiteral("begin isolation level repeatable read read only") : QStringLiteral("begin"));
  QStringList inUse;
  cfloor::eachRow(business, QStringLiteral("select 代码, ID from Gdinyi where rtrim(工资项目) <> '' order by ID"), {}, [&](const cfloor::Cells& c) {
    const int id = int(c.number(1));
    const QString code = QString::fromUtf8(c.bytes(0).value_or(QByteArray()));
    // Only items 3 to 15 whose code boxOf accepts are kept, because the code is then used as a
    // column name in the SQL.
    if (id > 2 && id < 16 && payroll::boxOf(code) > 0) inUse << code;
  });
  QString summed, picked, totals;
  // For A1 these become a sum inside the subquery, a rounded column of the sheet and a sum for the
  // total row. The nullif stores a zero total of such an item as null, while the three fixed wage
  // columns keep 0.
  for (const QString& a : inUse) {
    summed += QStringLiteral(", sum(%1) as %1").arg(a);
    picked += QStringLiteral(", round(cast(o.%1 as numeric), 2) as %1").arg(a);
    totals += QStringLiteral(", nullif(round(sum(coalesce(%1, 0)), 2), 0)").arg(a);
  }
  // Each wage table is summed per name before it is joined. Joining the raw lines would multiply
  // them: three piece-rate and two time lines would give six rows and inflate both sums. The left
  // join keeps employees without lines, with null amounts.
  const QString sums = QStringLiteral(" left join (select 姓名%1 from %2 where 日期 >= ? and 日期 <= ? group by 姓名) %3 on %3.姓名 = y.员工名称");
  // The dates must follow the order of the placeholders: piece-rate first, then time, then the
  // other items if joined.
  QStringList binds{from, to, from, to};
  cfloor::workExec(work, QStringLiteral("begin immediate"));
  cfloor::workExec(work, QStringLiteral("delete from Gmain"));
  // The casts are needed because PostgreSQL rounds to a number of places only for numeric. The IDs
  // number the employees from 1 in the order of ygzl.
  QString select = QStringLiteral("select y.部门 as 部门, y.员工名称 as 姓名, round(cast(y.基本工资 as numeric), 2) as 基本工资, round(cast(p.s as numeric), 2) as 计件工资, "
                                  "round(cast(t.s as numeric), 2) as 计时工资%1, row_number() over (order by y.ID) as ID from ygzl y")
                       .arg(picked) +
                   sums.arg(QStringLiteral(", sum(合计金额) as s"), QStringLiteral("GjjLL"), QStringLiteral("p")) +
                   sums.arg(QStringLiteral(", sum(合计金额) as s"), QStringLiteral("GjsLL"), QStringLiteral("t"));
  // With no item in use there is no column to read from GqitaB, so the join and its two dates are
  // both left out.
  if (!inUse.isEmpty()) {
    select += sums.arg(summed, QStringLiteral("GqitaB"), QStringLiteral("o"));
    binds << from << to;
  }
  select += QStringLiteral(" where rtrim(y.是否在职) = '√'");
  // The column names have to stand in the order of the select: the five fixed ones, the items,
  // then ID.
  cfloor::copy(business, work, QStringLiteral("Gmain"),
               QStringList{QStringLiteral("部门"), QStringLiteral("姓名"), QStringLiteral("基本工资"), QStringLiteral("计件工资"), QStringLiteral("计时工资")} +
                   inUse + QStringList{QStringLiteral("ID")},
               select, binds);
  // The business database was only read, so a rollback ends its transaction without losing
  // anything.
  cfloor::businessExec(business, QStringLiteral("rollback"));
  // Runs after the copy, since it sums the stored rows; 1,000 employees give the total row ID
  // 1001. An aggregate without grouping returns a row even from an empty table, and the having
  // clause suppresses it.
  cfloor::workExec(work, QStringLiteral("insert into Gmain (部门, 姓名, 基本工资, 计件工资, 计时工资%1, ID) select '合   计', '　', "
                                        "round(sum(coalesce(基本工资, 0)), 2), round(sum(coalesce(计件工资, 0)), 2), "
                                        "round(sum(coalesce(计时工资, 0)), 2)%2, count(*) + 1 from Gmain having count(*) > 0")
                             .arg(inUse.isEmpty() ? QString() : QLatin1Char(',') + inUse.join(QLatin1Char(',')), totals));
  cfloor::workExec(work, QStringLiteral("commit"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int lines = 1000000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_pay_sheet_bench"), lines)) return 1;
  lines = dbs.numbers.value(0, lines);
  kPeople = dbs.numbers.value(1, kPeople);
  // The limit keeps the generated dates within the one year.
  const int months = std::clamp(dbs.numbers.value(2, 12), 1, 12);
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  generate(dbs.business, lines, months);
  std::printf("%s: %d employees, %d wage lines over %d months generated in %lld ms\n", engine, kPeople, lines, months, t.elapsed());

  // Read once, outside the timed part, and handed to each run.
  const QList<payroll::StaffRow> staff = payroll::staffInScope(dbs.business, QStringLiteral("所有部门"), {}, false);
  QList<double> all;
  const QDate first(2024, 1, 1), last = first.addMonths(months).addDays(-1);
  // With 12 months the single month is July; with 1 month both periods are January.
  for (const auto& [name, from, to] : {std::tuple{"month", first.addMonths(months / 2), first.addMonths(months / 2 + 1).addDays(-1)},
                                       std::tuple{"whole period", first, last}}) {
    int rows = 0;
    const auto program = [&] {
      const payroll::SheetRun r = payroll::runSheet(dbs.business, dbs.work, {from, to, QStringLiteral("所有部门"), {}, staff});
      if (!r.error.isEmpty()) {
        std::fprintf(stderr, "run: %s\n", qPrintable(r.error));
        // The callback returns nothing, so a failed run ends the process here and is never timed.
        std::exit(3);
      }
    };
    const auto floor = [&] { sheetFloor(dbs.business, dbs.work, Clock::dateText(from), Clock::dateText(to)); };
    // The floor leaves the sheet the run leaves.
    const auto sheet = [&] { return reportbench::tableText(dbs.work, QStringLiteral("select * from Gmain order by ID")); };
    // Both sides run once untimed and must leave identical sheets, otherwise the ratio would
    // compare different work.
    program();
    const QStringList built = sheet();
    floor();
    if (sheet() != built) {
      std::fprintf(stderr, "%s: the floor's sheet differs from the run's\n", name);
      return 3;
    }
    const QList<double> ratios = reportbench::alternatedRatios(kRounds, program, floor);
    all << ratios;
    // The count includes the total row.
    rows = dbs.work.scalar(QStringLiteral("select count(*) from Gmain")).toInt();
    std::printf("%s %s (%d sheet rows): ", engine, name, rows);
    reportbench::printRatios("run against its floor", ratios);
  }
  const double median = reportbench::printRatios(qPrintable(QStringLiteral("%1 both periods").arg(QString::fromLatin1(engine))), all);
  dbs.close();
  // Exit code 0 means the goal was met and 2 that it was missed; 1 is a failed open, 3 a failed
  // run or differing sheets.
  return median <= 1 ? 0 : 2;
}
