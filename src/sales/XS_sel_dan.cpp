/*
 * Sets up the shared source chooser to list the documents a customer can return goods against, and
 * sends the chosen lines to the return form. Unlike the order chooser it covers two kinds of
 * document, each with its own line table.
 */
#include "sales/XS_sel_dan.h"

#include "sales/XSth.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(XS_sel_dan, Forms::Kind::Dialog)

choosers::ChooserSettings XS_sel_dan::chooserSettings() {
  choosers::ChooserSettings s;
  s.caption = QStringLiteral("选择被退销售单");
  s.targetForm = Forms::nameOf<XSth>();
  // These are the two tables soldDocument() in SalesReturnService.cpp chooses between when the
  // return is saved; a further kind needs an entry in both places.
  s.kinds = {{QStringLiteral("销售开单"), QStringLiteral("xskd")}, {QStringLiteral("现款销售"), QStringLiteral("XKXSb")}};
  s.listOrder = QStringLiteral("单号, ID");
  // Fully returned documents are listed too: only their lines offer nothing.
  s.listColumns = {{QStringLiteral("日期"), 1000},
                   {QStringLiteral("业务类型"), 800, false, QStringLiteral("类型")},
                   {QStringLiteral("单号"), 1800},
                   {QStringLiteral("金额"), 1200, true, {}, true},
                   {QStringLiteral("已付金额"), 1000, true, QStringLiteral("已收金额"), true},
                   {QStringLiteral("已退金额"), 1000, true, {}, true},
                   {QStringLiteral("未付款"), 1000, true, QStringLiteral("未收款"), true}};
  s.lineColumns = {{QStringLiteral("货品编码"), 1000},  {QStringLiteral("品名规格"), 2000}, {QStringLiteral("单位"), 800},
                   {QStringLiteral("单价"), 1000, true}, {QStringLiteral("数量"), 800},      {QStringLiteral("金额"), 1400, true},
                   {QStringLiteral("退货数量"), 800}};
  // What has already come back of a line: 10 sold with 3 here leaves 7 to return.
  s.fields.taken = QStringLiteral("退货数量");
  // The order chooser sets no such column; a sold line has a warehouse it went out of.
  s.fields.warehouse = QStringLiteral("出货仓");
  return s;
}

XS_sel_dan::XS_sel_dan() : SourceChooser(chooserSettings()) {}
