#pragma once
// Passwords of the user table are kept as salted PBKDF2-SHA256 digests, never as typed. An empty
// stored value still means "no password".
#include <QString>

class QVariant;

namespace password {

constexpr int defaultIterations = 100000;

// The stored form of a typed password: "" for an empty one, otherwise
// "pbkdf2-sha256$<iterations>$<salt>$<digest>" (salt and digest in base64) with a fresh random salt.
QString hash(const QString& plain, int iterations = defaultIterations);

// Whether the typed text is the password of a stored value. A missing value (NULL) matches
// nothing; an empty stored value matches only empty typed text; anything that is not a digest of
// ours matches nothing.
bool matches(const QString& typed, const QVariant& stored);

}  // namespace password
