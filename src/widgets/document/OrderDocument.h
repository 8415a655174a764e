#pragma once
// An order (purchase or sales): the document with a delivery date `DTPicker2` and a contract
// number `Text2`, saved and deleted through the order steps of its order type. No warehouse,
// stock or ledger.
#include "core/OrderSteps.h"
#include "widgets/document/DocumentForm.h"

namespace docs {

// `s` with the order's two parts, the partner printed under the order type's partner column, its
// save and delete, and its buffer emptied when the window is left.
DocumentSettings orderDocument(DocumentSettings s, const OrderType& type);

}  // namespace docs
