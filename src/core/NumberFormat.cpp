#include "core/NumberFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace fmt {

double round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // The nudge keeps values such as 2.675 (stored as 2.67499...) rounding the way they are written.
  const double scaled = std::fabs(value) * scale;
  double r = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled));
  r /= scale;
  return value < 0 ? -r : r;
}

QString format(double value, const QString& pattern) {
  const int dot = pattern.indexOf('.');
  const QString intPart = dot < 0 ? pattern : pattern.left(dot);
  const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
  const bool group = intPart.contains(',');
  const int minInt = intPart.count('0');
  const int minFrac = fracPart.count('0');
  const int maxFrac = fracPart.count('0') + fracPart.count('#');

  const double r = round(value, maxFrac);
  const bool negative = r < 0;
  QString digits = QString::number(std::fabs(r), 'f', maxFrac);
  QString ip = maxFrac > 0 ? digits.left(digits.indexOf('.')) : digits;
  QString fp = maxFrac > 0 ? digits.mid(digits.indexOf('.') + 1) : QString();
  while (fp.size() > minFrac && fp.endsWith('0')) fp.chop(1);
  if (ip == QLatin1String("0") && minInt == 0) ip.clear();
  while (ip.size() < minInt) ip.prepend('0');
  if (group && ip.size() > 3) {
    for (int i = ip.size() - 3; i > 0; i -= 3) ip.insert(i, ',');
  }
  QString out = ip;
  if (dot >= 0) out += '.' + fp;   // an optional-only fraction keeps its point, as "12." shows
  if (negative && (out.contains(QRegularExpression(QStringLiteral("[1-9]"))))) out.prepend('-');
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

double toNumber(const QString& text) { return parse(text).value_or(0.0); }

}  // namespace fmt
