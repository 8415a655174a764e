/*
 * Sets up the shared source chooser to copy a purchase receipt into the purchase return.
 */
#include "purchasing/TH_sel_dan.h"

#include "purchasing/tuihuo.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(TH_sel_dan, Forms::Kind::Dialog)

choosers::ChooserSettings TH_sel_dan::chooserSettings() {
  choosers::ChooserSettings s;
  s.caption = QStringLiteral("选择被退购进单");
  s.targetForm = Forms::nameOf<tuihuo>();
  s.kinds = {{QStringLiteral("采购收货"), QStringLiteral("Csouhuo")}};
  s.listOrder = QStringLiteral("单号 desc");
  s.listColumns = {{QStringLiteral("日期"), 1000},
                   {QStringLiteral("业务类型"), 800},
                   {QStringLiteral("单号"), 1800},
                   {QStringLiteral("金额"), 1200, true, {}, true},
                   {QStringLiteral("已付金额"), 1000, true, {}, true},
                   {QStringLiteral("已退金额"), 1000, true, {}, true},
                   {QStringLiteral("未付款"), 1000, true, {}, true}};
  s.lineColumns = {{QStringLiteral("货品编码"), 1000},      {QStringLiteral("品名规格"), 2000}, {QStringLiteral("单位"), 800},
                   {QStringLiteral("成本价格"), 1000, true}, {QStringLiteral("数量"), 800},      {QStringLiteral("金额"), 1400, true},
                   {QStringLiteral("退货数量"), 800}};
  // A receipt keeps its price under 成本价格, so the price field is pointed there.
  s.fields.price = QStringLiteral("成本价格");
  // A new receipt line is stored with 退货数量 at 0, and returns are marked on it afterwards. A line
  // of 10 with 3 returned has 7 left to return.
  s.fields.taken = QStringLiteral("退货数量");
  // This is the warehouse the goods were received into, stored on every receipt line.
  s.fields.warehouse = QStringLiteral("进货仓");
  return s;
}

TH_sel_dan::TH_sel_dan() : SourceChooser(chooserSettings()) {}
