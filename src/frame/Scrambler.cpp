/*
 * Exclusive-ors each byte with the key byte at its index modulo the key length, starting at index
 * 0 on every call.
 */
#include "Scrambler.h"

QByteArray scrambled(QByteArray bytes, const ScrambleKey& key) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<std::uint8_t>(bytes.at(i)) ^
                                     key[static_cast<std::size_t>(i) % key.size()]);
    return bytes;
}
