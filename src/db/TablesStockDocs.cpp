// The warehouse transfer and the stocktake: their stored lines (business) and their line buffers
// and one-row line editors (working database), in the column order the grids and exports show.
#include "db/Schema.h"

namespace db {

namespace {
TableDef bufferTable(const QString& name, const QString& columns) {
  TableDef t{name, Store::Work, {integer(QStringLiteral("ID"))}, {}, {}};
  t.columns << texts(columns);
  return t;
}
}  // namespace

void addStockDocsTables(QList<TableDef>& out) {
  {
    // A transfer's lines repeat its header; they are read back by number in ID order.
    TableDef t{QStringLiteral("Cdiaobo"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("调出仓 调入仓 货品编码 品名规格 加工工序 货品类别 货品属性 单位"))
              << number(QStringLiteral("成本价格")) << number(QStringLiteral("件数"), QString())
              << number(QStringLiteral("数量")) << number(QStringLiteral("金额"))
              << texts(QStringLiteral("日期 单号 备注 danwei")) << serial();
    out << t;
  }
  {
    TableDef t{QStringLiteral("Kcpd"), Store::Business, {serial()}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("盘点仓 货品编码 品名规格 加工工序 货品类别 货品属性 单位"))
              << number(QStringLiteral("成本价格")) << number(QStringLiteral("盈亏数量")) << number(QStringLiteral("金额"))
              << texts(QStringLiteral("日期 单号 备注"));
    out << t;
  }
  out << bufferTable(QStringLiteral("CdiaoboA"), QStringLiteral("调出仓 调入仓 货品编码 品名规格 加工工序 货品类别 货品属性 单位 "
                                                                 "件数 数量 成本价格 金额 日期 单号 备注 danwei"));
  out << TableDef{QStringLiteral("CdiaoboB"), Store::Work,
                  texts(QStringLiteral("货品编码 品名规格 加工工序 单位 件数 数量 成本价格 金额 备注")), {}, {}, true};
  out << bufferTable(QStringLiteral("KcpdA"),
                     QStringLiteral("盘点仓 货品编码 品名规格 加工工序 货品类别 货品属性 单位 成本价格 盈亏数量 金额 日期 单号 备注"));
  out << TableDef{QStringLiteral("KcpdB"), Store::Work,
                  texts(QStringLiteral("货品编码 品名规格 加工工序 单位 成本价格 数量 金额 备注")), {}, {}, true};
}

}  // namespace db
