// Receivables ledger, sales invoice, sales order, cash sale and sales return lines (business); their line
// buffers and one-row line editors (working database).
#include "db/Schema.h"

namespace db {

void addSalesTables(QList<TableDef>& out) {
  {
    TableDef t{QStringLiteral("YSKminxi"), Store::Business, {}, {}, {{QStringLiteral("单号")}, {QStringLiteral("客户")}}};
    t.columns << serial() << text(QStringLiteral("客户")) << text(QStringLiteral("记账日期")) << text(QStringLiteral("单号"))
              << text(QStringLiteral("业务类别")) << number(QStringLiteral("应收金额")) << number(QStringLiteral("预收金额"))
              << number(QStringLiteral("已收金额")) << number(QStringLiteral("期末结存金额"));
    t.orderIndexes << partnerLedgerOrder(QStringLiteral("客户"), QStringLiteral("预收金额 应收金额 已收金额"));
    out << t;
  }
  {
    TableDef t{QStringLiteral("xskd"), Store::Business, {}, {}, {{QStringLiteral("单号")}, {QStringLiteral("销售订单号")}}};
    t.columns << texts(QStringLiteral("单号 日期 客户 出货仓 业务员 送货地址 收款期限 货品编码 品名规格 货品类别 货品属性 单位"))
              << number(QStringLiteral("单价")) << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量"))
              << number(QStringLiteral("金额")) << text(QStringLiteral("备注")) << text(QStringLiteral("danwei"))
              << number(QStringLiteral("退货数量")) << text(QStringLiteral("销售订单号")) << serial();
    out << t;
  }
  {
    TableDef t{QStringLiteral("XsDDb"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << serial()
              << texts(QStringLiteral("单号 日期 客户 业务员 交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位"))
              << number(QStringLiteral("单价")) << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量"))
              << number(QStringLiteral("金额")) << text(QStringLiteral("备注")) << text(QStringLiteral("danwei"))
              << number(QStringLiteral("完成数量"));
    t.trimmedIndexes = {{QStringLiteral("单号"), QStringLiteral("货品编码")}};   // the invoiced quantity's line
    out << t;
  }

  // Positions 0 ID, 5 货品编码, 6 品名规格, 9 单位, 10 件数, 11 数量, 12 单价, 13 金额 and 18 备注 are
  // fixed; 备用 is never read or written.
  out << lineBufferTable(QStringLiteral("XSkdA"),
                         QStringLiteral("出货仓 客户 日期 单号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 业务员 "
                                        "收款期限 送货地址 退货数量 备注 销售订单号 备用"));
  out << editorRowTable(QStringLiteral("XSkdB"));
  // Positions 0 ID, 3 货品编码, 4 品名规格, 7 单位, 8 件数, 9 数量, 10 单价, 11 金额 and 16 备注 are
  // fixed; 备用 is never read or written.
  out << lineBufferTable(QStringLiteral("XsddbA"),
                         QStringLiteral("交货日期 合同号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 客户 日期 单号 "
                                        "业务员 备注 备用"));
  out << editorRowTable(QStringLiteral("XsddBb"));
  // The quotation's lines, kept between openings; ID increases with every line added.
  out << lineBufferTable(QStringLiteral("Xsbjb"), QStringLiteral("货品编码 品名规格 单位 单价 数量 金额 货品属性"));
  out << TableDef{QStringLiteral("XsbjbB"), Store::Work, texts(QStringLiteral("货品编码 品名规格 单位 成本价格 数量 金额")), {}, {}, true};

  {
    TableDef t{QStringLiteral("XKXSb"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("单号 日期 客户 出货仓 送货地址 业务员 货品编码 品名规格 货品类别 货品属性 单位 danwei"))
              << number(QStringLiteral("单价")) << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量"))
              << number(QStringLiteral("金额")) << text(QStringLiteral("备注")) << number(QStringLiteral("退货数量")) << serial();
    t.trimmedIndexes = {{QStringLiteral("单号"), QStringLiteral("货品编码")}};   // the returned quantity's line
    out << t;
  }
  // Positions 0 ID, 4 货品编码, 5 品名规格, 8 单位, 9 件数, 10 数量, 11 单价, 12 金额 and 16 备注 are
  // fixed; 备用 is never read or written.
  out << lineBufferTable(QStringLiteral("XKXSbA"),
                         QStringLiteral("单号 日期 客户 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 出货仓 送货地址 "
                                        "业务员 备注 退货数量 备用"));
  out << editorRowTable(QStringLiteral("XKXSbB"), QStringLiteral("货品编码 品名规格 单位 件数 数量 单价 金额 备注"));

  {
    TableDef t{QStringLiteral("XStuihuo"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("单号 日期 客户 退入仓 业务员 货品编码 品名规格 货品类别 货品属性 单位 danwei"))
              << number(QStringLiteral("单价")) << number(QStringLiteral("件数"), QString()) << number(QStringLiteral("数量"))
              << number(QStringLiteral("金额")) << text(QStringLiteral("备注")) << text(QStringLiteral("销售单号")) << serial();
    out << t;
  }
  // Positions 0 ID, 2 货品编码, 3 品名规格, 6 单位, 7 件数, 8 数量, 9 单价, 10 金额, 15 备注 and 16
  // 销售单号 are fixed; 备用1 and 备用2 are never read or written.
  out << lineBufferTable(QStringLiteral("XStuihuoA"),
                         QStringLiteral("单号 货品编码 品名规格 货品类别 货品属性 单位 件数 数量 单价 金额 退入仓 客户 日期 备用1 备注 "
                                        "销售单号 备用2"));
  out << editorRowTable(QStringLiteral("XStuihuoB"), QStringLiteral("货品编码 品名规格 单位 件数 数量 单价 金额 备注 销售单号"));
}

}  // namespace db
