/*
 * Checks the password-hash helpers against one known PBKDF2-HMAC-SHA256 value, the stored form of
 * a fresh password, an earlier plain value and its one-time upgrade, malformed hashes, and the
 * byte comparison. The stored form is a marker, the rounds, a base64 salt and a base64 key joined
 * by '$'. The tests read that form only through hashPassword, storedPassword, upgradedPassword,
 * isPasswordHash and passwordMatches. No test depends on another, and each builds its own strings.
 */
#include "PasswordHash.h"

#include <gtest/gtest.h>

using namespace security;

namespace {

// Reads the rounds field of a stored hash. It skips the marker's characters, using sizeof minus
// one because sizeof of the char array also counts the terminating zero. It then keeps the text up
// to the next '$', so a rounds field of 100000 gives 100000, and a field that is not a number
// gives 0 through toInt.
int roundsOf(const QString& stored) {
    return stored.mid(qsizetype(sizeof(kPasswordHashMarker) - 1)).section('$', 0, 0).toInt();
}

} // namespace

// Pins the exact output: the UTF-8 of "Grüße", a 16-character salt and 100000 rounds must give
// this string. Any change to the text encoding, the salt handling or the order of the fields shows
// up here.
TEST(PasswordHash, IsPbkdf2HmacSha256OfTheUtf8TextWithTheStoredSaltAndRounds) {
    // Worked out with another implementation of PBKDF2-HMAC-SHA256.
    const QString expected = "$pbkdf2-sha256$100000$MDEyMzQ1Njc4OWFiY2RlZg==$"
                             "q+4zv8+nrtjzF7AzxTHHDtGyagQ73m2UACrCW5JKT30=";
    EXPECT_EQ(hashPassword(QString::fromUtf8("Grüße"), "0123456789abcdef", 100000), expected);
    EXPECT_TRUE(isPasswordHash(expected));
    EXPECT_TRUE(passwordMatches(expected, QString::fromUtf8("Grüße")));
    // The wrong texts differ from the right one by spelling, case, a trailing space or by being
    // empty, and each must fail.
    for (const char* wrong : {"Grüsse", "grüße", "Grüße ", ""})
        EXPECT_FALSE(passwordMatches(expected, QString::fromUtf8(wrong))) << wrong;
}

// storedPassword draws a new salt on each call, so two hashes of the same text differ while both
// verify. The rounds only have to reach 100000, so raising them keeps this test passing.
TEST(PasswordHash, EachNewPasswordGetsItsOwnSaltAndTheFullRounds) {
    const QString first = storedPassword("lark");
    const QString second = storedPassword("lark");
    EXPECT_NE(first, second);
    for (const QString& stored : {first, second}) {
        EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
        EXPECT_GE(roundsOf(stored), 100000);
        EXPECT_TRUE(passwordMatches(stored, "lark"));
        EXPECT_FALSE(passwordMatches(stored, "Lark"));
        // The text itself is nowhere in what is stored.
        EXPECT_FALSE(stored.contains("lark"));
        // It fits the one-byte length of the files' string slots.
        EXPECT_LT(stored.toLatin1().size(), 256);
    }
    // An empty password stays empty instead of becoming a hash.
    EXPECT_EQ(storedPassword(""), "");
}

// isPasswordHash rejects a plain value, and passwordMatches then compares it directly; the wrong
// cases show that this comparison is exact.
TEST(PasswordHash, AnEarlierVersionsPlainValueStillMatchesAndIsHashedOnce) {
    const QString old = "secret";
    EXPECT_FALSE(isPasswordHash(old));
    EXPECT_TRUE(passwordMatches(old, "secret"));
    for (const char* wrong : {"Secret", "secre", "secrets", ""})
        EXPECT_FALSE(passwordMatches(old, wrong)) << wrong;

    const QString upgraded = upgradedPassword(old);
    EXPECT_TRUE(isPasswordHash(upgraded));
    EXPECT_TRUE(passwordMatches(upgraded, "secret"));
    // Upgrading works only once: an existing hash comes back unchanged instead of being hashed
    // again, and an empty value stays empty.
    EXPECT_EQ(upgradedPassword(upgraded), upgraded);
    EXPECT_EQ(upgradedPassword(""), "");
}

// Each damaged value keeps the marker but breaks one part, so isPasswordHash has to reject it on
// the range and format of the rounds, the salt and key lengths, the number of fields or the
// base64, not on the prefix alone.
TEST(PasswordHash, AMalformedHashIsNoHashAndMatchesNoPassword) {
    const QString salt = "MDEyMzQ1Njc4OWFiY2RlZg==";
    const QString key = "q+4zv8+nrtjzF7AzxTHHDtGyagQ73m2UACrCW5JKT30=";
    const QString prefix = "$pbkdf2-sha256$";
    for (const QString& damaged : {
             prefix + "0$" + salt + "$" + key,                 // no rounds
             prefix + "999999999$" + salt + "$" + key,         // a log-in that would never end
             prefix + "abc$" + salt + "$" + key,               // rounds not a number
             prefix + "100000$" + salt + "$" + key.left(20),   // key cut short
             prefix + "100000$c2FsdA==$" + key,                // salt of four bytes
             prefix + "100000$" + salt + "$" + key + "$extra", // a part too many
             prefix + "100000$" + salt + "$!!" + key.mid(2),   // not base64
             QString("$pbkdf2-sha256$lark"),                   // an old 20-character password
         }) {
        // A rejected value is then treated as a plain password, so matching it against "Grüße"
        // compares the whole string and fails.
        EXPECT_FALSE(isPasswordHash(damaged)) << damaged.toStdString();
        EXPECT_FALSE(passwordMatches(damaged, QString::fromUtf8("Grüße"))) << damaged.toStdString();
    }
    // An old password that happens to begin like a hash is still an old password.
    EXPECT_TRUE(passwordMatches("$pbkdf2-sha256$lark", "$pbkdf2-sha256$lark"));
}

TEST(PasswordHash, ConstantTimeEqualsComparesEveryByteAndTheLength) {
    struct Case {
        QByteArray a;
        QByteArray b;
        bool equal;
    };
    // The last case differs only by a trailing zero byte, which a comparison that stops at the
    // shorter length or at a NUL would miss.
    for (const Case& c : {Case{"", "", true}, Case{"abc", "abc", true}, Case{"abc", "abd", false},
                          Case{"xbc", "abc", false}, Case{"abc", "ab", false},
                          Case{"ab", "abc", false}, Case{QByteArray("a\0", 2), "a", false}})
        EXPECT_EQ(constantTimeEquals(c.a, c.b), c.equal)
            << c.a.toHex().constData() << " " << c.b.toHex().constData();
}
