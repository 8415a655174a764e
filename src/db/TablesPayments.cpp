// Purchase payments: their stored lines (business), the line buffer and the one-row line editor
// (working database).
#include "db/Schema.h"

namespace db {

void addPaymentsTables(QList<TableDef>& out) {
  {
    // Every column is text: the amounts are kept as they were typed or shown. ID keeps the rows of
    // one payment in the order they were written.
    TableDef t{QStringLiteral("Fukuan"), Store::Business, {}, {}, {{QStringLiteral("单号")}}};
    t.columns << texts(QStringLiteral("单号 日期 供应商 付款金额 折扣金额 付款类型 收货单号 收货日期 总金额 已付金额 已退金额 "
                                      "未付金额 本次付款 备注"))
              << serial();
    out << t;
  }
  {
    // Column positions are fixed: 13 is the ID the form gives each row.
    TableDef t{QStringLiteral("fukuan_temp"), Store::Work, {}, {}, {}};
    t.columns << texts(QStringLiteral("供应商 日期 单号 付款金额 折扣金额 付款类型 收货单号 收货日期 总金额 已付金额 已退金额 "
                                      "未付金额 本次付款"))
              << integer(QStringLiteral("ID")) << text(QStringLiteral("备注"));
    out << t;
  }
  {
    TableDef t{QStringLiteral("fukuan_tempA"), Store::Work, {}, {}, {}, true};
    t.columns << texts(QStringLiteral("收货单号 收货日期 总金额 已付金额 已退金额 未付金额 本次付款"))
              << integer(QStringLiteral("ID"));
    out << t;
  }
}

}  // namespace db
