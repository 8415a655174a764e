// Production planning (business): the material plan lines and the open material need.
#include "db/Schema.h"

namespace db {

void addProductionTables(QList<TableDef>& out) {
  {
    TableDef t{QStringLiteral("ScylJH"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("单号 开单日期 部门 生产批次 生产计划单编号 原料类别 原料编码 原料名称 单位 货品属性"))
              << number(QStringLiteral("参考单价")) << number(QStringLiteral("计划用料数量"))
              << number(QStringLiteral("未领用数量")) << number(QStringLiteral("参考金额")) << text(QStringLiteral("备注"))
              << serial();
    out << t;
  }
  {
    // One row per material, its code stored trimmed and unique.
    TableDef t{QStringLiteral("scquehuo"), Store::Business, {serial()}, {{QStringLiteral("原料编码")}}, {}};
    t.columns << texts(QStringLiteral("原料编码 原料名称 单位")) << number(QStringLiteral("参考单价"))
              << number(QStringLiteral("计划用料数量")) << text(QStringLiteral("选择"));
    out << t;
  }
}

}  // namespace db
