#include "core/Password.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>

namespace password {

namespace {
const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int digestBytes = 32;

QByteArray derive(const QString& plain, const QByteArray& salt, int iterations, int length) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, iterations, length);
}

// Compares without stopping at the first difference, so timing tells nothing about the digest.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}
}  // namespace

QString hash(const QString& plain, int iterations) {
  if (plain.isEmpty()) return QString();
  QByteArray salt(saltBytes, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), saltBytes / 4);
  const QByteArray digest = derive(plain, salt, iterations, digestBytes);
  return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(digest.toBase64())}
      .join(QLatin1Char('$'));
}

bool matches(const QString& typed, const QVariant& stored) {
  if (stored.isNull() || !stored.isValid()) return false;
  const QString value = stored.toString();
  if (value.isEmpty()) return typed.isEmpty();
  if (typed.isEmpty()) return false;
  const QStringList parts = value.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts.at(0) != scheme) return false;
  bool ok = false;
  const int iterations = parts.at(1).toInt(&ok);
  if (!ok || iterations < 1) return false;
  const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
  const QByteArray digest = QByteArray::fromBase64(parts.at(3).toLatin1());
  if (salt.isEmpty() || digest.size() != digestBytes) return false;
  return sameBytes(derive(typed, salt, iterations, digest.size()), digest);
}

}  // namespace password
