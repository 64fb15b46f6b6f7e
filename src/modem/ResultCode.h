#pragma once

#include <QByteArray>
#include <optional>

// What a modem answers to a command, in words (ATV1) or as a number (ATV0).
enum class ModemResult { Ok, Connect, Ring, NoCarrier, Error, NoDialTone, Busy, NoAnswer, Voice };

// The result a line from the modem reports; nothing for the echo of a command, blank lines and
// other chatter.
std::optional<ModemResult> parseModemResult(const QByteArray& line);
