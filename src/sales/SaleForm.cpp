/*
 * Adjusts the standard goods document into a sale's settings, addressing the header fields by
 * position: customer at 0, warehouse at 1, address last.
 */
#include "sales/SaleForm.h"

namespace sales {

docs::DocumentSettings saleSettings(const QString& prefix, SaleExportLines exportLines) {
  docs::DocumentSettings s = docs::goodsDocument(prefix);
  s.buffer.blanks.insert(QStringLiteral("退货数量"), QStringLiteral("0"));
  s.exportLabelName = QStringLiteral("Label15");
  s.priceNotNumber = QStringLiteral("价格不是数字！");
  s.deleteChecksFirst = true;
  s.hideWarehouseWhileBrowsing = true;
  s.emptyBufferOnLeaving = true;
  // Overwrites the first field instead of adding one, so the customer takes its place.
  s.header[0] = docs::customerField(true);
  // Moves the later fields down by one; the header[1] settings below mean the warehouse only after
  // this insert.
  s.header.insert(1, docs::warehouseField(QStringLiteral("出货仓:"), QStringLiteral("出货仓")));
  s.header[0].print = QStringLiteral("客户");
  s.header[0].exportSlot = exportLines.customer;
  s.header[1].print = QStringLiteral("进货仓");
  s.header[1].exportSlot = exportLines.warehouse;
  s.header[0].neededToDelete = s.header[1].neededToDelete = true;
  s.deleteIncomplete = QStringLiteral("客户或出货仓不能为空！");
  docs::HeaderField address = docs::textField(QStringLiteral("送货地址"), QStringLiteral(" 送货地址:"), QStringLiteral("Label12"),
                                              QStringLiteral("Text8"), 2, 0);
  address.maxLength = 50;
  address.printTrimmed = true;
  address.exportSlot = exportLines.address;
  // Appended at the end, which leaves positions 0 and 1 as they are.
  s.header << address;
  return s;
}

}  // namespace sales
