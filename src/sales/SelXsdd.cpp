/*
 * Sets up the shared source chooser to list sales orders and offer their lines to the invoice
 * form. The invoice's header is included here and not in SelXsdd.h, because the two forms refer to
 * each other.
 */
#include "sales/SelXsdd.h"

#include "sales/XSkaidan.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(SelXsdd, Forms::Kind::Dialog)

choosers::ChooserSettings SelXsdd::chooserSettings() {
  choosers::ChooserSettings s;
  s.caption = QStringLiteral("选择销售订单");
  s.targetForm = Forms::nameOf<XSkaidan>();
  s.kinds = {{QStringLiteral("销售订单"), QStringLiteral("XsDDb")}};
  s.listOrder = QStringLiteral("ID");
  s.listColumns = {{QStringLiteral("日期"), 1000}, {QStringLiteral("业务类型"), 800},     {QStringLiteral("单号"), 1800},
                   {QStringLiteral("名称"), 1000}, {QStringLiteral("金额"), 1000, true}, {QStringLiteral("备注"), 1000},
                   {QStringLiteral("执行完毕"), 900}};
  s.lineColumns = {{QStringLiteral("货品编码"), 1000},  {QStringLiteral("品名规格"), 2000}, {QStringLiteral("单位"), 800},
                   {QStringLiteral("单价"), 1000, true}, {QStringLiteral("数量"), 800},      {QStringLiteral("金额"), 1400, true},
                   {QStringLiteral("完成数量"), 800}};
  // What invoices have already completed of a line: 10 ordered with 4 here leaves 6 outstanding.
  // The column is also shown in lineColumns, so a rename touches both.
  s.fields.taken = QStringLiteral("完成数量");
  s.markDoneWhenNothingLeft = true;
  return s;
}

// The settings method is static because it runs before the base class is constructed.
SelXsdd::SelXsdd() : SourceChooser(chooserSettings()) {}
