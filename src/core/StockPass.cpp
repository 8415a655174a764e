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

void checkInLockOrder(const QList<Move>& moves, const std::function<void(int)>& check) {
  QList<bool> passed(moves.size(), false);
  for (const int i : lockOrder(moves)) {
    try {
      check(i);
      passed[i] = true;
    } catch (const docs::Refusal&) {
      // A line entered before it and not checked yet may be refused too: the user hears of that one.
      for (int j = 0; j < i; ++j)
        if (!passed[j]) check(j);
      throw;
    }
  }
}

void checkPresent(db::Connection& c, const QList<Move>& moves) {
  // One read for every line; the first refused line in the lines' order is the one the user hears of.
  for (const Verdict& v : checkMoves(c, moves))
    if (v.status == Error) throw refusalOf(v);
}

}  // namespace stock
