/*
 * Derives, formats, parses and compares password hashes with OpenSSL's PBKDF2-HMAC-SHA256.
 * hashPassword builds the string: marker, rounds, base64 salt and base64 key. parseHash takes it
 * apart and rejects anything out of range, and passwordMatches falls back to a plain comparison
 * for any value that does not parse. Every comparison goes through constantTimeEquals.
 */
#include "PasswordHash.h"

#include <QList>
#include <QRandomGenerator>
#include <openssl/evp.h>

namespace security {

namespace {

// New hashes get a 16-byte random salt, while stored hashes are accepted with salts down to
// kMinimumSaltBytes. kKeyBytes is both the derived length and the exact stored key length
// required.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kMinimumSaltBytes = 8;
// A damaged or hostile file must not make a log-in take hours.
constexpr int kMaximumIterations = 10'000'000;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

QByteArray derivedKey(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    // The sizes are narrowed to int because that is what the OpenSSL call takes. PKCS5_PBKDF2_HMAC
    // returns 1 on success.
    const int done = PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()),
                                       static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                       kKeyBytes, reinterpret_cast<unsigned char*>(key.data()));
    // Without a key nothing may match: an empty result never equals a stored key.
    return done == 1 ? key : QByteArray();
}

std::optional<QByteArray> strictBase64(const QString& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<ParsedHash> parseHash(const QString& stored) {
    if (!stored.startsWith(QLatin1String(kPasswordHashMarker)))
        return std::nullopt;
    // sizeof counts the terminating null, hence the minus one. The rest splits on '$' into rounds,
    // salt and key, e.g. "$pbkdf2-sha256$100000$<salt>$<key>" gives three parts.
    const QList<QString> parts = stored.mid(qsizetype(sizeof(kPasswordHashMarker) - 1)).split('$');
    if (parts.size() != 3)
        return std::nullopt;
    bool number = false;
    ParsedHash parsed;
    parsed.iterations = parts[0].toInt(&number);
    const auto salt = strictBase64(parts[1]);
    const auto key = strictBase64(parts[2]);
    // Rounds must lie between 1 and kMaximumIterations, the salt must be at least 8 bytes, and the
    // key exactly 32 bytes. Any other value is handled as a plain password of an earlier version.
    if (!number || parsed.iterations < 1 || parsed.iterations > kMaximumIterations || !salt ||
        salt->size() < kMinimumSaltBytes || !key || key->size() != kKeyBytes)
        return std::nullopt;
    parsed.salt = *salt;
    parsed.key = *key;
    return parsed;
}

} // namespace

QString hashPassword(const QString& password, const QByteArray& salt, int iterations) {
    return QLatin1String(kPasswordHashMarker) + QString::number(iterations) + '$' +
           QString::fromLatin1(salt.toBase64()) + '$' +
           QString::fromLatin1(derivedKey(password, salt, iterations).toBase64());
}

QString storedPassword(const QString& password) {
    if (password.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return hashPassword(password, salt, kPasswordIterations);
}

bool isPasswordHash(const QString& stored) {
    return parseHash(stored).has_value();
}

bool passwordMatches(const QString& stored, const QString& typed) {
    if (const auto hash = parseHash(stored))
        return constantTimeEquals(derivedKey(typed, hash->salt, hash->iterations), hash->key);
    // A value that is not a hash is compared as UTF-8 bytes, so an empty stored value matches only
    // an empty typed one.
    return constantTimeEquals(stored.toUtf8(), typed.toUtf8());
}

QString upgradedPassword(const QString& stored) {
    return stored.isEmpty() || isPasswordHash(stored) ? stored : storedPassword(stored);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    const qsizetype length = std::max(a.size(), b.size());
    // A length mismatch sets a bit up front. The loop still runs over the longer length, padding
    // the shorter side with zeros, so the time depends only on that length and not on where the
    // bytes differ.
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    for (qsizetype i = 0; i < length; ++i) {
        const auto left = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto right = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(left ^ right);
    }
    return difference == 0;
}

} // namespace security
