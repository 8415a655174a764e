// Saving a sales invoice (200 lines against 10000 goods in 10 and in 100 warehouses unless told
// otherwise) next to its floors: per line the two stock updates and the line, then the index row,
// the receivable and the log row, prepared once.
//   invoice_bench [goods=N] [warehouses=N,N] [lines=N]  SQLite in a temporary folder
//   invoice_bench ... 127.0.0.1:5432  SQLite, then new databases on that PostgreSQL server (role from PGUSER)
#include "DocumentBench.h"
#include "platform/Clock.h"
#include "sales/InvoiceService.h"

namespace {

const QString kDate = QStringLiteral("2024/05/07");

bench::Floor invoiceFloor() {
  bench::Floor f = bench::stockFloor(QStringLiteral("销售开单"), -1);
  f << bench::FloorStatement{
           QStringLiteral("insert into xskd (单号, 日期, 客户, 出货仓, 业务员, 送货地址, 收款期限, 货品编码, 品名规格, 货品类别, 货品属性, 单位, "
                          "单价, 件数, 数量, 金额, 备注, danwei, 退货数量, 销售订单号) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
           true,
           [](int i, const QString& number, const QString& wh) {
             const docs::DocumentLine l = bench::line(i);
             return QVariantList{number, kDate, QStringLiteral("客户"), wh, QString(""), QString(""), kDate, l.code, l.name, l.category,
                                 QString(""), l.unit, l.price, QVariant(), l.quantity, l.amount, QString(""), QStringLiteral("个"),
                                 QString("")};
           }}
    << bench::FloorStatement{
           QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 仓库, 已付金额, 已退金额, 未付款, 收款期限, 执行完毕) "
                          "values (?, ?, ?, ?, ?, ?, ?, '0', '0', ?, ?, '否')"),
           false,
           [](int, const QString& number, const QString& wh) {
             return QVariantList{kDate, QStringLiteral("销售开单"), number, QStringLiteral("客户"), bench::linesTotal(),
                                 QStringLiteral("xskd"), wh, QString::number(bench::linesTotal()), kDate};
           }}
    << bench::FloorStatement{QStringLiteral("insert into YSKminxi (客户, 记账日期, 单号, 业务类别, 应收金额, 预收金额, 已收金额, 期末结存金额) "
                                            "values (?, ?, ?, ?, ?, 0, 0, 0)"),
                             false, [](int, const QString& number, const QString&) {
                               return QVariantList{QStringLiteral("客户"), kDate, number, QStringLiteral("销售开单"), bench::linesTotal()};
                             }};
  return f;
}

bool saveOnce(db::Connection& c, const QString& wh, int serial) {
  static const QList<docs::DocumentLine> lines = bench::lines();
  sales::InvoiceHeader h;
  h.date = h.due = QDate(2024, 5, 7);
  h.partner = QStringLiteral("客户");
  h.warehouse = wh;
  h.unit = QStringLiteral("个");
  h.operatorName = QStringLiteral("bench");
  const auto out = sales::saveInvoice(c, h, bench::numberOf(QStringLiteral("KD"), serial), lines, [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
  return out.status == docs::SaveOutcome::Saved;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("Sales invoice. ");
  return bench::runAll(argc, argv, {saveOnce, invoiceFloor()});
}
