// Goods and stock, processes, warehouses, categories, units and unit conversions (business).
#include "db/Schema.h"

namespace db {

namespace {
// Appends A1 to A40 after the columns listed so far, so it is called once a table's fixed columns
// are in. The loop includes 40, and both stock tables get the same names in the same order.
void addProcessColumns(TableDef& t) {
  for (int i = 1; i <= 40; ++i) t.columns << number(QStringLiteral("A%1").arg(i));
}
}  // namespace

// An entry gives its name, store, columns, unique keys and plain indexes in that order. The inner
// braces matter: {{a, b}} is one key over a pair, while {{a}, {b}} is two separate keys.
void addStockTables(QList<TableDef>& out) {
  {
    TableDef t{QStringLiteral("kuchun"), Store::Business, {}, {{QStringLiteral("货品编码")}},
               {{QStringLiteral("货品类别")}, {QStringLiteral("品名规格")}}};
    t.columns << text(QStringLiteral("货品编码")) << text(QStringLiteral("品名规格")) << number(QStringLiteral("单价"))
              << text(QStringLiteral("货品类别")) << text(QStringLiteral("单位")) << text(QStringLiteral("货品属性"))
              << number(QStringLiteral("库存上限")) << number(QStringLiteral("库存下限"))
              << number(QStringLiteral("库存数量")) << number(QStringLiteral("合计数量")) << emptyText(QStringLiteral("选择"));
    addProcessColumns(t);
    t.trimmedIndexes = {{QStringLiteral("货品编码")}};
    // Names and categories can repeat, so those two orders end in the unique code: two goods with
    // one name still have a fixed place when a list is read page by page.
    t.pagingKeys = {{QStringLiteral("货品编码")},
                    {QStringLiteral("品名规格"), QStringLiteral("货品编码")},
                    {QStringLiteral("货品类别"), QStringLiteral("货品编码")}};
    t.fillFactor = 80;
    out << t;
  }
  {
    // One row per warehouse and goods: a code may stand in many warehouses, but once in each. The
    // unique key begins with the warehouse, so the code has an index of its own for reads across
    // warehouses.
    TableDef t{QStringLiteral("FCkuchun"), Store::Business, {},
               {{QStringLiteral("分仓库名"), QStringLiteral("货品编码")}}, {{QStringLiteral("货品编码")}}};
    t.columns << text(QStringLiteral("分仓库名")) << text(QStringLiteral("货品编码")) << text(QStringLiteral("品名规格"))
              << number(QStringLiteral("单价")) << text(QStringLiteral("货品类别")) << text(QStringLiteral("单位"))
              << text(QStringLiteral("货品属性")) << number(QStringLiteral("库存数量"))
              << number(QStringLiteral("合计数量")) << number(QStringLiteral("借出"));
    addProcessColumns(t);
    // The code leads here; AddHP's stock list looks goods up by it with trailing spaces ignored,
    // whatever the warehouse.
    t.trimmedIndexes = {{QStringLiteral("货品编码"), QStringLiteral("分仓库名")}};
    t.pagingKeys = {{QStringLiteral("品名规格"), QStringLiteral("货品编码"), QStringLiteral("分仓库名")}};
    t.fillFactor = 80;
    out << t;
  }
  out << TableDef{QStringLiteral("gxset"), Store::Business,
                  {integer(QStringLiteral("eef")), text(QStringLiteral("工序名称")), text(QStringLiteral("mincen"))},
                  {{QStringLiteral("eef")}, {QStringLiteral("工序名称")}},
                  {}};
  out << TableDef{QStringLiteral("shop"), Store::Business,
                  {text(QStringLiteral("仓库名")), text(QStringLiteral("位置")), text(QStringLiteral("仓库类型")),
                   text(QStringLiteral("期初库存"))},
                  {{QStringLiteral("仓库名")}},
                  {}};
  out << TableDef{QStringLiteral("leibie"), Store::Business,
                  {text(QStringLiteral("货品类别")), text(QStringLiteral("说明")), text(QStringLiteral("tree")),
                   integer(QStringLiteral("nodeno"))},
                  {{QStringLiteral("tree")}},   // two workstations adding at once cannot take one code
                  {}};
  // AddHP offers the units by ID, so the serial column sets their order in its list.
  out << TableDef{QStringLiteral("danwei"), Store::Business,
                  {text(QStringLiteral("计量单位")), serial()},
                  {},
                  {}};
  out << TableDef{QStringLiteral("DwHS"), Store::Business,
                  {number(QStringLiteral("默认数量")), text(QStringLiteral("默认单位")), text(QStringLiteral("货品编码")),
                   text(QStringLiteral("货品名称")), text(QStringLiteral("换算工序")), number(QStringLiteral("换算数量")),
                   text(QStringLiteral("换算单位")), serial()},
                  {},
                  {{QStringLiteral("货品编码")}}};
}

}  // namespace db
