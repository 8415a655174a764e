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
  // A report build's lines before they reach the report's own tables, written in the report's order
  // so that each line's rowid is its place (ID stays empty): signed quantity, amount in cents and,
  // for a goods summary, the factor to the base unit (none for goods without a stock row).
  TableDef built{QStringLiteral("ReportLinesT"), Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
  built.columns << texts(QStringLiteral("业务类型 单号 日期 往来单位 仓库 业务员 货品编码 品名规格 单位 键"))
                << number(QStringLiteral("单价"), QString()) << number(QStringLiteral("数量"), QString())
                << integer(QStringLiteral("分")) << number(QStringLiteral("折算"), QString()) << text(QStringLiteral("折算单位"));
  out << built;
  TableDef totals{QStringLiteral("SalesTotalsT"), Store::Work, {text(QStringLiteral("分组"))}, {}, {}};
  totals.columns << number(QStringLiteral("数量")) << number(QStringLiteral("金额")) << integer(QStringLiteral("笔数"));
  out << totals;
  // The movement reports: one row per line and the total row (Bm 1), as their grids show them by
  // position, then each line's date and document number for the detail print. A line without a
  // quantity or amount keeps it empty.
  for (const char* parties : {"LL_hz 领料部门 领料人", "TL_hz 退料部门 退料人", "JC_hz 部门 入库人", "DB_hz 调出仓 调入仓"}) {
    const QStringList p = QString::fromUtf8(parties).split(QLatin1Char(' '));
    TableDef t{p.at(0), Store::Work, {integer(QStringLiteral("ID")), text(p.at(1)), text(p.at(2))}, {}, {}};
    t.columns << texts(QStringLiteral("货品编码 品名规格 加工工序 单位")) << number(QStringLiteral("数量"), QString())
              << number(QStringLiteral("金额"), QString()) << text(QStringLiteral("备注")) << integer(QStringLiteral("Bm"))
              << texts(QStringLiteral("日期 单号"));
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

  // The goods sales and the purchase reports: every line of a build, the laid-out detail (by
  // position, as its grids show it) and the summaries per goods or supplier. Empty numbers are NULL.
  const auto lineTable = [&](const QString& name, const QString& head, const QString& amount, bool idFirst) {
    TableDef t{name, Store::Work, {}, {}, {}};
    if (idFirst) t.columns << integer(QStringLiteral("ID"));
    t.columns << texts(head) << number(QStringLiteral("单价"), QString()) << number(QStringLiteral("数量"), QString())
              << number(amount, QString());
    if (!idFirst) t.columns << integer(QStringLiteral("ID"));
    out << t;
  };
  lineTable(QStringLiteral("xssp_temp"), QStringLiteral("客户名称 日期 货品编码 单号 类型 品名规格 单位"), QStringLiteral("销售金额"), true);
  lineTable(QStringLiteral("CS_temp"), QStringLiteral("供应商 日期 单号 类型 品名规格 单位"), QStringLiteral("金额"), true);
  lineTable(QStringLiteral("CSsp_temp"), QStringLiteral("供应商 日期 货品编码 单号 类型 品名规格 单位"), QStringLiteral("采购金额"), false);
  const auto laidOut = [&](const QString& name, const QString& head, const QString& amount) {
    TableDef t{name, Store::Work, texts(head), {}, {}};
    t.columns << number(QStringLiteral("数量"), QString()) << text(amount) << integer(QStringLiteral("ID")) << text(QStringLiteral("tim1"));
    out << t;
  };
  laidOut(QStringLiteral("xssp_tempa"), QStringLiteral("类型 单号 日期 客户名称 货品编码 品名规格 单位 单价"), QStringLiteral("销售金额"));
  laidOut(QStringLiteral("cssp_tempa"), QStringLiteral("类型 单号 日期 供应商 货品编码 品名规格 单位 单价"), QStringLiteral("采购金额"));
  laidOut(QStringLiteral("CS_tempa"), QStringLiteral("类型 供应商 日期 单号 品名规格 单位 单价"), QStringLiteral("金额"));
  for (const char* name : {"Axshz", "Acghz"}) {
    TableDef t{QString::fromLatin1(name), Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
    t.columns << texts(QStringLiteral("货品编码 品名规格 单位")) << number(QStringLiteral("数量"), QString())
              << text(QStringLiteral("金额")) << text(QStringLiteral("tim1"));
    out << t;
  }
  out << TableDef{QStringLiteral("Agyshz"), Store::Work,
                  {integer(QStringLiteral("ID")), text(QStringLiteral("供应商")), text(QStringLiteral("金额")), text(QStringLiteral("tim1"))}, {}, {}};
}

}  // namespace db
