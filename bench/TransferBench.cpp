// Saving a warehouse transfer (200 lines against 10000 goods in 10 and in 100 warehouses unless
// told otherwise) next to its floors: per line the source row lowered only where it holds the
// quantity, the destination row raised and the line, then the index row and the log row, prepared
// once. The goods totals stay as they are.
//   transfer_bench [goods=N] [warehouses=N,N] [lines=N]  SQLite in a temporary folder
//   transfer_bench ... 127.0.0.1:5432  SQLite, then new databases on that PostgreSQL server (role from PGUSER)
#include "DocumentBench.h"
#include "platform/Clock.h"
#include "warehouse/TransferService.h"

namespace {

const QString kDate = QStringLiteral("2024/05/07");

// The destination of a transfer out of `wh`: the first warehouse, or the second out of the first.
QString destinationOf(const QString& wh) { return wh == bench::warehouse(0) ? bench::warehouse(1) : bench::warehouse(0); }

bench::Floor transferFloor() {
  using bench::FloorStatement;
  return {
      FloorStatement{QStringLiteral("update FCkuchun set 库存数量 = 库存数量 - ? where 货品编码 = ? and 分仓库名 = ? and 库存数量 >= ?"), true,
                     [](int i, const QString&, const QString& wh) {
                       const docs::DocumentLine l = bench::line(i);
                       return QVariantList{l.quantity, l.code, wh, l.quantity};
                     }},
      FloorStatement{QStringLiteral("update FCkuchun set 库存数量 = 库存数量 + ? where 货品编码 = ? and 分仓库名 = ?"), true,
                     [](int i, const QString&, const QString& wh) {
                       const docs::DocumentLine l = bench::line(i);
                       return QVariantList{l.quantity, l.code, destinationOf(wh)};
                     }},
      FloorStatement{QStringLiteral("insert into Cdiaobo (调出仓, 调入仓, 货品编码, 品名规格, 加工工序, 货品类别, 货品属性, 单位, 成本价格, 件数, 数量, "
                                    "金额, 日期, 单号, 备注, danwei) values (?, ?, ?, ?, '', ?, '', ?, ?, ?, ?, ?, ?, ?, '', ?)"),
                     true,
                     [](int i, const QString& number, const QString& wh) {
                       const docs::DocumentLine l = bench::line(i);
                       return QVariantList{wh, destinationOf(wh), l.code, l.name, l.category, l.unit, l.price, QVariant(), l.quantity,
                                           l.amount, kDate, number, QStringLiteral("个")};
                     }},
      FloorStatement{QStringLiteral("insert into SearchDG (日期, 业务类型, 单号, 名称, 金额, 备注, 表, 业务员, 执行完毕) "
                                    "values (?, ?, ?, ?, ?, '', ?, '', '否')"),
                     false,
                     [](int, const QString& number, const QString& wh) {
                       return QVariantList{kDate, QStringLiteral("仓库调拔"), number, wh, bench::linesTotal(), QStringLiteral("Cdiaobo")};
                     }},
      FloorStatement{QStringLiteral("insert into Rzhi (操作人, 对象, 属性, 单据, 时间) values (?, ?, ?, ?, ?)"), false,
                     [](int, const QString& number, const QString&) {
                       return QVariantList{QStringLiteral("bench"), QStringLiteral("仓库调拔"), QStringLiteral("保存"), number,
                                           QStringLiteral("2024/05/07 10:00:00")};
                     }}};
}

bool saveOnce(db::Connection& c, const QString& wh, int serial) {
  static const QList<docs::DocumentLine> lines = bench::lines();
  docs::DocumentHeader h{QDate(2024, 5, 7), QString(), wh, QString(), QStringLiteral("个"), QStringLiteral("bench")};
  const auto out = warehouse::saveTransfer(c, h, destinationOf(wh), lines, [](const QString&) { return true; });
  if (out.status != docs::SaveOutcome::Saved) std::fprintf(stderr, "save failed (%d): %s\n", serial, qPrintable(out.message));
  return out.status == docs::SaveOutcome::Saved;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Clock::setFixed(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
  std::printf("Warehouse transfer. ");
  bench::Pair pair{saveOnce, transferFloor()};
  // Every warehouse holds enough of every goods for all the runs.
  pair.stocked = [](db::Connection& c) { c.execute(QStringLiteral("update FCkuchun set 库存数量 = 1000000")); };
  return bench::runAll(argc, argv, pair);
}
