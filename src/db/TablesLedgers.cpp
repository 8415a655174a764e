// Report work tables of the partner ledgers (working database): the payables book and the
// payables detail, which the supplier running account fills as well.
#include "db/Schema.h"

namespace db {

void addLedgersTables(QList<TableDef>& out) {
  {
    TableDef t{QStringLiteral("YfzbT"), Store::Work, {}, {}, {}};
    t.columns << text(QStringLiteral("供应商")) << number(QStringLiteral("期初结存"))
              << number(QStringLiteral("本期增加应付款")) << number(QStringLiteral("本期承付应付款"))
              << number(QStringLiteral("期末应付款")) << integer(QStringLiteral("ID"))
              << number(QStringLiteral("原期初结存"), QString());
    out << t;
  }
  {
    // The amounts hold "##0.00" text from the detail and plain numbers from the running account;
    // a column left empty is null.
    TableDef t{QStringLiteral("yfkmx_temp"), Store::Work, {}, {}, {}};
    t.columns << texts(QStringLiteral("供应商 记帐日期 业务类别 单号 预付金额 应付金额 已付金额 期末结存金额"))
              << integer(QStringLiteral("ID")) << texts(QStringLiteral("tim1 tim2"));
    out << t;
  }
}

}  // namespace db
