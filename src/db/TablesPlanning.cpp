// Production plans, material quotas and completions (business): plan lines, quota rows and
// completion lines; the plan's and the material plan's line buffers and one-row line editors
// (working database), in the column order their grids and exports show.
#include "db/Schema.h"

namespace db {

void addPlanningTables(QList<TableDef>& out) {
  {
    // A plan's lines repeat its header; they are read back by number in ID order.
    TableDef t{QStringLiteral("ScJH"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("部门 生产批次 产品编码 产品名称 产品类别 货品属性 单位"))
              << number(QStringLiteral("参考单价")) << number(QStringLiteral("生产计划数量"))
              << number(QStringLiteral("未完工数量")) << number(QStringLiteral("参考金额"))
              << texts(QStringLiteral("开单日期 单号 备注 开工日期 完工日期")) << serial();
    t.trimmedIndexes = {{QStringLiteral("单号")}};   // the explosion finds a plan's lines by number
    out << t;
  }
  {
    // The materials one unit of a product consumes.
    TableDef t{QStringLiteral("yldine"), Store::Business, {serial()}, {}, {{QStringLiteral("所组编码")}}};
    t.columns << texts(QStringLiteral("所组编码 原料编码 原料名称 单位")) << number(QStringLiteral("定额数量"))
              << number(QStringLiteral("参考单价")) << text(QStringLiteral("说明"));
    t.trimmedIndexes = {{QStringLiteral("所组编码")}};   // a product's quota, in the explosion too
    out << t;
  }
  {
    TableDef t{QStringLiteral("scwgb"), Store::Business, {}, {},
               {{QStringLiteral("单号")}, {QStringLiteral("生产计划单号")}}};
    t.columns << texts(QStringLiteral("部门 入库仓 产品编码 产品名称 产品类别 货品属性 单位")) << number(QStringLiteral("单价"))
              << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量"))
              << text(QStringLiteral("加工工序")) << number(QStringLiteral("金额"))
              << texts(QStringLiteral("danwei 开单日期 单号 完工人 备注 生产批次 生产计划单号"))
              << integer(QStringLiteral("scjj")) << serial();
    out << t;
  }
  {
    // The completion's line buffer: its grid shows columns by position (2 产品编码, 3 产品名称,
    // 4 加工工序, 7 单位, 8 件数, 9 数量, 10 单价, 11 金额, 16 备注, 17 ID); the header columns the
    // print repeats on every line fill the free places.
    TableDef t{QStringLiteral("ScwgbA"), Store::Work, {}, {}, {}};
    t.columns << texts(QStringLiteral("部门 入库仓 产品编码 产品名称 加工工序 产品类别 货品属性 单位 件数 数量 单价 金额 "
                                      "开单日期 单号 生产批次 生产计划单号 备注"))
              << integer(QStringLiteral("ID")) << texts(QStringLiteral("完工人 danwei scjj 备用1 备用2 备用3"));
    out << t;
  }
  out << editorRowTable(QStringLiteral("ScwgBB"), QStringLiteral("产品编码 产品名称 加工工序 单位 件数 数量 单价 金额 备注"));
  out << lineBufferTable(QStringLiteral("ScJHA"), QStringLiteral("部门 产品编码 产品名称 产品类别 货品属性 单位 参考单价 "
                                                                  "生产计划数量 参考金额 开工日期 完工日期 开单日期 单号 生产批次 备注 备用"));
  out << TableDef{QStringLiteral("ScJHB"), Store::Work, texts(QStringLiteral("产品编码 产品名称 单位 参考单价 生产量 参考金额 备注")),
                  {}, {}, true};
  out << lineBufferTable(QStringLiteral("SCYLJHA"), QStringLiteral("部门 原料编码 原料名称 原料类别 货品属性 单位 参考单价 计划用料数量 "
                                                                    "参考金额 生产计划单编号 开单日期 单号 生产批次 备注 备用"));
  out << TableDef{QStringLiteral("ScYLjhB"), Store::Work,
                  texts(QStringLiteral("产品编码 产品名称 单位 参考单价 生产量 参考金额 备注")), {}, {}, true};
}

}  // namespace db
