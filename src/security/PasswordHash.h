#pragma once

#include <QByteArray>
#include <QString>

// Passwords as the settings files keep them. A new or changed password is stored as a salted,
// slow hash, so that reading a file gives away no password. Files of earlier versions hold the
// password itself (scrambled by the file); such a value is still accepted and becomes a hash
// the next time its file is written. An empty value means "no password".
namespace security {

// PBKDF2-HMAC-SHA256 rounds for new hashes; slow enough to make guessing costly.
inline constexpr int kPasswordIterations = 100000;

// "$pbkdf2-sha256$" + rounds + "$" + base64 salt + "$" + base64 key: far longer than any
// password an earlier version could store (at most 20 characters), so the two never meet.
inline constexpr char kPasswordHashMarker[] = "$pbkdf2-sha256$";

// The stored form of a password as typed: empty stays empty, anything else becomes a hash
// with a fresh random salt.
QString storedPassword(const QString& password);
QString hashPassword(const QString& password, const QByteArray& salt, int iterations);

bool isPasswordHash(const QString& stored);
// Whether `typed` is the password `stored` stands for; compares in constant time.
bool passwordMatches(const QString& stored, const QString& typed);
// A stored value of an earlier version as a hash; a hash or an empty value as it is.
QString upgradedPassword(const QString& stored);

// Equal bytes, taking as long for a mismatch in the first byte as in the last.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

} // namespace security
