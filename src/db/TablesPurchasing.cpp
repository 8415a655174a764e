// Document index, payables ledger, purchase receipt, purchase order and purchase return lines (business);
// their line buffers and one-row line editors (working database).
#include "db/Schema.h"

namespace db {

namespace {
// The null QString passed as the default leaves the column without one, so a row that does not set
// the value holds NULL. That keeps "not entered" apart from an entered 0.
ColumnDef optionalNumber(const QString& n) { return number(n, QString()); }
}  // namespace

// Definitions are only appended to the caller's list; no database is touched here. Each document
// has three tables with separate column lists, such as Csouhuo, CsouhuoA and CsouhuoB, so a column
// added to or renamed in one does not follow in the others.
void addPurchasingTables(QList<TableDef>& out) {
  {
    // 单号 is the unique key, so a document number can stand here once, whatever its 业务类型. The index
    // is one composite of type, then date: it helps a search by type, or by type within a period,
    // but not by date alone.
    TableDef t{QStringLiteral("SearchDG"), Store::Business, {}, {{QStringLiteral("单号")}},
               {{QStringLiteral("业务类型"), QStringLiteral("日期")}}};
    // 金额 is numeric, but 已付金额, 已退金额 and 未付款 are text: compared as stored, "100" sorts before "20",
    // so they need converting before arithmetic or ordering.
    t.columns << text(QStringLiteral("日期")) << text(QStringLiteral("业务类型")) << text(QStringLiteral("单号"))
              << text(QStringLiteral("名称")) << number(QStringLiteral("金额")) << text(QStringLiteral("备注"))
              << text(QStringLiteral("表")) << text(QStringLiteral("业务员")) << text(QStringLiteral("仓库"))
              << text(QStringLiteral("已付金额")) << text(QStringLiteral("已退金额")) << text(QStringLiteral("未付款"))
              << text(QStringLiteral("合同号")) << text(QStringLiteral("收款期限")) << text(QStringLiteral("执行完毕"))
              << serial();
    // The list stores a copy, so keys, columns and indexes must all be set on t before this point.
    out << t;
  }
  {
    // Two separate single-column indexes, neither unique: a document number or a supplier may
    // recur over many ledger rows.
    TableDef t{QStringLiteral("YFKminxi"), Store::Business, {}, {},
               {{QStringLiteral("单号")}, {QStringLiteral("供应商")}}};
    t.columns << serial() << text(QStringLiteral("供应商")) << text(QStringLiteral("记账日期"))
              << text(QStringLiteral("单号")) << text(QStringLiteral("业务类别")) << number(QStringLiteral("应付金额"))
              << number(QStringLiteral("预付金额")) << number(QStringLiteral("已付金额"))
              << number(QStringLiteral("期末结存金额"));
    // The amounts are named as prepaid, due, paid, which is not the column order above (due,
    // prepaid, paid). The receivables ledger passes its amounts in the same sequence, so keep the
    // two alike.
    t.orderIndexes << partnerLedgerOrder(QStringLiteral("供应商"), QStringLiteral("预付金额 应付金额 已付金额"));
    out << t;
  }
  {
    // The second index finds the receipt lines that belong to a purchase order without scanning
    // the table.
    TableDef t{QStringLiteral("Csouhuo"), Store::Business, {}, {},
               {{QStringLiteral("单号")}, {QStringLiteral("采购订单号")}}};
    t.columns << text(QStringLiteral("进货仓")) << text(QStringLiteral("货品编码")) << text(QStringLiteral("品名规格"))
              << text(QStringLiteral("货品类别")) << text(QStringLiteral("货品属性")) << text(QStringLiteral("单位"))
              << number(QStringLiteral("成本价格")) << optionalNumber(QStringLiteral("件数"))
              << number(QStringLiteral("数量")) << number(QStringLiteral("金额")) << text(QStringLiteral("供应商"))
              << text(QStringLiteral("日期")) << text(QStringLiteral("单号")) << text(QStringLiteral("备注"))
              << text(QStringLiteral("danwei")) << text(QStringLiteral("业务员")) << number(QStringLiteral("退货数量"))
              << text(QStringLiteral("采购订单号")) << serial();
    out << t;
  }
  {
    TableDef t{QStringLiteral("CgddB"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    // ID comes first here but last in Csouhuo and Ctuihuo, so code that addresses columns by
    // position cannot be shared between them.
    t.columns << serial() << text(QStringLiteral("交货日期")) << text(QStringLiteral("合同号"))
              << text(QStringLiteral("货品编码")) << text(QStringLiteral("品名规格")) << text(QStringLiteral("货品类别"))
              << text(QStringLiteral("货品属性")) << text(QStringLiteral("单位")) << number(QStringLiteral("单价"))
              << optionalNumber(QStringLiteral("件数")) << number(QStringLiteral("数量"))
              << number(QStringLiteral("完成数量")) << number(QStringLiteral("金额")) << text(QStringLiteral("供应商"))
              << text(QStringLiteral("日期")) << text(QStringLiteral("单号")) << text(QStringLiteral("备注"))
              << text(QStringLiteral("业务员")) << text(QStringLiteral("danwei"));
    // Both columns form one index, which is not declared unique: an order may hold the same goods
    // on two lines.
    t.trimmedIndexes = {{QStringLiteral("单号"), QStringLiteral("货品编码")}};   // the received quantity's line
    out << t;
  }
  {
    // 收货单号 ties a return line to its receipt and is indexed apart from the return's own 单号.
    TableDef t{QStringLiteral("Ctuihuo"), Store::Business, {}, {}, {{QStringLiteral("单号")}, {QStringLiteral("收货单号")}}};
    t.columns << text(QStringLiteral("单号")) << text(QStringLiteral("日期")) << text(QStringLiteral("供应商"))
              << text(QStringLiteral("退货仓")) << text(QStringLiteral("业务员")) << text(QStringLiteral("货品编码"))
              << text(QStringLiteral("品名规格")) << text(QStringLiteral("货品类别")) << text(QStringLiteral("货品属性"))
              << text(QStringLiteral("单位")) << text(QStringLiteral("danwei")) << number(QStringLiteral("数量"))
              << number(QStringLiteral("成本价格")) << number(QStringLiteral("金额")) << optionalNumber(QStringLiteral("件数"))
              << text(QStringLiteral("备注")) << text(QStringLiteral("收货单号")) << serial();
    out << t;
  }

  // Positions 0 ID, 2 货品编码, 3 品名规格, 6 单位, 7 件数, 8 数量, 9 成本价格, 10 金额 are fixed;
  // 16 备注 and 17 采购订单号 are shown under their names; 备用 is never read or written.
  out << lineBufferTable(QStringLiteral("CsouhuoA"),
                     QStringLiteral("进货仓 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 成本价格 金额 供应商 日期 单号 "
                                    "退货数量 业务员 备注 采购订单号 备用"));
  out << editorRowTable(QStringLiteral("CsouhuoB"));
  // Positions 0 ID, 3 货品编码, 4 品名规格, 7 单位, 8 件数, 9 数量, 10 单价, 11 金额 are fixed; 16 备注 is shown.
  out << lineBufferTable(QStringLiteral("CgddBA"),
                     QStringLiteral("交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 供应商 日期 单号 "
                                    "备用1 备注 备用2 备用3"));
  out << editorRowTable(QStringLiteral("CgddBB"));
  // Positions 0 ID, 2 货品编码, 3 品名规格, 6 单位, 7 件数, 8 数量, 9 成本价格, 10 金额, 15 备注 and 16
  // 收货单号 are fixed; 备用 is never read or written.
  out << lineBufferTable(QStringLiteral("CtuihuoA"),
                         QStringLiteral("单号 货品编码 品名规格 日期 供应商 单位 件数 数量 成本价格 金额 退货仓 业务员 货品类别 "
                                        "货品属性 备注 收货单号 备用"));
  // The columns are listed because this editor also carries 收货单号; the receipt and order editors
  // above take the helper's default list.
  out << editorRowTable(QStringLiteral("CtuihuoB"), QStringLiteral("货品编码 品名规格 单位 件数 数量 成本价格 金额 备注 收货单号"));
}

}  // namespace db
