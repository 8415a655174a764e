// Work tables of the reports (working database): the document lines of a period, as the period
// gatherers copy them, and their sums.
#include "db/Schema.h"

namespace db {

void addReportsTables(QList<TableDef>& out) {
  for (const char* name : {"SalesLinesT", "PurchaseLinesT"}) {
    TableDef t{QString::fromLatin1(name), Store::Work, {}, {}, {}};
    t.columns << texts(QStringLiteral("业务类型 单号 日期 往来单位 仓库 业务员 货品编码 品名规格 货品类别 单位"))
              << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量")) << number(QStringLiteral("单价"))
              << number(QStringLiteral("金额")) << integer(QStringLiteral("方向"));
    out << t;
  }
  TableDef totals{QStringLiteral("SalesTotalsT"), Store::Work, {text(QStringLiteral("分组"))}, {}, {}};
  totals.columns << number(QStringLiteral("数量")) << number(QStringLiteral("金额")) << integer(QStringLiteral("笔数"));
  out << totals;
}

}  // namespace db
