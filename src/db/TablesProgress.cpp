// The production progress view's work tables (working database): one row per plan header, and
// copies of the plan lines and completion lines of the plans listed. The copies carry the names of
// the business tables they copy and live beside them, one per database.
#include "db/Schema.h"

namespace db {

void addProgressTables(QList<TableDef>& out) {
  {
    TableDef t{QStringLiteral("scjd_temp"), Store::Work, texts(QStringLiteral("生产批次 单号 开工日期 完工日期")), {}, {}};
    t.columns << integer(QStringLiteral("ID"));
    out << t;
  }
  {
    TableDef t{QStringLiteral("ScJH"), Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
    t.columns << texts(QStringLiteral("单号 产品编码 产品名称 单位")) << number(QStringLiteral("生产计划数量"), QString())
              << number(QStringLiteral("未完工数量"), QString());
    out << t;
  }
  {
    TableDef t{QStringLiteral("Scwgb"), Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
    t.columns << texts(QStringLiteral("入库仓 产品编码")) << number(QStringLiteral("数量"), QString())
              << texts(QStringLiteral("开单日期 生产计划单号"));
    out << t;
  }
}

}  // namespace db
