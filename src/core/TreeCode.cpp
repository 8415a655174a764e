/*
 * Treats a code as trimmed text whose ancestors are its prefixes, so parent, level and subtree
 * tests need only lengths and prefix comparisons.
 */
#include "core/TreeCode.h"

namespace treecode {

QString parentOf(const QString& code) {
  const QString c = code.trimmed();
  return c.size() <= GroupWidth ? QString() : c.left(c.size() - GroupWidth);
}

int level(const QString& code) { return code.trimmed().size() / GroupWidth; }

std::optional<QString> nextChild(const QString& parent, const QStringList& siblingCodes) {
  const QString p = parent.trimmed();
  // Makes the first child 1001; siblings 1001 and 1003 give 1004, so gaps are not refilled.
  int highest = 1000;
  for (const QString& s : siblingCodes) {
    const QString c = s.trimmed();
    // Skips deeper descendants and other branches.
    if (c.size() != p.size() + GroupWidth || !c.startsWith(p)) continue;
    bool ok = false;
    const int g = c.right(GroupWidth).toInt(&ok);
    if (ok && g > highest) highest = g;
  }
  if (highest >= 9999) return std::nullopt;
  const QString code = p + QString::number(highest + 1).rightJustified(GroupWidth, '0');
  if (code.size() > MaxLength) return std::nullopt;
  return code;
}

bool inSubtree(const QString& code, const QString& root) {
  const QString r = root.trimmed();
  // Every code starts with an empty prefix, so a blank root is ruled out first.
  return !r.isEmpty() && code.trimmed().startsWith(r);
}

// Pair with subtreeBind of the same root: "10011002" compares 8 characters.
QString subtreeCondition(const QString& column, const QString& root) {
  // Only the prefix length is written into the text; the code itself is bound.
  return QStringLiteral("substr(rtrim(%1), 1, %2) = ?").arg(column).arg(root.trimmed().size());
}

QString subtreeBind(const QString& root) { return root.trimmed(); }

}  // namespace treecode
