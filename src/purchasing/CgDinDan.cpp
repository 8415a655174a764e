/*
 * Describes the purchase order as settings for the generic document form and registers its
 * printout. orderSettings() starts from the common goods document, adjusts it, and lets
 * orderDocument() complete it with the purchasing order type. For printing, the layout DdR is
 * bound to the command CgddP, which reads cgddba.
 */
#include "purchasing/CgDinDan.h"

#include "purchasing/OrderService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

using docs::LineRole;

docs::DocumentSettings CgDinDan::orderSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("CD"));
  s.setTitles({.caption = QStringLiteral("采购订单"), .newTitle = QStringLiteral("采购订单"), .browseTitle = QStringLiteral("已往采购订单")});
  s.memoryColumn = QStringLiteral("CD");
  // Replaces the whole unit field with one bound to Combo2.
  s.role(docs::FieldKind::Unit) = docs::unitField(QStringLiteral("Combo2"));
  s.exportLabelName = QStringLiteral("Label12");
  s.pickerGoods = PickerGoods::RawMaterials;
  s.renumberOkCancel = true;
  s.printLayout = QStringLiteral("DdR");
  // The result replaces s as a whole, and the two export positions below are set on what it
  // returns.
  s = docs::orderDocument(s, purchasing::orderType());
  s.part(QStringLiteral("交货日期")).exportTo(5, QStringLiteral("交货日期:"));
  s.part(QStringLiteral("合同号")).exportTo(6, QStringLiteral("合同号:"));
  return s;
}

CgDinDan::CgDinDan() : DocumentForm(orderSettings()) {}

namespace {
// The printed order: supplier, contract, delivery date and number over the lines with prices.
report::Layout orderLayout() {
  // The labels are paired with columns of the print command, so a renamed column has to be changed
  // here too. 计划 has no column bound to it.
  return docs::documentPrint(QStringLiteral("DdR"), QStringLiteral("采购订单表"), QStringLiteral("采购订单表"),
                             {{QStringLiteral("供应商:"), QStringLiteral("供应商"), 0},
                              {QStringLiteral("合同号:"), QStringLiteral("合同号"), 0},
                              {QStringLiteral("交货日期:"), QStringLiteral("交货日期"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                             {{QStringLiteral("品名规格"), 2205}, {QStringLiteral("单位"), 900},
                              {QStringLiteral("件数"), 855}, {QStringLiteral("数量"), 900},
                              {QStringLiteral("单价"), 840}, {QStringLiteral("金额"), 1110},
                              {QStringLiteral("备注"), 1440}},
                             {{QStringLiteral("计划:"), QString(), 0},
                              {QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                              {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                              {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(CgDinDan, CgDinDan::orderSettings()) {
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("CgddP"), QStringLiteral("cgddba")));
  // The first name must equal printLayout in orderSettings(), the second the command added just
  // above. orderLayout is passed as a function and is not called here.
  dataenv::addLayout(QStringLiteral("DdR"), QStringLiteral("CgddP"), orderLayout);
}
