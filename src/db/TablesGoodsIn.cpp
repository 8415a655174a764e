// The goods-in document: its lines (business), its line buffer and one-row line editor (working
// database).
#include "db/Schema.h"

namespace db {

void addGoodsInTables(QList<TableDef>& out) {
  {
    // scjj is 1 on the lines of a document that wrote wage lines, null otherwise.
    TableDef t{QStringLiteral("CPjc"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("入库仓 入库人 货品编码 品名规格 加工工序 货品类别 货品属性 单位"))
              << number(QStringLiteral("成本价格")) << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量"))
              << number(QStringLiteral("金额")) << texts(QStringLiteral("日期 单号 备注 danwei 部门 生产批次 生产计划单号"))
              << integer(QStringLiteral("scjj")) << serial();
    t.trimmedIndexes = {{QStringLiteral("单号")}};   // the delete and browsing find a document's lines by number
    out << t;
  }
  // The grid shows columns by position: 0 ID, 3 货品编码, 4 品名规格, 5 加工工序, 8 单位, 9 件数, 10 数量,
  // 11 成本价格, 12 金额, 15 备注; the other columns fill the free places, four spares make 24.
  out << lineBufferTable(QStringLiteral("CPjcA"), QStringLiteral("货品类别 货品属性 货品编码 品名规格 加工工序 生产计划单号 单号 单位 件数 "
                                                                  "数量 成本价格 金额 日期 入库仓 备注 部门 入库人 生产批次 danwei "
                                                                  "备用1 备用2 备用3 备用4"));
  out << editorRowTable(QStringLiteral("CPjcB"), QStringLiteral("货品编码 品名规格 加工工序 单位 件数 数量 成本价格 金额 备注"));
}

}  // namespace db
