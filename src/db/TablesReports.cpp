// Work tables of the reports (working database): the document lines of a period, as the period
// gatherers copy them, and their sums; the movement reports' lines and totals.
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
  // The movement reports: one row per line and the total row (Bm 1), as their grids show them by
  // position. A line without a quantity or amount keeps it empty.
  for (const char* parties : {"LL_hz 领料部门 领料人", "TL_hz 退料部门 退料人", "JC_hz 部门 入库人", "DB_hz 调出仓 调入仓"}) {
    const QStringList p = QString::fromUtf8(parties).split(QLatin1Char(' '));
    TableDef t{p.at(0), Store::Work, {integer(QStringLiteral("ID")), text(p.at(1)), text(p.at(2))}, {}, {}};
    t.columns << texts(QStringLiteral("货品编码 品名规格 加工工序 单位")) << number(QStringLiteral("数量"), QString())
              << number(QStringLiteral("金额"), QString()) << text(QStringLiteral("备注")) << integer(QStringLiteral("Bm"));
    out << t;
  }

  // The sales reports of customers and salespersons: every line of the period, the printable
  // detail (its columns in the order its grids show them), and the two summaries.
  TableDef lines{QStringLiteral("xs_temp"), Store::Work, texts(QStringLiteral("客户 日期 仓库 单号 类型 品名规格 单位")), {}, {}};
  lines.columns << number(QStringLiteral("单价")) << number(QStringLiteral("数量")) << number(QStringLiteral("金额"))
                << integer(QStringLiteral("ID"));
  out << lines;
  TableDef detail{QStringLiteral("xs_tempa"), Store::Work, texts(QStringLiteral("客户 日期 仓库 单号 类型 品名规格 单位 单价")), {}, {}};
  detail.columns << number(QStringLiteral("数量"), QString()) << text(QStringLiteral("金额")) << integer(QStringLiteral("ID"))
                 << text(QStringLiteral("tim1"));
  out << detail;
  const QPair<QString, QString> summaries[] = {{QStringLiteral("Akhhz"), QStringLiteral("客户")},
                                               {QStringLiteral("Ackhz"), QStringLiteral("仓库")}};
  for (const auto& [name, key] : summaries)
    out << TableDef{name, Store::Work, {integer(QStringLiteral("ID")), text(key), text(QStringLiteral("金额")), text(QStringLiteral("tim1"))}, {}, {}};
}

}  // namespace db
