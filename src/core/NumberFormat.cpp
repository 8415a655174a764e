#include "core/NumberFormat.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace fmt {

namespace {

// A value rounded half away from zero at a number of decimal places, as digits.
struct Decimal {
  bool negative = false;
  std::string whole;      // at least one digit
  std::string fraction;   // exactly the number of places asked for
  bool isZero() const { return whole.find_first_not_of('0') == std::string::npos &&
                               fraction.find_first_not_of('0') == std::string::npos; }
};

// Rounds the decimal the value stands for: the shortest text that reads back as the same double
// (2.675, not 2.67499999...). Rounding that text digit by digit is exact at every magnitude.
Decimal roundDecimal(double value, int decimals) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  Decimal d;
  if (!s.empty() && s.front() == '-') {
    d.negative = true;
    s.erase(0, 1);
  }
  const std::size_t e = s.find('e');
  const int exponent = std::stoi(s.substr(e + 1));
  std::string digits = s.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);   // the point after the first digit
  // The value is 0.<digits> times 10^point.
  int point = exponent + 1;
  if (point < 0) {
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(point + decimals);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    int i = static_cast<int>(keep) - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  d.whole = point > 0 ? digits.substr(0, static_cast<std::size_t>(point)) : std::string("0");
  d.fraction = digits.substr(static_cast<std::size_t>(point));
  const std::size_t lead = d.whole.find_first_not_of('0');
  d.whole = lead == std::string::npos ? std::string("0") : d.whole.substr(lead);
  if (d.isZero()) d.negative = false;
  return d;
}

}  // namespace

double round(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // Most values already have no more places than asked (whole quantities, stored prices): when the
  // value is the double nearest to a decimal of that many places, that decimal is also its
  // shortest text, so rounding gives the value back; the digit pass below is only for the rest.
  static constexpr double scales[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (decimals >= 0 && decimals < int(std::size(scales))) {
    const double scaled = value * scales[decimals];
    if (std::fabs(scaled) < 9007199254740992.0 && std::nearbyint(scaled) / scales[decimals] == value)
      return value == 0 ? 0.0 : value;
  }
  const Decimal d = roundDecimal(value, decimals);
  std::string text = (d.negative ? "-" : "") + d.whole;
  if (!d.fraction.empty()) text += '.' + d.fraction;
  double r = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), r);
  return r;
}

QString format(double value, const QString& pattern) {
  if (!std::isfinite(value)) return QString::number(value);
  const int dot = pattern.indexOf('.');
  const QString intPart = dot < 0 ? pattern : pattern.left(dot);
  const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
  const bool group = intPart.contains(',');
  const int minInt = intPart.count('0');
  const int minFrac = fracPart.count('0');
  const int maxFrac = fracPart.count('0') + fracPart.count('#');

  const Decimal d = roundDecimal(value, maxFrac);
  QString ip = QString::fromLatin1(d.whole.data(), static_cast<qsizetype>(d.whole.size()));
  QString fp = QString::fromLatin1(d.fraction.data(), static_cast<qsizetype>(d.fraction.size()));
  while (fp.size() > minFrac && fp.endsWith('0')) fp.chop(1);
  if (ip == QLatin1String("0") && minInt == 0) ip.clear();
  while (ip.size() < minInt) ip.prepend('0');
  if (group && ip.size() > 3) {
    for (int i = ip.size() - 3; i > 0; i -= 3) ip.insert(i, ',');
  }
  // A whole number shows without a point where every decimal is optional ("30", not "30."); a
  // zero that would then show nothing at all shows "0".
  if (fp.isEmpty() && ip.isEmpty()) ip = QStringLiteral("0");
  QString out = ip;
  if (!fp.isEmpty()) out += '.' + fp;
  if (d.negative) out.prepend('-');
  return out;
}

std::optional<double> parse(const QString& text) {
  QString t = text.trimmed();
  t.remove(',');
  if (t.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> parseEntry(const QString& text) {
  const QString t = text.trimmed();
  static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
  if (t.contains(QLatin1Char(',')) && !grouped.match(t).hasMatch()) return std::nullopt;
  const int point = t.indexOf(QLatin1Char('.'));
  QString whole = point < 0 ? t : t.left(point), fraction = point < 0 ? QString() : t.mid(point + 1);
  QString digits;
  for (const QChar ch : whole + QLatin1Char('|') + fraction)
    if (ch == QLatin1Char('|') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))) digits += ch;
  // Leading zeros of the whole part (and of the fraction when the whole is zero) and trailing
  // zeros of the fraction are not significant.
  while (digits.endsWith(QLatin1Char('0')) && digits.contains(QLatin1Char('|')) && !digits.endsWith(QLatin1Char('|')))
    digits.chop(1);
  if (digits.endsWith(QLatin1Char('|'))) digits.chop(1);
  digits.remove(QLatin1Char('|'));
  while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
  if (digits.size() > 15) return std::nullopt;
  return parse(t);
}

double toNumber(const QString& text) { return parse(text).value_or(0.0); }

bool isAmount(const QString& text) {
  if (!parseEntry(text)) return false;
  const QString t = text.trimmed();
  const int point = t.indexOf(QLatin1Char('.'));
  return point < 0 || t.size() - point - 1 <= 2;
}

double plainValue(const QString& text) {
  std::string s;
  int i = 0;
  const auto skipBlanks = [&] {
    while (i < text.size() && text[i].isSpace()) ++i;
  };
  const auto isDigit = [&](int at) { return at < text.size() && text[at].unicode() >= '0' && text[at].unicode() <= '9'; };
  skipBlanks();
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) s += char(text[i++].unicode());
  bool point = false;
  int digits = 0;
  for (;; ++i) {
    skipBlanks();
    if (isDigit(i)) {
      s += char(text[i].unicode());
      ++digits;
    } else if (!point && i < text.size() && text[i] == QLatin1Char('.')) {
      s += '.';
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    int j = i + 1;
    std::string e = "e";
    if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) e += char(text[j++].unicode());
    if (isDigit(j)) {
      while (isDigit(j)) e += char(text[j++].unicode());
      s += e;
    }
  }
  if (s.back() == '.') s.pop_back();
  double v = 0;
  const auto res = std::from_chars(s.data() + (s.front() == '+' ? 1 : 0), s.data() + s.size(), v);
  if (res.ec != std::errc() || !std::isfinite(v)) return 0;
  return v;
}

double moneyValue(const QString& text) {
  const std::optional<double> v = parse(text);
  return roundMoney(v ? *v : plainValue(text));
}

QString plainText(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  if (value == 0) return QStringLiteral("0");
  // Fifteen significant digits, written out without an exponent.
  const int before = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  const int decimals = std::clamp(15 - before, 0, 30);
  QString t = QString::number(round(value, decimals), 'f', decimals);
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

qint64 toCents(double value) { return static_cast<qint64>(std::llround(roundMoney(value) * 100.0)); }

QString columnPattern(const QString& heading) {
  static const QRegularExpression money(
      QStringLiteral("金额|价|额|款|费|工资|成本|欠|收入|支出|借方|贷方|奖|扣|薪|合计|小计|钱|期初结存"));
  static const QRegularExpression count(QStringLiteral("数量|件数"));
  // A grid asks for every cell it shows: each heading is read once.
  thread_local QHash<QString, QString> known;
  auto it = known.constFind(heading);
  if (it == known.constEnd())
    it = known.insert(heading, money.match(heading).hasMatch() && !count.match(heading).hasMatch() ? QStringLiteral("#,##0.00")
                                                                                                    : QStringLiteral("##0.####"));
  return *it;
}

}  // namespace fmt
