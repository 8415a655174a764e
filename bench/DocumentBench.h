#pragma once
// What the document save benches share: 10000 goods in a number of warehouses, statement and
// round-trip counting through the database libraries' own trace hooks, timing, and the run of one
// save next to its floor (the same work by bare prepared statements) on SQLite and PostgreSQL.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "core/AppState.h"
#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace bench {

inline const int kGoods = 10000, kLines = 200, kRuns = 11;

inline QString code(int i) { return QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')); }
inline QString warehouse(int i) { return QStringLiteral("仓库%1").arg(i); }
// The goods of line i of a 200-line document.
inline QString lineCode(int i) { return code(i * (kGoods / kLines) + 7); }

inline void generate(db::Connection& c, int warehouses) {
  db::Transaction tx(c);
  QSqlQuery shop(c.database()), goods(c.database());
  shop.prepare(QStringLiteral("insert into shop (仓库名) values (?)"));
  goods.prepare(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, ?, ?, ?, 0)"));
  for (int w = 0; w < warehouses; ++w) {
    shop.addBindValue(warehouse(w));
    shop.exec();
  }
  for (int g = 0; g < kGoods; ++g) {
    for (const QVariant& v : QVariantList{code(g), QStringLiteral("货品%1").arg(g), 1.0 + g % 97, QStringLiteral("五金"),
                                          QStringLiteral("个"), QStringLiteral("原材料")})
      goods.addBindValue(v);
    goods.exec();
  }
  c.execute(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 单位, 库存数量) "
                           "select shop.仓库名, kuchun.货品编码, kuchun.品名规格, kuchun.单位, 0 from shop, kuchun"));
  tx.commit();
  c.execute(QStringLiteral("analyze"));
}

// Statements SQLite starts, or round trips to the PostgreSQL server (each ends with the server
// ready for the next query), while `action` runs.
inline int traceStatements(unsigned, void* counter, void*, void*) {
  ++*static_cast<int*>(counter);
  return 0;
}

inline int count(db::Connection& c, const std::function<void()>& action) {
  const QVariant handle = c.database().driver()->handle();
  int n = 0;
  if (c.isSqlite()) {
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, traceStatements, &n);
    action();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return n;
  }
  PGconn* h = *static_cast<PGconn* const*>(handle.constData());
  FILE* trace = std::tmpfile();
  PQsetTraceFlags(h, PQTRACE_SUPPRESS_TIMESTAMPS);
  PQtrace(h, trace);
  action();
  PQuntrace(h);
  std::rewind(trace);
  char line[4096];
  while (std::fgets(line, sizeof line, trace))
    if (std::strstr(line, "\tB\t") && std::strstr(line, "ReadyForQuery")) ++n;
  std::fclose(trace);
  return n;
}

inline double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.at(v.size() / 2);
}

inline double elapsedMs(const std::function<void()>& action) {
  QElapsedTimer t;
  t.start();
  action();
  return t.nsecsElapsed() / 1e6;
}

// One document's save and its floor, each run with the next serial of its own number head.
struct Pair {
  std::function<bool(db::Connection&, const QString& warehouse, int serial)> save;   // false: failed (told)
  std::function<void(db::Connection&, const QString& warehouse, int serial)> floor;
};

// One data set, one engine: returns false when the database cannot be used or a save failed.
inline bool run(const db::Target& target, int warehouses, const Pair& pair) {
  db::Connection c;
  if (!c.open(target)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(target.describe()), qPrintable(c.lastError()));
    return false;
  }
  const QString err = db::createDatabase(c, db::Store::Business);
  if (!err.isEmpty()) {
    std::fprintf(stderr, "schema: %s\n", qPrintable(err));
    return false;
  }
  app::state().MainConn = &c;
  const double generated = elapsedMs([&] { generate(c, warehouses); });
  const QString wh = warehouse(warehouses / 2);
  int serial = 0, floorSerial = 0;
  bool saved = true;
  const auto save = [&] { saved = pair.save(c, wh, ++serial) && saved; };
  const auto floor = [&] { pair.floor(c, wh, ++floorSerial); };
  QList<double> saveMs, floorMs;
  // Turn about, so that neither always runs on the other's warm caches.
  for (int i = 0; i < kRuns && saved; ++i) {
    if (i % 2) floorMs << elapsedMs(floor);
    saveMs << elapsedMs(save);
    if (!(i % 2)) floorMs << elapsedMs(floor);
  }
  const int saveCount = count(c, save), floorCount = count(c, floor);
  app::state().MainConn = nullptr;
  if (!saved) return false;
  const double s = median(saveMs), f = median(floorMs);
  std::printf("%-10s %4d warehouses (data %6.0f ms): %s %5d, floor %5d | save %6.1f ms, floor %6.1f ms, ratio %.2f\n",
              c.isSqlite() ? "SQLite" : "PostgreSQL", warehouses, generated, c.isSqlite() ? "statements " : "round trips",
              saveCount, floorCount, s, f, s / f);
  std::fflush(stdout);
  return true;
}

// SQLite in a temporary folder, then, given "host:port", new databases on that PostgreSQL server.
inline int runAll(int argc, char** argv, const Pair& pair) {
  bool ok = true;
  for (int warehouses : {10, 100}) {
    QTemporaryDir dir;
    ok = run({db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1}, warehouses, pair) && ok;
  }
  if (argc > 1) {
    const QStringList hp = QString::fromLocal8Bit(argv[1]).split(':');
    for (int warehouses : {10, 100}) {
      const db::Target target{db::Engine::Postgres, hp.value(0),
                              QStringLiteral("lorvan_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(warehouses),
                              hp.value(1).toInt()};
      ok = run(target, warehouses, pair) && ok;
      db::Connection admin;
      db::Target maintenance = target;
      maintenance.database = QStringLiteral("postgres");
      if (admin.open(maintenance, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target.database));
    }
  }
  return ok ? 0 : 1;
}

// Binds the values in order to a prepared statement and runs it.
inline void execWith(QSqlQuery& q, const QVariantList& values) {
  for (const QVariant& v : values) q.addBindValue(v);
  q.exec();
}

}  // namespace bench
