#pragma once
// Passwords of the user table are kept as salted PBKDF2-SHA256 digests, never as typed. An empty
// stored value still means "no password".
#include <QString>

class QVariant;

namespace password {

// The work factor of every digest written now; an older digest with fewer iterations is written
// anew at its owner's next successful login.
constexpr int defaultIterations = 600000;

// The stored form of a typed password: "" for an empty one, otherwise
// "pbkdf2-sha256$<iterations>$<salt>$<digest>" (salt and digest in base64) with a fresh random salt.
QString hash(const QString& plain, int iterations = defaultIterations);

// Whether the typed text is the password of a stored value. A missing value (NULL) matches
// nothing; an empty stored value matches only empty typed text; anything that is not a digest of
// ours matches nothing.
bool matches(const QString& typed, const QVariant& stored);

// Whether a stored digest of ours has fewer iterations than new digests get (an empty value, no
// password, never does).
bool needsRehash(const QVariant& stored);

}  // namespace password
