/*
 * Turns a password into one text field that carries all that is needed to check it later, and
 * checks typed text against such a field. Hashing draws a salt, runs the key derivation and joins
 * scheme, count, salt and digest with "$". Checking takes the field apart and runs the same
 * derivation with the stored salt and count, so digests written with another count keep working.
 * Both directions must agree on field order and digest length.
 */
#include "core/Password.h"

// The one-block SHA-256 calls let each iteration start from the key's precomputed inner and outer
// states, which makes a login with 600,000 iterations several times faster than a generic PBKDF2.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>

#include <cstring>
#include <optional>

namespace password {

namespace {
const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int saltBytes = 16;
constexpr int digestBytes = 32;
constexpr int blockBytes = 64;

// PBKDF2-HMAC-SHA256 with a 32-byte result (one block).
QByteArray derive(const QString& plain, const QByteArray& salt, int iterations) {
  const QByteArray secret = plain.toUtf8();
  // Zero-filled because HMAC pads a short key with zeros to 64 bytes; a key over 64 bytes is
  // replaced by its 32-byte hash, which leaves the last 32 bytes zero.
  unsigned char key[blockBytes] = {};
  if (secret.size() > blockBytes)
    SHA256(reinterpret_cast<const unsigned char*>(secret.constData()), size_t(secret.size()), key);
  else
    std::memcpy(key, secret.constData(), size_t(secret.size()));
  unsigned char pad[blockBytes];
  SHA256_CTX inner, outer;
  for (int i = 0; i < blockBytes; ++i) pad[i] = key[i] ^ 0x36;
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, blockBytes);
  for (int i = 0; i < blockBytes; ++i) pad[i] = key[i] ^ 0x5c;
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, blockBytes);

  unsigned char u[digestBytes], result[digestBytes];
  // The number of the output block, 1 in big-endian order; it follows the salt in the first round
  // only.
  const unsigned char blockIndex[4] = {0, 0, 0, 1};
  // Works on a copy, so `inner` and `outer` keep their keyed states for the rounds below.
  SHA256_CTX c = inner;
  SHA256_Update(&c, salt.constData(), size_t(salt.size()));
  SHA256_Update(&c, blockIndex, sizeof blockIndex);
  SHA256_Final(u, &c);
  c = outer;
  SHA256_Update(&c, u, digestBytes);
  SHA256_Final(u, &c);
  std::memcpy(result, u, digestBytes);
  // Starts at 1 since the first round is done above: with 3 iterations the loop runs twice.
  for (int n = 1; n < iterations; ++n) {
    c = inner;
    SHA256_Update(&c, u, digestBytes);
    SHA256_Final(u, &c);
    c = outer;
    SHA256_Update(&c, u, digestBytes);
    SHA256_Final(u, &c);
    for (int i = 0; i < digestBytes; ++i) result[i] ^= u[i];
  }
  // A plain memset on buffers about to go out of scope could be optimized away.
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&c, sizeof c);
  return QByteArray(reinterpret_cast<const char*>(result), digestBytes);
}

// Compares without stopping at the first difference, so timing tells nothing about the digest.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

struct Digest {
  int iterations = 0;
  QByteArray salt, digest;
};

// A stored value of ours taken apart; nullopt for anything else.
std::optional<Digest> parse(const QString& value) {
  const QStringList parts = value.split(QLatin1Char('$'));
  // Base64 never contains "$", so a well-formed value splits into exactly four parts.
  if (parts.size() != 4 || parts.at(0) != scheme) return std::nullopt;
  bool ok = false;
  Digest d;
  d.iterations = parts.at(1).toInt(&ok);
  if (!ok || d.iterations < 1) return std::nullopt;
  d.salt = QByteArray::fromBase64(parts.at(2).toLatin1());
  d.digest = QByteArray::fromBase64(parts.at(3).toLatin1());
  // fromBase64 skips invalid characters by default, so damaged text shows up here by its length.
  if (d.salt.isEmpty() || d.digest.size() != digestBytes) return std::nullopt;
  return d;
}
}  // namespace

QString hash(const QString& plain, int iterations) {
  if (plain.isEmpty()) return QString();
  QByteArray salt(saltBytes, Qt::Uninitialized);
  // fillRange counts 32-bit words: 16 bytes are 4 words.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), saltBytes / 4);
  const QByteArray digest = derive(plain, salt, iterations);
  return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(digest.toBase64())}
      .join(QLatin1Char('$'));
}

bool matches(const QString& typed, const QVariant& stored) {
  // Must come before toString(), which turns NULL into empty text and would let an empty password
  // in.
  if (stored.isNull() || !stored.isValid()) return false;
  const QString value = stored.toString();
  if (value.isEmpty()) return typed.isEmpty();
  if (typed.isEmpty()) return false;
  const std::optional<Digest> d = parse(value);
  return d && sameBytes(derive(typed, d->salt, d->iterations), d->digest);
}

bool needsRehash(const QVariant& stored) {
  if (stored.isNull() || !stored.isValid()) return false;
  const std::optional<Digest> d = parse(stored.toString());
  return d && d->iterations < defaultIterations;
}

}  // namespace password
