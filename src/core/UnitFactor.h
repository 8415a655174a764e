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
// The factor as below, without showing anything or touching the module state.
Verdict factor(db::Connection& business, const QString& code, const QString& unit, const QString& process);
}  // namespace unit

// Sets app::state().UnitRate and returns it: 1 when the unit is the goods' base unit or the goods
// is unknown, else 默认数量 / 换算数量 of the first rule for the goods and the line's process, then
// for the goods and every process, then for every goods; rounded to four decimals, never 0.
// No rule: shows the code + "单位换算不成立！", sets CheckStatus to 1 and leaves the factor 1.
// Throws db::DbError when the rules cannot be read: a guessed factor would store a wrong quantity.
double UnitFactor(const QString& code, const QString& unit, const QString& process);
double UnitFactor(db::Connection& business, const QString& code, const QString& unit, const QString& process);
