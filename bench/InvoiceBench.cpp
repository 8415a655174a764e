// Saving a 200-line sales invoice against 10000 goods in 10 and in 100 warehouses, next to the
// floor: the same reads, updates and inserts by bare prepared statements in one transaction.
//   invoice_bench                 SQLite in a temporary folder
//   invoice_bench 127.0.0.1:5432  SQLite, then new databases on that PostgreSQL server (role from PGUSER)
#include "DocumentBench.h"
#include "platform/Clock.h"
#include "sales/InvoiceService.h"

namespace {

QList<sales::InvoiceLine> invoiceLines() {
  QList<sales::InvoiceLine> lines;
  for (int i = 0; i < bench::kLines; ++i) {
    sales::InvoiceLine l;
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

QString numberOf(const QString& prefix, int serial) {
  return prefix + QStringLiteral("-2024/05/07-%1").arg(serial, 4, 10, QLatin1Char('0'));
}

bool saveOnce(db::Connection& c, const QString& wh, int serial) {
  static const QList<sales::InvoiceLine> lines = invoiceLines();
  sales::InvoiceHeader h;
  h.date = h.due = QDate(2024, 5, 7);
  h.partner = QStringLiteral("客户");
  h.warehouse = wh;
  h.unit = QStringLiteral("个");
  h.operatorName = QStringLiteral("bench");
  const auto out = sales::saveInvoice(c, h, numberOf("KD", serial), lines, [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
  return out.status == docs::SaveOutcome::Saved;
}

// Per line a read of the goods row and the warehouse row, both stock updates and the line insert;
// then the index row, the receivable and the log row. Statements prepared once.
void floorSave(db::Connection& c, const QString& wh, int serial) {
  static const QList<sales::InvoiceLine> lines = invoiceLines();
  const QString number = numberOf("FL", serial), date = QStringLiteral("2024/05/07");
  db::Transaction tx(c);
  QSqlDatabase d = c.database();
  QSqlQuery g(d), w(d), ug(d), uw(d), ins(d), idx(d), post(d), log(d);
  g.prepare(QStringLiteral("select count(*) from kuchun where 货品编码 = ?"));
  w.prepare(QStringLiteral("select count(*) from FCkuchun where 货品编码 = ? and 分仓库名 = ?"));
  ug.prepare(QStringLiteral("update kuchun set 库存数量 = 库存数量 - ? where 货品编码 = ?"));
  uw.prepare(QStringLiteral("update FCkuchun set 库存数量 = 库存数量 - ? where 货品编码 = ? and 分仓库名 = ?"));
  ins.prepare(QStringLiteral("insert into xskd (单号, 日期, 客户, 出货仓, 业务员, 送货地址, 收款期限, 货品编码, 品名规格, 货品类别, "
                             "货品属性, 单位, 单价, 件数, 数量, 金额, 备注, danwei, 退货数量, 销售订单号) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
  double total = 0;
  for (const auto& l : lines) {
    bench::execWith(g, {l.code});
    g.next();
    bench::execWith(w, {l.code, wh});
    w.next();
    bench::execWith(ug, {l.quantity, l.code});
    bench::execWith(uw, {l.quantity, l.code, wh});
    bench::execWith(ins, {number, date, QStringLiteral("客户"), wh, QString(), QString(), date, l.code, l.name, l.category,
                          l.attribute, l.unit, l.price, QVariant(), l.quantity, l.amount, QString(), QStringLiteral("个"),
                          QString()});
    total += l.amount;
  }
  idx.prepare(QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 仓库, 已付金额, 已退金额, 未付款, 收款期限, 执行完毕) "
                             "values (?, ?, ?, ?, ?, ?, ?, '0', '0', ?, ?, '否')"));
  bench::execWith(idx, {date, QStringLiteral("销售开单"), number, QStringLiteral("客户"), total, QStringLiteral("xskd"), wh,
                        QString::number(total), date});
  post.prepare(QStringLiteral("insert into YSKminxi (客户, 记账日期, 单号, 业务类别, 应收金额, 预收金额, 已收金额, 期末结存金额) "
                              "values (?, ?, ?, ?, ?, 0, 0, 0)"));
  bench::execWith(post, {QStringLiteral("客户"), date, number, QStringLiteral("销售开单"), total});
  log.prepare(QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"));
  bench::execWith(log, {QStringLiteral("bench"), QStringLiteral("销售开单"), QStringLiteral("保存"), number,
                        QStringLiteral("2024/05/07 10:00:00")});
  tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("200-line sales invoice save against %d goods, median of %d runs each\n", bench::kGoods, bench::kRuns);
  return bench::runAll(argc, argv, {saveOnce, floorSave});
}
