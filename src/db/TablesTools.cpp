// Tool loans and the tool movement journal (business). The lists show whole rows, so the columns
// stand in this order, the key first.
#include "db/Schema.h"

namespace db {

void addToolsTables(QList<TableDef>& out) {
  {
    // One row per loan or issue; 借出时间 is the loan's key and stays unique.
    TableDef t{QStringLiteral("gongumx"), Store::Business, {serial()}, {{QStringLiteral("借出时间")}},
               {{QStringLiteral("未还")}}};
    t.columns << texts(QStringLiteral("部门 姓名 借出时间 仓库 货品编码 工具名")) << number(QStringLiteral("数量"))
              << text(QStringLiteral("单位")) << text(QStringLiteral("属性")) << number(QStringLiteral("未还"));
    out << t;
  }
  {
    TableDef t{QStringLiteral("GgMX_M"), Store::Business, {serial()}, {},
               {{QStringLiteral("借出时间")}, {QStringLiteral("时间")}}};
    t.columns << texts(QStringLiteral("部门 姓名 时间 仓库 货品编码 工具名")) << number(QStringLiteral("数量"))
              << texts(QStringLiteral("单位 属性 借出时间"));
    out << t;
  }
}

}  // namespace db
