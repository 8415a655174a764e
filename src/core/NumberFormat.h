#pragma once
// The number patterns the system displays and stores, with rounding half away from zero, and the
// parser that reads typed or formatted numbers (thousands separators allowed).
#include <QString>
#include <optional>

namespace fmt {

// Formats as the digit patterns "##0.00", "#,##0.00", "##0.####", "###.####", "##0.0#####",
// "###.######", "0000" do: '0' a required digit, '#' an optional one, ',' thousands grouping. A
// whole number under a pattern of only optional decimals shows without a point ("30").
QString format(double value, const QString& pattern);

// The patterns a column declares where its heading does not tell what it holds (a pay item's
// name, a printed settlement line).
inline QString moneyShownPattern() { return QStringLiteral("#,##0.00"); }   // amounts on screen and paper
inline QString quantityPattern() { return QStringLiteral("##0.####"); }

inline QString money(double v) { return format(v, QStringLiteral("##0.00")); }   // stored amounts
inline QString moneyShown(double v) { return format(v, moneyShownPattern()); }
inline QString quantity(double v) { return format(v, quantityPattern()); }
inline QString factor(double v) { return format(v, QStringLiteral("###.####")); }

// The pattern a number shows in where its column states none, read from the column's heading or
// name: an amount of money (金额, 单价, 应收款, 工资, a partner's 期初结存 ...) "#,##0.00", anything else the quantity
// pattern "##0.####".
QString columnPattern(const QString& heading);

// Rounds half away from zero to `decimals` places.
double round(double value, int decimals);
inline double roundMoney(double v) { return round(v, 2); }
inline double roundQuantity(double v) { return round(v, 4); }

// Reads "1,234.50", " -3 ", ".5", "12." as numbers; nullopt for anything else (empty included).
std::optional<double> parse(const QString& text);
// A number a person types into a numeric entry: parse(), but thousands separators only between
// groups of three digits of the whole part, and at most 15 significant digits (what a double
// holds exactly); nullopt for anything else.
std::optional<double> parseEntry(const QString& text);
// parse() with 0 for text that is not a number.
double toNumber(const QString& text);
// Whether text is a number as a numeric entry box accepts it.
inline bool isNumeric(const QString& text) { return parse(text).has_value(); }

// Readings of amounts that documents keep as text.
// The number test of an amount: a number as parseEntry() takes it, with at most 2 decimals.
bool isAmount(const QString& text);
// The number a text begins with: blanks skipped, an optional sign, digits, one point and an
// optional exponent; the first other character (a group separator too) ends it; 0 when none.
double plainValue(const QString& text);
// The text read as a number (group separators allowed) and rounded to cents; a text that is no
// number counts by its plain value.
double moneyValue(const QString& text);
// A number as plain text: no group separator, no trailing zeros, at most 15 significant digits,
// "0" for zero ("150.5", "-3").
QString plainText(double value);
// Whole cents, so that sums of amounts compare exactly.
qint64 toCents(double value);
inline double fromCents(qint64 cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace fmt
