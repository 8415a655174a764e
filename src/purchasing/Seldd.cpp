/*
 * Sets up the shared source chooser to copy a purchase order into the receipt form.
 */
#include "purchasing/Seldd.h"

#include "purchasing/shouhuo.h"
#include "widgets/form/Forms.h"

LORVAN_FORM(Seldd, Forms::Kind::Dialog)

using choosers::ShownColumn;

choosers::ChooserSettings Seldd::chooserSettings() {
  choosers::ChooserSettings s;
  s.caption = QStringLiteral("选择采购订单");
  // The receipt form is the one that opens this chooser and takes the chosen lines in AddG_O.
  s.targetForm = Forms::nameOf<shouhuo>();
  s.kinds = {{QStringLiteral("采购订单"), QStringLiteral("CgddB")}};
  s.listOrder = QStringLiteral("单号 desc");
  s.listColumns = {{QStringLiteral("日期"), 1000},         {QStringLiteral("单号"), 1800}, {QStringLiteral("名称"), 1400},
                   {QStringLiteral("金额"), 1200, true}, {QStringLiteral("备注"), 1800}, {QStringLiteral("执行完毕"), 800}};
  s.lineColumns = {{QStringLiteral("货品编码"), 1000},  {QStringLiteral("品名规格"), 2000}, {QStringLiteral("单位"), 800},
                   {QStringLiteral("单价"), 1000, true}, {QStringLiteral("件数"), 800},      {QStringLiteral("数量"), 1400},
                   {QStringLiteral("完成数量"), 1000},   {QStringLiteral("备注"), 1000}};
  // Saving a receipt adds to this column and deleting one takes the quantity back. An order line
  // of 10 with 4 received therefore has 6 outstanding.
  s.fields.taken = QStringLiteral("完成数量");
  s.markDoneWhenNothingLeft = true;
  return s;
}

Seldd::Seldd() : SourceChooser(chooserSettings()) {}
