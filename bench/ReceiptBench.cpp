// Saving a 200-line purchase receipt against 10000 goods in 10 and in 100 warehouses, next to the
// floor: the same reads, inserts and updates by bare prepared statements in one transaction. For
// each it prints the statements (SQLite) or round trips (PostgreSQL) of one save and the median
// times of both.
//   receipt_bench                 SQLite in a temporary folder
//   receipt_bench 127.0.0.1:5432  SQLite, then new databases on that PostgreSQL server (role from PGUSER)
#include "DocumentBench.h"
#include "platform/Clock.h"
#include "purchasing/ReceiptService.h"

namespace {

QList<purchasing::ReceiptLine> receiptLines() {
  QList<purchasing::ReceiptLine> lines;
  for (int i = 0; i < bench::kLines; ++i) {
    purchasing::ReceiptLine l;
    l.code = bench::lineCode(i);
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

bool saveOnce(db::Connection& c, const QString& wh, int serial) {
  static const QList<purchasing::ReceiptLine> lines = receiptLines();
  const purchasing::ReceiptHeader h{QDate(2024, 5, 7), QStringLiteral("供应商"), wh, QString(), QStringLiteral("个"),
                                    QStringLiteral("bench")};
  const auto out = purchasing::saveReceipt(c, h, QStringLiteral("SH-2024/05/07-%1").arg(serial, 4, 10, QLatin1Char('0')),
                                           lines, [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
  return out.status == docs::SaveOutcome::Saved;
}

void floorOnce(db::Connection& c, const QString& wh, int serial) {
  static const QList<purchasing::ReceiptLine> lines = receiptLines();
  floorSave(c, QStringLiteral("FL-2024/05/07-%1").arg(serial, 4, 10, QLatin1Char('0')), wh, lines);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("200-line receipt save against %d goods, median of %d runs each\n", bench::kGoods, bench::kRuns);
  return bench::runAll(argc, argv, {saveOnce, floorOnce});
}
