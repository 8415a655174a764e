/*
 * Builds the purchase return form from the shared goods document, then lets the shared return
 * settings complete it. The returns() record brings in the receipt chooser, the messages and the
 * service's return description, through which saving and deleting reach the stock and the
 * payables. The closing block registers the form with its print data and layout.
 */
#include "purchasing/tuihuo.h"

#include "purchasing/PurchaseReturnService.h"
#include "purchasing/TH_sel_dan.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

docs::DocumentSettings tuihuo::returnSettings() {
  // The TH prefix is also the one in purchaseReturn(), so both must change together.
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("TH"));
  s.buffer.roles[docs::LineRole::Price] = QStringLiteral("成本价格");
  // The source is the receipt a line came in on; it stays empty for goods returned without one.
  s.buffer.roles[docs::LineRole::Source] = QStringLiteral("收货单号");
  s.setTitles({.caption = QStringLiteral(" -- 采购退货 --"), .newTitle = QStringLiteral("采购退货"),
               .browseTitle = QStringLiteral("已往采购退货单"), .exportTitle = QStringLiteral("采购退货单据")});
  s.memoryColumn = QStringLiteral("Ct");
  s.pickerGoods = PickerGoods::RawMaterials;
  s.emptyBufferOnLeaving = true;
  s.deleteChecksFirst = true;
  s.insertAfter(QStringLiteral("供应商"), docs::warehouseField(QStringLiteral("退货仓:"), QStringLiteral("退货仓")));
  s.grid << docs::GridColumn{docs::LineRole::Source, QStringLiteral("收货单号"), 108, Qt::AlignLeft};
  // This comes last because it is given the settings as they stand, with roles, titles, warehouse
  // field and grid already set.
  return docs::returnDocument(s, returns());
}

docs::ReturnSettings tuihuo::returns() {
  // The values go by position, and many neighbours are plain texts, so two swapped ones would
  // still compile. The pointer to purchaseReturn() outlives each copy of this record because it
  // refers to a static object.
  return {Forms::nameOf<TH_sel_dan>(), QStringLiteral("＊ 退款冲减应付款"), QStringLiteral("供应商不能为空！"),
          QStringLiteral("请添写供应商或退货仓!"), &purchasing::purchaseReturn(), QStringLiteral("DataReport2"),
          QStringLiteral("进货仓"), QStringLiteral("供应商"), 5, QStringLiteral("发票类型：收据")};
}

// Both functions are static, so they can be called here before the form itself exists.
tuihuo::tuihuo() : ReturnForm(returnSettings(), returns()) {}

namespace {
// The printed return: warehouse, supplier and number over the lines with their prices and amounts;
// the approver signs by hand.
report::Layout returnLayout() {
  // The caption 退货仓: prints the column 进货仓, the name also given in returns(), although the form's
  // field is 退货仓. The column 成本价格 is headed 单价 through its third value.
  return docs::documentPrint(QStringLiteral("DataReport2"), QStringLiteral("采购退货报表"), QStringLiteral("采购退货单"),
                             {{QStringLiteral("退货仓:"), QStringLiteral("进货仓"), 0},
                              {QStringLiteral("供应商:"), QStringLiteral("供应商"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                             {{QStringLiteral("品名规格"), 2430}, {QStringLiteral("单位"), 900},
                              {QStringLiteral("件数"), 930}, {QStringLiteral("成本价格"), 1050, QStringLiteral("单价")},
                              {QStringLiteral("数量"), 945}, {QStringLiteral("金额"), 1215},
                              {QStringLiteral("备注"), 1560}},
                             {{QStringLiteral("批准:"), QString(), 0},
                              {QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                              {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                              {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(tuihuo, tuihuo::returnSettings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("Ctuihuo"), QStringLiteral("CtuihuoA")));
  // DataReport2 must match the name in returns(), and Ctuihuo the command added just above.
  dataenv::addLayout(QStringLiteral("DataReport2"), QStringLiteral("Ctuihuo"), returnLayout);
}
