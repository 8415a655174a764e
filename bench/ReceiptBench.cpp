// Saving a 200-line purchase receipt against 10000 goods in 10 and in 100 warehouses, next to the
// floor: the same reads, inserts and updates by bare prepared statements in one transaction. For
// each it prints the statements (SQLite) or round trips (PostgreSQL) of one save and the median
// times of both.
//   receipt_bench                 SQLite in a temporary folder
//   receipt_bench 127.0.0.1:5432  SQLite, then new databases on that PostgreSQL server (role from PGUSER)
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

#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "purchasing/ReceiptService.h"
#include "core/AppState.h"

namespace {
const int kGoods = 10000, kLines = 200, kRuns = 11;

QString code(int i) { return QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')); }
QString warehouse(int i) { return QStringLiteral("仓库%1").arg(i); }

void generate(db::Connection& c, int warehouses) {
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

QList<purchasing::ReceiptLine> receiptLines() {
  QList<purchasing::ReceiptLine> lines;
  for (int i = 0; i < kLines; ++i) {
    purchasing::ReceiptLine l;
    l.code = code(i * (kGoods / kLines) + 7);
    l.name = QStringLiteral("货品");
    l.category = QStringLiteral("五金");
    l.unit = QStringLiteral("个");
    l.quantity = 3 + i % 5;
    l.price = 2.5;
    l.amount = l.quantity * l.price;
    lines << l;
  }
  return lines;
}

// The floor: per line a read of the goods row and the warehouse row, both stock updates and the
// line insert; then the index row, the payable and the log row. Statements prepared once.
void floorSave(db::Connection& c, const QString& number, const QString& wh, const QList<purchasing::ReceiptLine>& lines) {
  db::Transaction tx(c);
  QSqlDatabase d = c.database();
  QSqlQuery g(d), w(d), ug(d), uw(d), ins(d), idx(d), pay(d), log(d);
  g.prepare(QStringLiteral("select count(*) from kuchun where 货品编码 = ?"));
  w.prepare(QStringLiteral("select count(*) from FCkuchun where 货品编码 = ? and 分仓库名 = ?"));
  ug.prepare(QStringLiteral("update kuchun set 库存数量 = 库存数量 + ? where 货品编码 = ?"));
  uw.prepare(QStringLiteral("update FCkuchun set 库存数量 = 库存数量 + ? where 货品编码 = ? and 分仓库名 = ?"));
  ins.prepare(QStringLiteral("insert into Csouhuo (进货仓, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, 金额, 供应商, "
                             "日期, 单号, 备注, danwei, 业务员, 退货数量, 采购订单号) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
  double total = 0;
  for (const auto& l : lines) {
    g.addBindValue(l.code);
    g.exec();
    g.next();
    w.addBindValue(l.code);
    w.addBindValue(wh);
    w.exec();
    w.next();
    for (QSqlQuery* u : {&ug, &uw}) {
      u->addBindValue(l.quantity);
      u->addBindValue(l.code);
      if (u == &uw) u->addBindValue(wh);
      u->exec();
    }
    for (const QVariant& v : QVariantList{wh, l.code, l.name, l.category, l.attribute, l.unit, l.price, QVariant(), l.quantity,
                                          l.amount, QStringLiteral("供应商"), QStringLiteral("2024/05/07"), number, QString(),
                                          QStringLiteral("个"), QString(), QString()})
      ins.addBindValue(v);
    ins.exec();
    total += l.amount;
  }
  idx.prepare(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 已付金额, 已退金额, 未付款, 执行完毕) "
                             "values (?, ?, ?, ?, ?, ?, '0', '0', ?, '否')"));
  for (const QVariant& v : QVariantList{QStringLiteral("2024/05/07"), QStringLiteral("采购收货"), number, QStringLiteral("供应商"),
                                        total, QStringLiteral("Csouhuo"), QString::number(total)})
    idx.addBindValue(v);
  idx.exec();
  pay.prepare(QStringLiteral("insert into YFKminxi (供应商, 记账日期, 单号, 业务类别, 应付金额, 预付金额, 已付金额, 期末结存金额) "
                             "values (?, ?, ?, ?, ?, 0, 0, 0)"));
  for (const QVariant& v : QVariantList{QStringLiteral("供应商"), QStringLiteral("2024/05/07"), number, QStringLiteral("采购收货"), total})
    pay.addBindValue(v);
  pay.exec();
  log.prepare(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"));
  for (const QVariant& v : QVariantList{QStringLiteral("bench"), QStringLiteral("采购收货"), QStringLiteral("保存"), number,
                                        QStringLiteral("2024/05/07 10:00:00")})
    log.addBindValue(v);
  log.exec();
  tx.commit();
}

// Statements SQLite starts, or round trips to the PostgreSQL server (each ends with the server
// ready for the next query), while `action` runs.
int traceStatements(unsigned, void* counter, void*, void*) {
  ++*static_cast<int*>(counter);
  return 0;
}

int count(db::Connection& c, const std::function<void()>& action) {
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

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.at(v.size() / 2);
}

double elapsedMs(const std::function<void()>& action) {
  QElapsedTimer t;
  t.start();
  action();
  return t.nsecsElapsed() / 1e6;
}

// One data set, one engine: returns false when the database cannot be used.
bool run(const db::Target& target, int warehouses) {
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

  const QList<purchasing::ReceiptLine> lines = receiptLines();
  const QString wh = warehouse(warehouses / 2);
  const purchasing::ReceiptHeader h{QDate(2024, 5, 7), QStringLiteral("供应商"), wh, QString(), QStringLiteral("个"),
                                    QStringLiteral("bench")};
  int serial = 0;
  bool saved = true;
  const auto save = [&] {
    const auto out = purchasing::saveReceipt(c, h, QStringLiteral("SH-2024/05/07-%1").arg(++serial, 4, 10, QLatin1Char('0')),
                                             lines, [](const QString&) { return true; });
    if (out.status != docs::SaveOutcome::Saved) {
      std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
      saved = false;
    }
  };
  int floorSerial = 0;
  const auto floor = [&] {
    floorSave(c, QStringLiteral("FL-2024/05/07-%1").arg(++floorSerial, 4, 10, QLatin1Char('0')), wh, lines);
  };
  QList<double> saveMs, floorMs;
  // Turn about, so that neither always runs on the other's warm caches; on SQLite each starts with
  // the log written back, so that neither pays for writing back the other's pages.
  const auto timed = [&](const std::function<void()>& action) {
    if (c.isSqlite()) c.select(QStringLiteral("pragma wal_checkpoint(truncate)"));
    return elapsedMs(action);
  };
  for (int i = 0; i < kRuns && saved; ++i) {
    if (i % 2) floorMs << timed(floor);
    saveMs << timed(save);
    if (!(i % 2)) floorMs << timed(floor);
  }
  const int saveCount = count(c, save), floorCount = count(c, floor);
  if (!saved) return false;
  const double s = median(saveMs), f = median(floorMs);
  std::printf("%-10s %4d warehouses (data %6.0f ms): %s %5d, floor %5d | save %6.1f ms, floor %6.1f ms, ratio %.2f\n",
              c.isSqlite() ? "SQLite" : "PostgreSQL", warehouses, generated, c.isSqlite() ? "statements " : "round trips",
              saveCount, floorCount, s, f, s / f);
  std::fflush(stdout);
  app::state().MainConn = nullptr;
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("200-line receipt save against %d goods, median of %d runs each\n", kGoods, kRuns);
  bool ok = true;
  for (int warehouses : {10, 100}) {
    QTemporaryDir dir;
    ok = run({db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1}, warehouses) && ok;
  }
  if (argc > 1) {
    const QStringList hp = QString::fromLocal8Bit(argv[1]).split(':');
    for (int warehouses : {10, 100}) {
      const db::Target target{db::Engine::Postgres, hp.value(0),
                              QStringLiteral("lorvan_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(warehouses),
                              hp.value(1).toInt()};
      ok = run(target, warehouses) && ok;
      db::Connection admin;
      db::Target maintenance = target;
      maintenance.database = QStringLiteral("postgres");
      if (admin.open(maintenance, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target.database));
    }
  }
  return ok ? 0 : 1;
}
