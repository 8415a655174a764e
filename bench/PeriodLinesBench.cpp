// The period-lines gather over a generated year of sales: 100,000 documents (invoices, returns and
// cash sales) of ten lines each. For a month and for the year, the gather with its copy into the
// work table against a floor of the same rows read by one bare query and inserted by one bare
// batched insert; and the per-customer summary over the year against one equivalent aggregate
// query, and so the customer and the goods sales summaries for a month and for the year. Prints the ratios (goals:
// at most 1.5 and 2).
//   period_lines_bench [host:port] [documents]
// The business database is SQLite in a temporary folder, or a new database on that PostgreSQL
// server (role from PGUSER); the working database is always a local SQLite file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "reports/GoodsLines.h"
#include "reports/PeriodLines.h"
#include "reports/SalesLines.h"
#include "reports/WorkTable.h"
#include "ReportBench.h"

namespace {

const int kCustomers = 500, kGoods = 2000, kLines = 10, kRuns = 3;

qint64 generate(db::Connection& c, int documents) {
  QRandomGenerator rng(20240101);
  const char* tables[] = {"xskd", "XStuihuo", "XKXSb"};
  const char* warehouses[] = {"出货仓", "退入仓", "出货仓"};
  const char* prefixes[] = {"KD", "XT", "XK"};
  qint64 lines = 0;
  const QDate first(2024, 1, 1);
  db::Transaction tx(c);
  // The generator writes business tables: a loader of its own, not the work-table writer.
  QList<QVariantList> pending[3];
  auto flush = [&](int t) {
    if (pending[t].isEmpty()) return;
    const QStringList cols = QStringLiteral("单号 日期 客户 %1 业务员 货品编码 品名规格 货品类别 单位 数量 单价 金额")
                                 .arg(QString::fromUtf8(warehouses[t])).split(' ');
    QStringList marks, tuples;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    QVariantList binds;
    for (const QVariantList& r : pending[t]) {
      tuples << QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
      binds << r;
    }
    c.execute(QStringLiteral("insert into %1 (%2) values %3").arg(QString::fromUtf8(tables[t]), cols.join(','), tuples.join(',')), binds);
    pending[t].clear();
  };
  for (int d = 0; d < documents; ++d) {
    const QString date = Clock::dateText(first.addDays(d * 366 / documents));
    const int t = d % 10 < 8 ? 0 : d % 10 == 8 ? 1 : 2;   // 8 invoices, 1 return, 1 cash sale in ten
    const QString number = QStringLiteral("%1-%2-%3").arg(QString::fromUtf8(prefixes[t]), date).arg(d % 10000, 4, 10, QLatin1Char('0'));
    const QString customer = QStringLiteral("客户%1").arg(rng.bounded(kCustomers), 3, 10, QLatin1Char('0'));
    for (int l = 0; l < kLines; ++l) {
      const double qty = 1 + rng.bounded(50), price = 0.5 + rng.bounded(2000) / 100.0;
      const int g = rng.bounded(kGoods);
      pending[t] << QVariantList{number, date, customer, QStringLiteral("成品仓"), QStringLiteral("张三"),
                                 QStringLiteral("G%1").arg(g), QStringLiteral("货品%1").arg(g), QStringLiteral("成品"),
                                 QStringLiteral("个"), qty, price, std::round(qty * price * 100) / 100};
      if (pending[t].size() == 60) flush(t);
      ++lines;
    }
  }
  for (int t = 0; t < 3; ++t) flush(t);
  // Every goods in its base unit, so the goods summary looks each up once per build.
  for (int g = 0; g < kGoods; g += 100) {
    QStringList tuples;
    QVariantList binds;
    for (int i = g; i < g + 100; ++i) {
      tuples << QStringLiteral("(?, ?, '个')");
      binds << QStringLiteral("G%1").arg(i) << QStringLiteral("货品%1").arg(i);
    }
    c.execute(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单位) values ") + tuples.join(','), binds);
  }
  tx.commit();
  c.execute(QStringLiteral("analyze"));
  return lines;
}

double timed(const std::function<void()>& run) { return reportbench::timed(kRuns, run); }

// The floor of a copy: the gather's own statement read by a bare query, its rows inserted by one
// bare prepared insert of as many rows as the writer sends at once, in one transaction.
qint64 bareCopy(db::Connection& business, db::Connection& work, const periodlines::Statement& st) {
  const QStringList cols = periodlines::columns();
  const int batch = worktable::Writer(work, QStringLiteral("SalesLinesT"), cols).batch();
  QSqlQuery read(business.database());
  read.setForwardOnly(true);
  read.prepare(st.sql);
  for (const QVariant& v : st.binds) read.addBindValue(v);
  read.exec();
  QSqlDatabase& w = work.database();
  w.transaction();
  QSqlQuery(QStringLiteral("delete from SalesLinesT"), w);
  QStringList marks, tuples;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  for (int i = 0; i < batch; ++i) tuples << QLatin1Char('(') + marks.join(',') + QLatin1Char(')');
  QSqlQuery insert(w);
  insert.prepare(QStringLiteral("insert into SalesLinesT (%1) values %2").arg(cols.join(','), tuples.join(',')));
  qint64 n = 0;
  QVariantList pending;
  auto single = [&](const QVariantList& rows) {
    QSqlQuery one(w);
    one.prepare(QStringLiteral("insert into SalesLinesT (%1) values (%2)").arg(cols.join(','), marks.join(',')));
    for (int r = 0; r < rows.size(); r += cols.size()) {
      for (int i = 0; i < cols.size(); ++i) one.bindValue(i, rows.at(r + i));
      one.exec();
    }
  };
  while (read.next()) {
    for (int i = 0; i < cols.size(); ++i) pending << read.value(i);
    if (++n % batch == 0) {
      for (int i = 0; i < pending.size(); ++i) insert.bindValue(i, pending.at(i));
      insert.exec();
      pending.clear();
    }
  }
  single(pending);
  w.commit();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int documents = 100000;
  reportbench::Databases dbs;
  if (!dbs.open(argc, argv, QStringLiteral("lorvan_lines_bench"), documents)) return 1;
  db::Connection &business = dbs.business, &work = dbs.work;
  const char* engine = dbs.engine();
  QElapsedTimer t;
  t.start();
  const qint64 lines = generate(business, documents);
  std::printf("%s: %d sales documents, %lld lines, %d customers generated in %lld ms\n", engine, documents, lines, kCustomers,
              t.elapsed());

  struct Period {
    const char* name;
    periodlines::Filter filter;
  };
  const Period periods[] = {{"month", {QDate(2024, 6, 1), QDate(2024, 6, 30), {}, {}, {}}},
                            {"year", {QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, {}}}};
  bool ok = true;
  for (const Period& p : periods) {
    qint64 rows = 0;
    const double floor = timed([&] { rows = bareCopy(business, work, periodlines::salesStatement(p.filter)); });
    const double ours = timed([&] { periodlines::copySales(business, work, QStringLiteral("SalesLinesT"), p.filter); });
    const double ratio = ours / floor;
    ok = ok && ratio <= 1.5;
    std::printf("%s %s: %lld lines gathered and copied in %.1f ms; floor %.1f ms; ratio %.2f (goal <= 1.5)\n", engine, p.name,
                rows, ours, floor, ratio);
  }
  const periodlines::Filter year{QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, {}};
  const QString by = QStringLiteral("往来单位");
  const double floor = timed([&] {
    const periodlines::Statement st = periodlines::salesTotalsStatement(year, by);
    reportbench::bareAggregate(business, st.sql, st.binds);
  });
  const double ours = timed([&] { periodlines::copySalesTotals(business, work, QStringLiteral("SalesTotalsT"), year, by); });
  ok = ok && ours / floor <= 2;
  std::printf("%s year per customer: summary %.1f ms; one aggregate query %.1f ms; ratio %.2f (goal <= 2)\n", engine, ours,
              floor, ours / floor);
  // The customer sales summary as its window builds it: every line into xs_temp, then Akhhz.
  for (const Period& p : periods) {
    const double aggregate = timed([&] {
      const periodlines::Statement st = periodlines::salesTotalsStatement(p.filter, by);
      reportbench::bareAggregate(business, st.sql, st.binds);
    });
    const double summary = timed([&] {
      saleslines::buildSummary(business, work, saleslines::customerSummary(), QStringLiteral("Akhhz"),
                               {p.filter.from, p.filter.to}, {});
    });
    ok = ok && summary / aggregate <= 2;
    std::printf("%s %s customer sales summary: %.1f ms; one aggregate query %.1f ms; ratio %.2f (goal <= 2)\n", engine,
                p.name, summary, aggregate, summary / aggregate);
  }

  // The goods sales summary: every line into xssp_temp, the base unit of every goods, then Axshz.
  for (const Period& p : periods) {
    const double aggregate = timed([&] {
      const periodlines::Statement st = periodlines::salesTotalsStatement(p.filter, QStringLiteral("货品编码"));
      reportbench::bareAggregate(business, st.sql, st.binds);
    });
    const double summary = timed([&] {
      goodslines::buildGoodsSummary(business, work, goodslines::goodsSales(), QStringLiteral("Axshz"),
                                    {p.filter.from, p.filter.to}, {}, {});
    });
    ok = ok && summary / aggregate <= 2;
    std::printf("%s %s goods sales summary: %.1f ms; one aggregate query %.1f ms; ratio %.2f (goal <= 2)\n", engine, p.name,
                summary, aggregate, summary / aggregate);
  }

  dbs.close();
  return ok ? 0 : 2;
}
