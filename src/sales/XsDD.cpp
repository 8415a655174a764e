/*
 * Builds the sales order from the standard goods document and the shared order settings, then
 * adjusts the header parts for export. No write or erase function is set here, unlike the invoice;
 * the form hands salesOrderType() to orderDocument(), the same description the order service
 * writes and erases with. The steps in orderSettings() build on each other, so their order
 * matters. The printout is registered separately and differs from the other sales documents in
 * having a page footer.
 */
#include "sales/XsDD.h"

#include "sales/SalesOrderService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

docs::DocumentSettings XsDD::orderSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("XD"));
  s.buffer.table = QStringLiteral("XsddbA");
  s.editorTable = QStringLiteral("XsddBb");
  s.setTitles({.caption = QStringLiteral("销售订单"), .newTitle = QStringLiteral("销售订单"),
               .browseTitle = QStringLiteral("已往销售订单"), .exportTitle = QStringLiteral("销售订单表")});
  s.exportLabelName = QStringLiteral("Label12");
  s.memoryColumn = QStringLiteral("XSDZ");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.priceNotNumber = QStringLiteral("单价不是数字！");
  s.renumberOkCancel = true;
  s.role(docs::FieldKind::Partner) = docs::customerField(false);
  // Changes the label on the customer field just assigned; done earlier, the assignment would
  // overwrite it.
  s.part(QStringLiteral("客户")).label = QStringLiteral("客户:");
  s.printLayout = QStringLiteral("XSddR");
  // Replaces the whole settings value, so references to header parts are taken only after this
  // line; one taken before could point at a field that is gone.
  s = docs::orderDocument(s, sales::salesOrderType());
  // Refers into s and does not copy, so the two changes below reach the returned settings. Adding
  // header fields while it is in use could leave it dangling.
  docs::HeaderField& delivery = s.part(QStringLiteral("交货日期"));
  delivery.exportTo(6, QStringLiteral("交货日期："));   // as the workstation writes dates
  delivery.dateText = docs::DateText::Local;
  s.part(QStringLiteral("合同号")).exportTo(5, QStringLiteral("合同号："));
  return s;
}

XsDD::XsDD() : DocumentForm(orderSettings()) {}

namespace {
// The printed order: company, customer, contract, delivery date and number over the lines, the
// salesman and operator below, the print date and page count at the foot of each page.
report::Layout orderLayout() {
  // Kept in a variable, where the other documents return the layout directly, because the page
  // footer is switched on afterwards.
  report::Layout l = docs::documentPrint(QStringLiteral("XSddR"), QStringLiteral("销售订单"), QStringLiteral("销售订单"),
                                         {{QStringLiteral("客户:"), QStringLiteral("客户"), 0},
                                          {QStringLiteral("合同号:"), QStringLiteral("合同号"), 0},
                                          {QStringLiteral("交货日期:"), QStringLiteral("交货日期"), 0},
                                          {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                                         {{QStringLiteral("品名规格"), 2370}, {QStringLiteral("单位"), 1005},
                                          {QStringLiteral("件数"), 810}, {QStringLiteral("数量"), 945},
                                          {QStringLiteral("单价"), 945}, {QStringLiteral("金额"), 1155},
                                          {QStringLiteral("备注"), 1335}},
                                         {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                                          {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                                          {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
  l.pageFooter = true;   // the order's pages carry the print date and page numbers
  return l;
}
}  // namespace

LORVAN_DOCUMENT(XsDD, XsDD::orderSettings()) {
  // XsddP links the layout to its rows, and XSddR has to match printLayout in orderSettings().
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("XsddP"), QStringLiteral("xsddba")));
  dataenv::addLayout(QStringLiteral("XSddR"), QStringLiteral("XsddP"), orderLayout);
}
