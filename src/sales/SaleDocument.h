#pragma once
// A sale of goods out of one warehouse to a customer, delivered to an address: the sales invoice
// and the cash sale. The customer list with its quick add, the warehouse (its list hidden while a
// saved sale is shown), the address, the delete's header check, and what print and export take of
// the header.
#include "widgets/document/DocumentForm.h"

namespace sales {

// The address part, which a sale's save step asks for.
inline QString addressPart() { return QStringLiteral("送货地址"); }

// The export header lines that take the customer, the warehouse and the address.
struct SaleExportLines {
  int customer = 4;
  int warehouse = 5;
  int address = 8;
};

// The settings every sale shares on top of the standard goods document of `prefix`: the customer
// printed as 客户, the warehouse as 进货仓 and the address `Text8` (送货地址) in row 2, left.
docs::DocumentSettings saleSettings(const QString& prefix, SaleExportLines exportLines);

}  // namespace sales
