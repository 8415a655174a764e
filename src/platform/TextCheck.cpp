/*
 * Scans UTF-16 text for characters that must not be stored and builds the messages that name the
 * problem. firstUnsavable() alone decides; the refuseUnsavable() overloads turn its index into a
 * thrown DbError.
 */
#include "platform/TextCheck.h"

#include "platform/Connection.h"

namespace textcheck {

qsizetype firstUnsavable(QStringView text, Lines lines) {
  const char16_t* u = text.utf16();
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    const char16_t c = u[i];
    if (c >= 0x20 && c < 0x7F) continue;
    if (c < 0x20) {
      if (lines == Lines::Multi && (c == u'\t' || c == u'\n' || c == u'\r')) continue;
      return i;
    }
    if (c <= 0x9F) return i;   // DEL and the C1 controls
    if (c < 0xD800 || c > 0xDFFF) continue;
    // A high surrogate followed by a low one is one character; any other surrogate stands alone.
    if (c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      // Steps over the low half: U+1F600 is D83D DE00, and DE00 examined by itself would be
      // refused as a lone surrogate.
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

QString unusableHostMessage() { return QStringLiteral("服务器名称中含有控制字符，无法使用，请重新输入服务器名称！"); }

QString unsavableMessage(const QString& box) {
  const QString where = box.isEmpty() ? QStringLiteral("文本") : QStringLiteral("「%1」").arg(box);
  return where + QStringLiteral("中含有不能保存的控制字符，请删除后再保存！");
}

void refuseUnsavable(QStringView text) {
  if (firstUnsavable(text) >= 0) throw db::DbError(unsavableMessage());
}

void refuseUnsavable(const QVariantList& values) {
  // The type test makes the cast of constData() valid; the first text refused throws, leaving
  // later values unexamined.
  for (const QVariant& v : values)
    if (v.typeId() == QMetaType::QString) refuseUnsavable(*static_cast<const QString*>(v.constData()));
}

}  // namespace textcheck
