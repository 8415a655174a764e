// Saving a 200-line purchase receipt against 10000 goods in 10 warehouses, next to the floor: the
// same reads, inserts and updates by bare prepared statements in one transaction.
//   receipt_bench                 SQLite in a temporary folder
//   receipt_bench 127.0.0.1:5432  a new database on that PostgreSQL server (role from PGUSER)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Connection.h"
#include "platform/Transaction.h"
#include "purchasing/ReceiptService.h"
#include "core/AppState.h"

namespace {
const int kGoods = 10000, kWarehouses = 10, kLines = 200, kRuns = 7;

QString code(int i) { return QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')); }
QString warehouse(int i) { return QStringLiteral("仓库%1").arg(i); }

void generate(db::Connection& c) {
  db::Transaction tx(c);
  QSqlQuery shop(c.database()), goods(c.database()), row(c.database());
  shop.prepare(QStringLiteral("insert into shop (仓库名) values (?)"));
  goods.prepare(QStringLiteral("insert into kuchun (货品编码, 品名规格, 单价, 货品类别, 单位, 货品属性, 库存数量) values (?, ?, ?, ?, ?, ?, 0)"));
  row.prepare(QStringLiteral("insert into FCkuchun (分仓库名, 货品编码, 品名规格, 单位, 库存数量) values (?, ?, ?, ?, 0)"));
  for (int w = 0; w < kWarehouses; ++w) {
    shop.addBindValue(warehouse(w));
    shop.exec();
  }
  for (int g = 0; g < kGoods; ++g) {
    for (const QVariant& v : QVariantList{code(g), QStringLiteral("货品%1").arg(g), 1.0 + g % 97, QStringLiteral("五金"),
                                          QStringLiteral("个"), QStringLiteral("原材料")})
      goods.addBindValue(v);
    goods.exec();
    for (int w = 0; w < kWarehouses; ++w) {
      for (const QVariant& v : QVariantList{warehouse(w), code(g), QStringLiteral("货品%1").arg(g), QStringLiteral("个")})
        row.addBindValue(v);
      row.exec();
    }
  }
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
void floorSave(db::Connection& c, const QString& number, const QList<purchasing::ReceiptLine>& lines) {
  db::Transaction tx(c);
  QSqlDatabase d = c.database();
  QSqlQuery g(d), w(d), ug(d), uw(d), ins(d), idx(d), pay(d), log(d);
  g.prepare(QStringLiteral("select count(*) from kuchun where 货品编码 = ?"));
  w.prepare(QStringLiteral("select count(*) from FCkuchun where 货品编码 = ? and 分仓库名 = ?"));
  ug.prepare(QStringLiteral("update kuchun set 库存数量 = 库存数量 + ? where 货品编码 = ?"));
  uw.prepare(QStringLiteral("update FCkuchun set 库存数量 = 库存数量 + ? where 货品编码 = ? and 分仓库名 = ?"));
  ins.prepare(QStringLiteral("insert into Csouhuo (进货仓, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, 金额, 供应商, "
                             "日期, 单号, 备注, danwei, 业务员, 退货数量, 采购订单号) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
  const QString wh = warehouse(3);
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

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  return v.at(v.size() / 2);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  QTemporaryDir dir;
  db::Target target{db::Engine::Sqlite, dir.path() + QStringLiteral("/bench.db"), {}, -1};
  if (argc > 1) {
    const QStringList hp = QString::fromLocal8Bit(argv[1]).split(':');
    target = {db::Engine::Postgres, hp.value(0), QStringLiteral("lorvan_bench_%1").arg(QCoreApplication::applicationPid()),
              hp.value(1).toInt()};
  }
  db::Connection c;
  if (!c.open(target)) {
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(target.describe()), qPrintable(c.lastError()));
    return 1;
  }
  const QString err = db::createDatabase(c, db::Store::Business);
  if (!err.isEmpty()) {
    std::fprintf(stderr, "schema: %s\n", qPrintable(err));
    return 1;
  }
  app::state().MainConn = &c;
  QElapsedTimer t;
  t.start();
  generate(c);
  std::printf("%s: %d goods x %d warehouses generated in %lld ms\n", c.isSqlite() ? "SQLite" : "PostgreSQL", kGoods,
              kWarehouses, t.elapsed());

  const QList<purchasing::ReceiptLine> lines = receiptLines();
  const purchasing::ReceiptHeader h{QDate(2024, 5, 7), QStringLiteral("供应商"), warehouse(3), QString(), QStringLiteral("个"),
                                    QStringLiteral("bench")};
  QList<double> saveMs, floorMs;
  for (int run = 0; run < kRuns; ++run) {
    t.restart();
    const auto out = purchasing::saveReceipt(c, h, QStringLiteral("SH-2024/05/07-%1").arg(run + 1, 4, 10, QLatin1Char('0')),
                                             lines, [](const QString&) { return true; });
    saveMs << t.nsecsElapsed() / 1e6;
    if (out.status != docs::SaveOutcome::Saved) {
      std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
      return 1;
    }
    t.restart();
    floorSave(c, QStringLiteral("FL-2024/05/07-%1").arg(run + 1, 4, 10, QLatin1Char('0')), lines);
    floorMs << t.nsecsElapsed() / 1e6;
  }
  const double s = median(saveMs), f = median(floorMs);
  std::printf("200-line receipt save: %.1f ms (median of %d); floor: %.1f ms; ratio %.2f\n", s, kRuns, f, s / f);
  app::state().MainConn = nullptr;
  c.close();
  if (target.engine == db::Engine::Postgres) {
    db::Connection admin;
    db::Target t2 = target;
    t2.database = QStringLiteral("postgres");
    if (admin.open(t2, false)) admin.tryExecute(QStringLiteral("drop database if exists %1").arg(target.database));
  }
  return 0;
}
