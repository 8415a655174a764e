// Saving a purchase receipt (200 lines against 10000 goods in 10 and in 100 warehouses unless told
// otherwise) next to its floors: per line the two stock updates and the line, then the index row,
// the payable and the log row, prepared once. It prints the statements of one save, the engine's
// statements (SQLite) or round trips (PostgreSQL) of the save and of the floor, and median times.
//   receipt_bench [goods=N] [warehouses=N,N] [lines=N]  SQLite in a temporary folder
//   receipt_bench ... 127.0.0.1:5432  SQLite, then new databases on that PostgreSQL server (role from PGUSER)
#include "DocumentBench.h"
#include "platform/Clock.h"
#include "purchasing/ReceiptService.h"

namespace {

const QString kDate = QStringLiteral("2024/05/07");

bench::Floor receiptFloor() {
  bench::Floor f = bench::stockFloor(QStringLiteral("采购收货"), +1);
  f << bench::FloorStatement{
           QStringLiteral("insert into Csouhuo (进货仓, 货品编码, 品名规格, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, 金额, 供应商, 日期, "
                          "单号, 备注, danwei, 业务员, 退货数量, 采购订单号) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
           true,
           [](int i, const QString& number, const QString& wh) {
             const docs::DocumentLine l = bench::line(i);
             return QVariantList{wh, l.code, l.name, l.category, QString(""), l.unit, l.price, QVariant(), l.quantity, l.amount,
                                 QStringLiteral("供应商"), kDate, number, QString(""), QStringLiteral("个"), QString(""), QString("")};
           }}
    << bench::FloorStatement{
           QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 表, 仓库, 已付金额, 已退金额, 未付款, 执行完毕) "
                          "values (?, ?, ?, ?, ?, ?, ?, '0', '0', ?, '否')"),
           false,
           [](int, const QString& number, const QString& wh) {
             return QVariantList{kDate, QStringLiteral("采购收货"), number, QStringLiteral("供应商"), bench::linesTotal(),
                                 QStringLiteral("Csouhuo"), wh, QString::number(bench::linesTotal())};
           }}
    << bench::FloorStatement{QStringLiteral("insert into YFKminxi (供应商, 记账日期, 单号, 业务类别, 应付金额, 预付金额, 已付金额, 期末结存金额) "
                                            "values (?, ?, ?, ?, ?, 0, 0, 0)"),
                             false, [](int, const QString& number, const QString&) {
                               return QVariantList{QStringLiteral("供应商"), kDate, number, QStringLiteral("采购收货"), bench::linesTotal()};
                             }};
  return f;
}

bool saveOnce(db::Connection& c, const QString& wh, int serial) {
  static const QList<docs::DocumentLine> lines = bench::lines();
  const purchasing::ReceiptHeader h{QDate(2024, 5, 7), QStringLiteral("供应商"), wh, QString(), QStringLiteral("个"),
                                    QStringLiteral("bench")};
  const auto out = purchasing::saveReceipt(c, h, bench::numberOf(QStringLiteral("SH"), serial), lines,
                                           [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) std::fprintf(stderr, "save failed: %s\n", qPrintable(out.message));
  return out.status == docs::SaveOutcome::Saved;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("Purchase receipt. ");
  return bench::runAll(argc, argv, {saveOnce, receiptFloor()});
}
