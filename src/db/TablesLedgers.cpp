// Report work tables of the partner ledgers (working database): for payables and receivables
// alike, the book, and the detail, which the running account fills as well.
#include "db/Schema.h"

namespace db {

namespace {

void addSide(QList<TableDef>& out, const QString& bookTable, const QString& partner, const QString& movements,
             const QString& detailTable, const QString& amounts) {
  {
    TableDef t{bookTable, Store::Work, {}, {}, {}};
    t.columns << text(partner) << number(QStringLiteral("期初结存"));
    for (const QString& m : movements.split(' ')) t.columns << number(m);
    t.columns << integer(QStringLiteral("ID")) << number(QStringLiteral("原期初结存"), QString());
    out << t;
  }
  {
    // The amounts hold "##0.00" text from the detail and plain numbers from the running account;
    // a column left empty is null.
    TableDef t{detailTable, Store::Work, {}, {}, {}};
    t.columns << texts(partner + QStringLiteral(" 记帐日期 业务类别 单号 ") + amounts + QStringLiteral(" 期末结存金额"))
              << integer(QStringLiteral("ID")) << texts(QStringLiteral("tim1 tim2"));
    // The window reads a year of rows in ID order as it scrolls: from the index, never sorted first.
    t.indexes << QStringList{QStringLiteral("ID")};
    out << t;
  }
}

}  // namespace

OrderIndex partnerLedgerOrder(const QString& partner, const QString& amounts) {
  OrderIndex ix{QStringLiteral("account"), {trimmedName(partner) + QStringLiteral(" desc"), QStringLiteral("ID"), partner,
                                              QStringLiteral("记账日期"), QStringLiteral("业务类别"), QStringLiteral("单号")}};
  ix.terms << amounts.split(QLatin1Char(' '));
  return ix;
}

void addLedgersTables(QList<TableDef>& out) {
  addSide(out, QStringLiteral("YfzbT"), QStringLiteral("供应商"), QStringLiteral("本期增加应付款 本期承付应付款 期末应付款"),
          QStringLiteral("yfkmx_temp"), QStringLiteral("预付金额 应付金额 已付金额"));
  addSide(out, QStringLiteral("YsYfZb"), QStringLiteral("客户"), QStringLiteral("本期增加应收款 本期收回应收款 期末应收款"),
          QStringLiteral("yskmx_temp"), QStringLiteral("预收金额 应收金额 已收金额"));
}

}  // namespace db
