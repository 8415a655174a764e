#pragma once
// What the document save benches share: goods in a number of warehouses (both given on the command
// line, so growth can be run), statement and round-trip counting through the database libraries'
// own trace hooks, timing, and the run of one save next to its floors on SQLite and PostgreSQL. A
// floor does exactly the save's minimal writes, one statement per line and row, each prepared once
// per connection: once through Qt SQL and once through the C libraries (sqlite3_*, PQexecPrepared).
//   bench [goods=10000] [warehouses=10,100] [lines=200] [host:port]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "core/Session.h"
#include "core/DocumentLine.h"
#include "db/Schema.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"

namespace bench {

inline int kGoods = 10000, kLines = 200;
inline QList<int> kWarehouses{10, 100};
inline const int kRuns = 11;

inline QString code(int i) { return QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0')); }
inline QString warehouse(int i) { return QStringLiteral("仓库%1").arg(i); }
// The goods of line i of the document: spread over the goods, each line its own goods while there
// are as many goods as lines.
inline QString lineCode(int i) { return code(kGoods >= kLines ? i * (kGoods / kLines) + (kGoods / kLines) / 2 : i % kGoods); }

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

// One statement of a floor: run once per save, or once per line with that line's values.
struct FloorStatement {
  QString sql;   // '?' placeholders
  bool perLine = false;
  std::function<QVariantList(int line, const QString& number, const QString& wh)> values;
};
using Floor = QList<FloorStatement>;

// Line i of the document: its goods, 3 to 7 of them at 2.50.
inline docs::DocumentLine line(int i) {
  docs::DocumentLine l;
  l.code = lineCode(i);
  l.name = QStringLiteral("货品");
  l.category = QStringLiteral("五金");
  l.unit = QStringLiteral("个");
  l.quantity = 3 + i % 5;
  l.price = 2.5;
  l.amount = l.quantity * l.price;
  return l;
}
inline QList<docs::DocumentLine> lines() {
  QList<docs::DocumentLine> out;
  for (int i = 0; i < kLines; ++i) out << line(i);
  return out;
}
inline double linesTotal() {
  double t = 0;
  for (int i = 0; i < kLines; ++i) t += line(i).amount;
  return t;
}

// The floor's part every stock document shares: per line its warehouse row and its goods row
// changed by sign × quantity, and the log row of the save.
inline Floor stockFloor(const QString& kind, int sign) {
  const QString op = sign > 0 ? QStringLiteral("+") : QStringLiteral("-");
  return {{QStringLiteral("update FCkuchun set 库存数量 = 库存数量 %1 ? where 货品编码 = ? and 分仓库名 = ?").arg(op), true,
           [](int i, const QString&, const QString& wh) { return QVariantList{line(i).quantity, lineCode(i), wh}; }},
          {QStringLiteral("update kuchun set 库存数量 = 库存数量 %1 ? where 货品编码 = ?").arg(op), true,
           [](int i, const QString&, const QString&) { return QVariantList{line(i).quantity, lineCode(i)}; }},
          {QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"), false,
           [kind](int, const QString& number, const QString&) {
             return QVariantList{QStringLiteral("bench"), kind, QStringLiteral("保存"), number, QStringLiteral("2024/05/07 10:00:00")};
           }}};
}

// The floor through Qt SQL: each statement prepared once per connection, values bound by position.
inline void qtFloor(db::Connection& c, const Floor& floor, const QString& number, const QString& wh) {
  // Keyed by the database, not the connection object: the next run's may live at the same address.
  static QHash<QString, QList<QSqlQuery>> prepared;
  QList<QSqlQuery>& qs = prepared[c.database().connectionName() + QLatin1Char('|') + c.database().databaseName()];
  if (qs.isEmpty())
    for (const FloorStatement& f : floor) {
      QSqlQuery q(c.database());
      q.prepare(f.sql);
      qs << q;
    }
  const auto run = [&](int i, int line) {
    const QVariantList v = floor[i].values(line, number, wh);
    for (int k = 0; k < v.size(); ++k) qs[i].bindValue(k, v[k]);
    if (!qs[i].exec()) std::fprintf(stderr, "floor: %s\n", qPrintable(qs[i].lastError().text()));
  };
  db::Transaction tx(c);
  for (int i = 0; i < floor.size(); ++i)
    if (floor[i].perLine)
      for (int l = 0; l < kLines; ++l) run(i, l);
  for (int i = 0; i < floor.size(); ++i)
    if (!floor[i].perLine) run(i, 0);
  tx.commit();
}

// The floor through the C libraries, on the connection's own handle: prepared once, values bound
// by position as binary doubles and UTF-8 texts (text parameters on PostgreSQL).
inline void cFloor(db::Connection& c, const Floor& floor, const QString& number, const QString& wh) {
  const QVariant handle = c.database().driver()->handle();
  QList<QVariantList> runs;   // statement index, then values
  for (int i = 0; i < floor.size(); ++i)
    if (floor[i].perLine)
      for (int l = 0; l < kLines; ++l) runs << (QVariantList{i} + floor[i].values(l, number, wh));
  for (int i = 0; i < floor.size(); ++i)
    if (!floor[i].perLine) runs << (QVariantList{i} + floor[i].values(0, number, wh));
  if (c.isSqlite()) {
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    // Keyed by the database too: the next run's handle may live at the same address.
    static QHash<QString, QList<sqlite3_stmt*>> prepared;
    QList<sqlite3_stmt*>& st = prepared[QString::number(quintptr(h)) + QLatin1Char('|') + c.database().databaseName()];
    if (st.isEmpty())
      for (const FloorStatement& f : floor) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v3(h, f.sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        st << s;
      }
    sqlite3_exec(h, "begin immediate", nullptr, nullptr, nullptr);
    for (const QVariantList& r : runs) {
      sqlite3_stmt* s = st[r[0].toInt()];
      for (int k = 1; k < r.size(); ++k) {
        const QVariant& v = r[k];
        if (v.isNull()) {
          sqlite3_bind_null(s, k);
        } else if (v.typeId() == QMetaType::QString) {
          const QByteArray t = v.toString().toUtf8();
          sqlite3_bind_text(s, k, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else {
          sqlite3_bind_double(s, k, v.toDouble());
        }
      }
      if (sqlite3_step(s) != SQLITE_DONE) std::fprintf(stderr, "C floor: %s\n", sqlite3_errmsg(h));
      sqlite3_reset(s);
    }
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    return;
  }
  PGconn* h = *static_cast<PGconn* const*>(handle.constData());
  static QHash<QString, bool> prepared;
  const QString key = QString::number(quintptr(h)) + QLatin1Char('|') + c.database().databaseName();
  if (!prepared.value(key)) {
    for (int i = 0; i < floor.size(); ++i) {
      QString sql = floor[i].sql;
      for (int n = 1; sql.contains(QLatin1Char('?')); ++n) sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(n));
      PQclear(PQprepare(h, QStringLiteral("floor%1").arg(i).toUtf8().constData(), sql.toUtf8().constData(), 0, nullptr));
    }
    prepared[key] = true;
  }
  PQclear(PQexec(h, "begin"));
  for (const QVariantList& r : runs) {
    QList<QByteArray> texts;
    for (int k = 1; k < r.size(); ++k)
      texts << (r[k].isNull() ? QByteArray()
                : r[k].typeId() == QMetaType::QString ? r[k].toString().toUtf8()
                                                      : QByteArray::number(r[k].toDouble(), 'g', 17));
    QList<const char*> params;
    for (int k = 1; k < r.size(); ++k) params << (r[k].isNull() ? nullptr : texts[k - 1].constData());
    PGresult* res = PQexecPrepared(h, QStringLiteral("floor%1").arg(r[0].toInt()).toUtf8().constData(), int(params.size()),
                                   params.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(res) != PGRES_COMMAND_OK) std::fprintf(stderr, "C floor: %s", PQerrorMessage(h));
    PQclear(res);
  }
  PQclear(PQexec(h, "commit"));
}

// One document's save and its floor, each run with the next serial of its own number head.
struct Pair {
  std::function<bool(db::Connection&, const QString& warehouse, int serial)> save;   // false: failed (told)
  Floor floor;
  QString floorHead = QStringLiteral("FL");   // the floors' numbers: "<head>-2024/05/07-nnnn", the C floor's "C" + head
  std::function<void(db::Connection&)> stocked = {};   // set: stocks the generated goods before the runs
};

inline QString numberOf(const QString& head, int serial) {
  return head + QStringLiteral("-2024/05/07-%1").arg(serial, 4, 10, QLatin1Char('0'));
}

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
  app::session().attach(c);
  const double generated = elapsedMs([&] {
    generate(c, warehouses);
    if (pair.stocked) pair.stocked(c);
  });
  const QString wh = warehouse(warehouses / 2);
  int serial = 0, qtSerial = 0, cSerial = 0;
  bool saved = true;
  const auto save = [&] { saved = pair.save(c, wh, ++serial) && saved; };
  const auto floor = [&] { qtFloor(c, pair.floor, numberOf(pair.floorHead, ++qtSerial), wh); };
  const auto cfloor = [&] { cFloor(c, pair.floor, numberOf(QStringLiteral("C") + pair.floorHead, ++cSerial), wh); };
  QList<double> saveMs, floorMs, cMs;
  // Each timed run starts alike: its statements prepared by an untimed first run, and on SQLite the
  // write-ahead log copied back into the database beforehand. Otherwise the copy (as long as the
  // runs themselves) falls into every third run, and with three turns about into more runs of one
  // than of another, which moves the medians.
  const auto timed = [&](const std::function<void()>& action) {
    if (c.isSqlite()) c.tryExecute(QStringLiteral("pragma wal_checkpoint"));
    return elapsedMs(action);
  };
  save();
  floor();
  cfloor();
  // Turn about, so that none always runs on another's warm caches.
  for (int i = 0; i < kRuns && saved; ++i) {
    const QList<std::function<void()>> turn{[&] { saveMs << timed(save); }, [&] { floorMs << timed(floor); },
                                            [&] { cMs << timed(cfloor); }};
    for (int k = 0; k < 3; ++k) turn[(i + k) % 3]();
  }
  db::Connection::countStatements();
  const int saveCount = count(c, save);
  db::Connection::disarmFaults();
  const int statements = db::Connection::statementCount();
  const int floorCount = count(c, floor);
  app::session().detach(c);
  if (!saved) return false;
  const double s = median(saveMs), f = median(floorMs), cf = median(cMs);
  std::printf("%-10s %6d goods %4d warehouses (data %6.0f ms): statements per save %d, %s %5d, floor %5d | "
              "save %7.1f ms, Qt floor %7.1f ms (%.2f), C floor %7.1f ms (%.2f)\n",
              c.isSqlite() ? "SQLite" : "PostgreSQL", kGoods, warehouses, generated, statements,
              c.isSqlite() ? "engine statements" : "round trips", saveCount, floorCount, s, f, s / f, cf, s / cf);
  std::fflush(stdout);
  return true;
}

// SQLite in a temporary folder, then, given "host:port", new databases on that PostgreSQL server;
// "goods=N", "warehouses=N[,N…]" and "lines=N" set the data.
inline int runAll(int argc, char** argv, const Pair& pair) {
  QString server;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QLatin1String("goods=")))
      kGoods = arg.mid(6).toInt();
    else if (arg.startsWith(QLatin1String("lines=")))
      kLines = arg.mid(6).toInt();
    else if (arg.startsWith(QLatin1String("warehouses="))) {
      kWarehouses.clear();
      for (const QString& n : arg.mid(11).split(QLatin1Char(','))) kWarehouses << n.toInt();
    } else
      server = arg;
  }
  std::printf("%d-line save against %d goods, median of %d runs each\n", kLines, kGoods, kRuns);
  bool ok = true;
  for (int warehouses : kWarehouses) {
    QTemporaryDir dir;
    ok = run({db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1}, warehouses, pair) && ok;
  }
  if (!server.isEmpty()) {
    const QStringList hp = server.split(':');
    for (int warehouses : kWarehouses) {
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
