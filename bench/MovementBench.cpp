// The requisition report over generated months: documents of ten lines each, spread over the
// months and the goods. The build (the lines numbered in the report's order, copied into LL_hz with
// the total row) against a floor that does the same work at its minimum through the C libraries:
// on SQLite one insert-select over the attached business file in the report's order, one update
// that numbers the lines by their place, and one insert for the total row; on
// PostgreSQL the lines computed and numbered by the server in one query, then written through one
// prepared SQLite insert and the total row summed by SQLite. Runs alternate; prints the ratio's
// minimum, median and maximum (goal: median at most 1).
//   movement_bench [host:port] [goods=10000] [lines=100000] [months=12]
#include <QRandomGenerator>
#include <QSqlDriver>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "platform/Clock.h"
#include "platform/Transaction.h"
#include "reports/MovementQuery.h"
#include "ReportBench.h"

namespace {

const int kDepartments = 20, kPeople = 10, kLinesPerDocument = 10, kRounds = 9;
const char* kProcesses[] = {"", "打磨", "抛光", "电镀"};
const QDate kFirst(2024, 1, 1);

void generate(db::Connection& c, int goods, int lines, int months) {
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
  const int documents = (lines + kLinesPerDocument - 1) / kLinesPerDocument;
  const int days = int(kFirst.daysTo(kFirst.addMonths(months)));
  for (int d = 0, written = 0; d < documents; ++d) {
    const QString date = Clock::dateText(kFirst.addDays(qint64(d) * days / documents));
    const QString number = QStringLiteral("LL-%1-%2").arg(date).arg(d % 10000, 4, 10, QLatin1Char('0'));
    const int dep = rng.bounded(kDepartments);
    const QString department = QStringLiteral("车间%1").arg(dep), person = QStringLiteral("员工%1-%2").arg(dep).arg(rng.bounded(kPeople));
    for (int l = 0; l < kLinesPerDocument && written < lines; ++l, ++written) {
      const int g = rng.bounded(goods);
      const double qty = 1 + rng.bounded(50), price = 0.5 + rng.bounded(2000) / 100.0;
      pending << department << person << QStringLiteral("G%1").arg(g) << QStringLiteral("货品%1").arg(g)
              << QString::fromUtf8(kProcesses[rng.bounded(4)]) << QStringLiteral("个") << qty << std::round(qty * price * 100) / 100
              << date << number << QString();
      if (++rows == 80) flush();
    }
  }
  flush();
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

template <typename Handle>
Handle* handleOf(db::Connection& c) {
  const QVariant h = c.database().driver()->handle();
  return *static_cast<Handle* const*>(h.constData());
}

// The floor's statements, prepared once on the working connection.
sqlite3_stmt *floorLines = nullptr, *floorInsert = nullptr, *floorTotal = nullptr;

void check(sqlite3* h, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::fprintf(stderr, "floor %s: %s\n", what, sqlite3_errmsg(h));
}

void exec(sqlite3* h, const char* sql) { check(h, sqlite3_exec(h, sql, nullptr, nullptr, nullptr), sql); }

// The lines as the report numbers and stores them, from `prefix`Clinliao; $1 and $2 the period.
// Numbered by a window, or else without their number, in the report's order.
QByteArray linesSelect(const char* prefix, const char* mark1, const char* mark2, bool numbered = true) {
  const QString order = QStringLiteral("l.领料部门,l.领料人,l.货品编码,l.加工工序,l.日期,l.单号,l.ID");
  return QStringLiteral("select %4coalesce(l.领料部门, ''), coalesce(l.领料人, ''), coalesce(l.货品编码, ''), coalesce(l.品名规格, ''), "
                        "coalesce(l.加工工序, ''), coalesce(l.单位, ''), coalesce(l.备注, ''), l.数量, l.金额, trim(coalesce(l.日期, '')), "
                        "trim(coalesce(l.单号, '')) from %1Clinliao l where l.日期 >= %2 and l.日期 <= %3%5")
      .arg(QString::fromUtf8(prefix), QString::fromUtf8(mark1), QString::fromUtf8(mark2),
           numbered ? QStringLiteral("row_number() over (order by %1), ").arg(order) : QString(),
           numbered ? QString() : QStringLiteral(" order by ") + order)
      .toUtf8();
}

const char* kColumns = "ID,领料部门,领料人,货品编码,品名规格,加工工序,单位,备注,数量,金额,日期,单号";
const char* kTotal = "insert into LL_hz (ID,领料部门,领料人,货品编码,品名规格,加工工序,单位,数量,金额,备注,Bm,日期,单号) "
                     "select count(*) + 1, '总　计：', '', '', '', '', '', round(coalesce(sum(数量), 0), 4), "
                     "round(coalesce(sum(金额), 0), 2), '', 1, '', '' from LL_hz";

void bindPeriod(sqlite3_stmt* s, const QByteArray& from, const QByteArray& to) {
  sqlite3_bind_text(s, 1, from.constData(), int(from.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 2, to.constData(), int(to.size()), SQLITE_STATIC);
}

// SQLite: the business file attached to the working connection, read and written in one statement,
// the lines in the report's order and numbered by their place (cheaper there than a window).
void sqliteFloor(sqlite3* work, const QByteArray& from, const QByteArray& to) {
  sqlite3_stmt*& lines = floorLines;
  sqlite3_stmt*& total = floorTotal;
  if (!lines) {
    // The columns after ID.
    const QByteArray sql = QByteArray("insert into LL_hz (") + (std::strchr(kColumns, ',') + 1) + ") " + linesSelect("lv_biz.", "?", "?", false);
    check(work, sqlite3_prepare_v3(work, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &lines, nullptr), "prepare");
    check(work, sqlite3_prepare_v3(work, kTotal, -1, SQLITE_PREPARE_PERSISTENT, &total, nullptr), "prepare");
  }
  exec(work, "begin immediate");
  exec(work, "delete from LL_hz");
  bindPeriod(lines, from, to);
  check(work, sqlite3_step(lines), "lines");
  sqlite3_reset(lines);
  exec(work, "update LL_hz set ID = rowid");
  check(work, sqlite3_step(total), "total");
  sqlite3_reset(total);
  exec(work, "commit");
}

// PostgreSQL: the server numbers the lines in one query; they go into SQLite through one
// prepared insert, values bound as the server gave them.
void postgresFloor(PGconn* business, sqlite3* work, const QByteArray& from, const QByteArray& to) {
  sqlite3_stmt*& insert = floorInsert;
  sqlite3_stmt*& total = floorTotal;
  if (!insert) {
    const QByteArray sql = QByteArray("insert into LL_hz (") + kColumns + ") values (?,?,?,?,?,?,?,?,?,?,?,?)";
    check(work, sqlite3_prepare_v3(work, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr), "prepare");
    check(work, sqlite3_prepare_v3(work, kTotal, -1, SQLITE_PREPARE_PERSISTENT, &total, nullptr), "prepare");
  }
  const QByteArray select = linesSelect("", "$1", "$2");
  const char* params[] = {from.constData(), to.constData()};
  PGresult* res = PQexecParams(business, select.constData(), 2, nullptr, params, nullptr, nullptr, 0);
  if (PQresultStatus(res) != PGRES_TUPLES_OK) std::fprintf(stderr, "floor select: %s", PQerrorMessage(business));
  exec(work, "begin immediate");
  exec(work, "delete from LL_hz");
  const int rows = PQntuples(res);
  for (int r = 0; r < rows; ++r) {
    sqlite3_bind_int64(insert, 1, std::strtoll(PQgetvalue(res, r, 0), nullptr, 10));
    for (int c = 1; c < 12; ++c) {
      if (PQgetisnull(res, r, c))
        sqlite3_bind_null(insert, c + 1);
      else if (c == 8 || c == 9)
        sqlite3_bind_double(insert, c + 1, std::strtod(PQgetvalue(res, r, c), nullptr));
      else
        sqlite3_bind_text(insert, c + 1, PQgetvalue(res, r, c), PQgetlength(res, r, c), SQLITE_STATIC);
    }
    check(work, sqlite3_step(insert), "insert");
    sqlite3_reset(insert);
  }
  PQclear(res);
  check(work, sqlite3_step(total), "total");
  sqlite3_reset(total);
  exec(work, "commit");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int ignored = 0;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_movement_bench"), ignored)) return 1;
  const QList<int> sizes = reportbench::sizes(argc, argv, {10000, 100000, 12});
  const int goods = sizes.at(0), lines = sizes.at(1), months = sizes.at(2);
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  generate(dbs.business, goods, lines, months);
  std::printf("%s: %d goods, %d requisition lines over %d months generated in %lld ms\n", engine, goods, lines, months, t.elapsed());

  const movement::Source source{QStringLiteral("Clinliao"), QStringLiteral("LL_hz"), QStringLiteral("领料部门"), QStringLiteral("领料人")};
  const QDate last = kFirst.addMonths(months).addDays(-1);
  const movement::Filter all{kFirst, last, {}, {}, {}, {}, {}};
  const QByteArray from = Clock::dateText(kFirst).toUtf8(), to = Clock::dateText(last).toUtf8();
  sqlite3* work = handleOf<sqlite3>(dbs.work);
  const auto program = [&] { movement::build(dbs.business, dbs.work, source, all); };
  const auto floor = [&] {
    if (dbs.business.isSqlite()) sqliteFloor(work, from, to);
    else postgresFloor(handleOf<PGconn>(dbs.business), work, from, to);
  };
  // Both leave the same table.
  program();
  const QStringList built = reportbench::tableText(dbs.work, QStringLiteral("select * from LL_hz order by ID"));
  floor();
  if (reportbench::tableText(dbs.work, QStringLiteral("select * from LL_hz order by ID")) != built) {
    std::fprintf(stderr, "the floor's LL_hz differs from the build's\n");
    return 3;
  }
  const reportbench::Ratio r = reportbench::ratio(kRounds, program, floor);
  std::printf("%s LLhzB build of %lld rows: %.1f ms, floor %.1f ms; ratio min %.2f median %.2f max %.2f (goal: median <= 1)\n",
              engine, qint64(built.size()), r.ours, r.floor, r.min, r.median, r.max);
  for (sqlite3_stmt* s : {floorLines, floorInsert, floorTotal}) sqlite3_finalize(s);
  dbs.close();
  return r.median <= 1 ? 0 : 2;
}
