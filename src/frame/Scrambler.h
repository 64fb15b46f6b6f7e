#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

// Keeps texts in settings files from being read at a glance: byte i is exclusive-ored with
// key byte i mod 10. Scrambling twice gives the text back.
using ScrambleKey = std::array<std::uint8_t, 10>;

// The key of the options files.
constexpr ScrambleKey kOptionsScrambleKey = {0x03, 0x0A, 0x11, 0x07, 0x0C,
                                             0x04, 0x09, 0x0D, 0x02, 0x08};

QByteArray scrambled(QByteArray bytes, const ScrambleKey& key);
