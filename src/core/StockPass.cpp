#include "core/StockPass.h"

#include "core/DocumentIndex.h"
#include "core/Stock.h"

namespace stock {

void postLines(db::Connection& c, const QList<Move>& moves, int sign) {
  for (const Move& m : moves) {
    const Verdict v = postStock(c, m.code, m.quantity, m.process, m.warehouse, sign);
    if (v.status == Ok) continue;
    docs::Refusal r;
    if (!v.notices.isEmpty()) r = {v.notices.first().text, v.notices.first().title};
    r.keepForm = true;
    throw r;
  }
}

}  // namespace stock
