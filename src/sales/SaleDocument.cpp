/*
 * Layers what sales have in common over the standard goods document: customer, warehouse and
 * address fields, their print and export places, and the checks before a delete.
 */
#include "sales/SaleDocument.h"

namespace sales {

docs::DocumentSettings saleSettings(const QString& prefix, SaleExportLines exportLines) {
  docs::DocumentSettings s = docs::goodsDocument(prefix);
  s.buffer.blanks.insert(QStringLiteral("退货数量"), QStringLiteral("0"));
  s.exportLabelName = QStringLiteral("Label15");
  s.priceNotNumber = QStringLiteral("价格不是数字！");
  s.deleteChecksFirst = true;
  s.emptyBufferOnLeaving = true;
  s.role(docs::FieldKind::Partner) = docs::customerField(true);
  // Placed by the name 客户, so the customer field has to be set first.
  s.insertAfter(QStringLiteral("客户"), docs::warehouseField(QStringLiteral("出货仓:"), QStringLiteral("出货仓")));
  // These references are taken after the insert and last used before the address is appended,
  // because growing the list can move its elements.
  docs::HeaderField& customer = s.part(QStringLiteral("客户"));
  docs::HeaderField& warehouse = s.part(QStringLiteral("出货仓"));
  customer.print = QStringLiteral("客户");
  customer.exportSlot = exportLines.customer;
  warehouse.print = QStringLiteral("进货仓");
  warehouse.exportSlot = exportLines.warehouse;
  customer.neededToDelete = warehouse.neededToDelete = true;
  s.deleteIncomplete = QStringLiteral("客户或出货仓不能为空！");
  docs::HeaderField address = docs::textField(addressPart(), QStringLiteral(" 送货地址:"), QStringLiteral("Label12"),
                                              QStringLiteral("Text8"), 2, 0);
  address.maxLength = 50;
  address.printTrimmed = true;
  address.exportSlot = exportLines.address;
  s.header << address;
  // Uses the same addressPart() as the field itself, so the two names cannot drift apart.
  s.asked << addressPart();
  return s;
}

}  // namespace sales
