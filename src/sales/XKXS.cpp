/*
 * Turns the shared sale settings into the cash sale and registers the form with its printout. The
 * form adds no behaviour of its own: what sets it apart is data, plus the two service functions
 * that store and erase it. On a save, writeWith builds the service's header from the form's values
 * and passes it on with the lines. For printing, the settings name a layout, and that layout is
 * registered on the command that names the buffer table.
 */
#include "sales/XKXS.h"

#include "core/Session.h"
#include "sales/CashSaleService.h"
#include "widgets/form/DataEnvironment.h"
#include "widgets/form/Forms.h"
#include "widgets/document/DocumentPrint.h"

docs::DocumentSettings XKXS::cashSaleSettings() {
  // The numbers are the export lines of customer, warehouse and address, in the order of
  // SaleExportLines: here 4, 7 and 9, where the invoice uses 4, 5 and 8.
  docs::DocumentSettings s = sales::saleSettings(QStringLiteral("XK"), {4, 7, 9});
  s.setTitles({.caption = QStringLiteral("-- 现款销售 --"), .newTitle = QStringLiteral("现款销售"),
               .browseTitle = QStringLiteral("已往现款销售单"), .exportTitle = QStringLiteral("现 款 销 售 单")});
  s.memoryColumn = QStringLiteral("XKXS");
  s.pickerGoods = PickerGoods::FinishedGoods;
  s.printLayout = QStringLiteral("XKXSr");
  s.writeWith = [](db::Connection& business, const docs::DocumentHeader& header, const docs::HeaderValues& values,
                   const QList<docs::DocumentLine>& lines) {
    sales::CashSaleHeader h;
    // Assigning through the base type copies the shared header fields in one step, so a field
    // added to DocumentHeader comes along. The address is read from the form's values afterwards.
    static_cast<docs::DocumentHeader&>(h) = header;
    h.address = values.text(sales::addressPart());
    sales::writeCashSale(business, h, lines);
  };
  s.erase = sales::eraseCashSale;
  return s;
}

XKXS::XKXS() : DocumentForm(cashSaleSettings()) {}

namespace {
// The printed cash sale: customer, warehouse and address over the lines with their prices and
// amounts, salesman, operator and total at the foot.
report::Layout cashSaleLayout() {
  // The warehouse is captioned 出货仓 but reads the print row's 进货仓 column, the name under which the
  // sale's print header supplies it.
  return docs::documentPrint(QStringLiteral("XKXSr"), QStringLiteral("现款销售开单报表"), QStringLiteral("现款销售单"),
                             {{QStringLiteral("单号:"), QStringLiteral("单号"), 0},
                              {QStringLiteral("客 户:"), QStringLiteral("客户"), 1},
                              {QStringLiteral("出货仓:"), QStringLiteral("进货仓"), 1},
                              {QStringLiteral("送货地址:"), QStringLiteral("送货地址"), 1}},
                             {{QStringLiteral("品名规格"), 2415}, {QStringLiteral("单位"), 780},
                              {QStringLiteral("单价"), 990}, {QStringLiteral("件数"), 1035},
                              {QStringLiteral("数量"), 960, {}, report::Align::Center}, {QStringLiteral("金额"), 1155},
                              {QStringLiteral("备注"), 1770}},
                             {{QStringLiteral("业务员:"), QStringLiteral("业务员"), 0},
                              {QStringLiteral("开单:"), QStringLiteral("admin"), 0},
                              {QStringLiteral("合计:"), QStringLiteral("合计"), 0}});
}
}  // namespace

LORVAN_DOCUMENT(XKXS, XKXS::cashSaleSettings()) {
  // The command comes first and the layout then refers to it by name. The layout name XKXSr also
  // stands in printLayout and in cashSaleLayout, so the three change together.
  dataenv::addCommand(dataenv::documentCommand(QStringLiteral("XKxsP"), QStringLiteral("XKXSbA")));
  dataenv::addLayout(QStringLiteral("XKXSr"), QStringLiteral("XKxsP"), cashSaleLayout);
}
