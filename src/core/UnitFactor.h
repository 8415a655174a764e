#pragma once
// The factor that turns a quantity in a line's unit into the goods' base unit, from the
// conversion rules of table DwHS.
#include <QString>

namespace db {
class Connection;
}

namespace unit {
// The factor's verdict: `converts` is false when no rule exists, with the message to show.
struct Verdict {
  double rate = 1;
  bool converts = true;
  QString message;   // code + "单位换算不成立！" when it does not convert
};
// 1 when the unit is the goods' base unit or the goods is unknown, else 默认数量 / 换算数量 of the
// first rule for the goods and the line's process, then for the goods and every process, then for
// every goods; rounded to four decimals, never 0. No rule: the factor 1 and the message. Throws
// db::DbError when the rules cannot be read: a guessed factor would store a wrong quantity.
Verdict factor(db::Connection& business, const QString& code, const QString& unit, const QString& process);
}  // namespace unit
