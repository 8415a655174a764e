// Work tables of the production reports (working database), their columns in the order the grids
// show them: the completion summary and detail, the plan detail and the plan summary.
#include "db/Schema.h"

namespace db {

void addProductionReportsTables(QList<TableDef>& out) {
  // The completion summary's texts as its grid shows them; tim1 is never written.
  out << TableDef{QStringLiteral("scwghz"), Store::Work,
                  {text(QStringLiteral("产品编码")), text(QStringLiteral("产品名称")), text(QStringLiteral("单位")),
                   text(QStringLiteral("生产数量")), integer(QStringLiteral("ID")), text(QStringLiteral("tim1"))},
                  {},
                  {}};
  // The completion detail: no column has a default, so a column a row does not set stays NULL.
  TableDef detail{QStringLiteral("scwg_temp"), Store::Work, texts(QStringLiteral("产品编码 产品名称 日期 入库仓 生产批次 单位")), {}, {}};
  detail.columns << number(QStringLiteral("数量"), QString()) << integer(QStringLiteral("ID")) << text(QStringLiteral("tim1"))
                 << text(QStringLiteral("单号"));
  out << detail;
  TableDef plan{QStringLiteral("scjhmx"), Store::Work, texts(QStringLiteral("生产批次 单号 产品编码 产品名称 单位")), {}, {}};
  plan.columns << number(QStringLiteral("参考单价"), QString()) << number(QStringLiteral("计划数量"), QString())
               << text(QStringLiteral("参考金额")) << integer(QStringLiteral("ID")) << text(QStringLiteral("tim1"));
  out << plan;
  TableDef planSums{QStringLiteral("scjh_hz"), Store::Work, texts(QStringLiteral("产品编码 产品名称 单位 计划总数量 参考总金额")), {}, {}};
  planSums.columns << integer(QStringLiteral("ID")) << text(QStringLiteral("tim1"));
  out << planSums;
}

}  // namespace db
