/*
 * Turns general document settings into those of an order by adding a delivery date and a contract
 * number and routing save and delete through writeOrder and eraseOrder. The part names used to
 * declare the fields are also the keys that the save reads them back by.
 */
#include "widgets/document/OrderDocument.h"

namespace docs {

DocumentSettings orderDocument(DocumentSettings s, const OrderType& type) {
  s.emptyBufferOnLeaving = true;
  s.role(FieldKind::Partner).print = type.partnerColumn;
  s.role(FieldKind::Partner).exportSlot = 4;
  const QString deliveryPart = QStringLiteral("交货日期"), contractPart = QStringLiteral("合同号");
  HeaderField delivery = dateField(deliveryPart, QStringLiteral("　    交货日期"), QStringLiteral("Label3"),
                                   QStringLiteral("DTPicker2"), 2, 2);
  HeaderField contract = textField(contractPart, QStringLiteral("　　    合 同 号"), QStringLiteral("Label4"),
                                   QStringLiteral("Text2"), 1, 0);
  s.header << delivery << contract;
  s.asked << deliveryPart << contractPart;
  // `type` is captured by value because the function outlives this call inside the returned
  // settings; the `type` parameter is only a reference.
  s.writeWith = [type, deliveryPart, contractPart](db::Connection& business, const DocumentHeader& header,
                                                   const HeaderValues& values, const QList<DocumentLine>& lines) {
    OrderHeader h;
    // Fills just the base part; the two order fields follow separately.
    static_cast<DocumentHeader&>(h) = header;
    h.delivery = values.date(deliveryPart);
    h.contract = values.text(contractPart);
    writeOrder(business, type, h, lines);
  };
  s.erase = [type](db::Connection& business, const QString& number, const QString& operatorName) {
    eraseOrder(business, type, number, operatorName);
  };
  return s;
}

}  // namespace docs
