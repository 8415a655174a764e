/*
 * Builds the sales return from the standard goods document, the return's own warehouse field and
 * the shared return behaviour. Two descriptions work together: returnSettings() shapes the form,
 * while returns() names the chooser, the messages, the print columns and the service description
 * used for saving. Lines come from XS_sel_dan or are entered without a source. Each line's 销售单号
 * later decides which sold document the service marks.
 */
#include "sales/XSth.h"

#include "sales/SalesReturnService.h"
#include "sales/XS_sel_dan.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

docs::DocumentSettings XSth::returnSettings() {
  docs::DocumentSettings s = docs::goodsDocument(QStringLiteral("XT"));
  // The source role ties the buffer column to the sold document's number; the grid column added
  // below shows that same role.
  s.buffer.roles[docs::LineRole::Source] = QStringLiteral("销售单号");
  s.buffer.renumberOnRemove = true;
  s.setTitles({.caption = QStringLiteral("-- 销售退货单 --"), .newTitle = QStringLiteral("销售退货单"),
               .browseTitle = QStringLiteral("已往销售退货单"), .exportTitle = QStringLiteral("销 售 退 货 单 据")});
  s.restartTitle = QStringLiteral("销售退货");
  s.memoryColumn = QStringLiteral("XT");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.priceNotNumber = QStringLiteral("价格不是数字！");
  s.emptyBufferOnLeaving = true;
  s.role(docs::FieldKind::Partner) = docs::customerField(false);
  // The warehouse is placed by looking for the part named 客户, so the customer field is set first.
  s.insertAfter(QStringLiteral("客户"), docs::warehouseField(QStringLiteral("退入仓:"), QStringLiteral("退入仓")));
  s.grid << docs::GridColumn{docs::LineRole::Source, QStringLiteral("销售单号"), 110, Qt::AlignLeft};
  // Applied last, to settings that are otherwise complete. The constructor passes returns() to the
  // base class as well, so both get the same values.
  return docs::returnDocument(s, returns());
}

// The warehouse prints from the print row's 发票类型.
docs::ReturnSettings XSth::returns() {
  // The values are matched to the ReturnSettings members by position, so the order counts. The
  // pointer stays valid because salesReturn() returns a static object.
  return {Forms::nameOf<XS_sel_dan>(), QStringLiteral("＊ 退款冲减应收款"), QStringLiteral("客户不能为空！"),
          QStringLiteral("请添写客户或退入仓!"), &sales::salesReturn(), QStringLiteral("XSthR"),
          QStringLiteral("发票类型"), QStringLiteral("客户"), 6};
}

XSth::XSth() : ReturnForm(returnSettings(), returns()) {}

namespace {
// The printed return: customer, warehouse and number over the lines with prices and amounts; the
// approver signs by hand.
report::Layout returnLayout() {
  // The caption 退入仓 reads the 发票类型 column that returns() names for the warehouse; the two have to
  // agree.
  return docs::documentPrint(QStringLiteral("XSthR"), QStringLiteral("销售退货报表"), QStringLiteral("销售退货"),
                             {{QStringLiteral("客户:"), QStringLiteral("客户"), 0},
                              {QStringLiteral("退入仓:"), QStringLiteral("发票类型"), 0},
                              {QStringLiteral("单号:"), QStringLiteral("单号"), 0}},
                             {{QStringLiteral("品名规格"), 2325}, {QStringLiteral("单位"), 780},
                              {QStringLiteral("件数"), 915}, {QStringLiteral("数量"), 960},
                              {QStringLiteral("单价"), 1080}, {QStringLiteral("金额"), 1290},
                              {QStringLiteral("备注"), 1650}},
                             {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                              {QStringLiteral("批准:"), QString(), 0},
                              {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                              {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(XSth, XSth::returnSettings()) {
  // The layout finds its rows through the command's name, XSthP, and XSthR matches the layout name
  // given in returns().
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("XSthP"), QStringLiteral("XStuihuoA")));
  dataenv::addLayout(QStringLiteral("XSthR"), QStringLiteral("XSthP"), returnLayout);
}
