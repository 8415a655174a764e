#include "widgets/document/OrderDocument.h"

namespace docs {

DocumentSettings orderDocument(DocumentSettings s, const OrderType& type) {
  s.emptyBufferOnLeaving = true;
  s.role(FieldKind::Partner).print = type.partnerColumn;
  s.role(FieldKind::Partner).exportSlot = 4;
  HeaderField delivery = dateField(QStringLiteral("交货日期"), QStringLiteral("　    交货日期"), QStringLiteral("Label3"),
                                   QStringLiteral("DTPicker2"), 2, 2);
  HeaderField contract = textField(QStringLiteral("合同号"), QStringLiteral("　　    合 同 号"), QStringLiteral("Label4"),
                                   QStringLiteral("Text2"), 1, 0);
  s.header << delivery << contract;
  s.writeWith = [type](db::Connection& business, const DocumentHeader& header, const HeaderValues& values,
                       const QList<DocumentLine>& lines) {
    OrderHeader h;
    static_cast<DocumentHeader&>(h) = header;
    h.delivery = values.date(QStringLiteral("交货日期"));
    h.contract = values.text(QStringLiteral("合同号"));
    writeOrder(business, type, h, lines);
  };
  s.erase = [type](db::Connection& business, const QString& number, const QString& operatorName) {
    eraseOrder(business, type, number, operatorName);
  };
  return s;
}

}  // namespace docs
