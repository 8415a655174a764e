#include "core/StockPass.h"

namespace stock {

docs::Refusal refusalOf(const Verdict& v) {
  docs::Refusal r;
  for (const Notice& n : v.notices) {
    if (!r.message.isEmpty() || !r.title.isEmpty()) r.before << qMakePair(r.message, r.title);
    r.message = n.text;
    r.title = n.title;
  }
  r.keepForm = true;
  return r;
}

void require(const Verdict& v) {
  if (v.status != Ok) throw refusalOf(v);
}

void postLines(db::Connection& c, const QList<Move>& moves, int sign) { require(postMoves(c, moves, sign)); }

}  // namespace stock
