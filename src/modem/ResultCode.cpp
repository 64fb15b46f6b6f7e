#include "ResultCode.h"

#include <utility>

namespace {

const std::pair<const char*, ModemResult> kWordResults[] = {
    {"OK", ModemResult::Ok},
    {"RING", ModemResult::Ring},
    {"NO CARRIER", ModemResult::NoCarrier},
    {"ERROR", ModemResult::Error},
    {"NO DIALTONE", ModemResult::NoDialTone},
    {"NO DIAL TONE", ModemResult::NoDialTone},
    {"BUSY", ModemResult::Busy},
    {"NO ANSWER", ModemResult::NoAnswer},
    {"VOICE", ModemResult::Voice},
};

// The numeric codes of ATV0, in order from 0; 5 is a connection at 1200 bits per second.
const ModemResult kNumberResults[] = {
    ModemResult::Ok,         ModemResult::Connect, ModemResult::Ring,
    ModemResult::NoCarrier,  ModemResult::Error,   ModemResult::Connect,
    ModemResult::NoDialTone, ModemResult::Busy,    ModemResult::NoAnswer,
};

} // namespace

std::optional<ModemResult> parseModemResult(const QByteArray& line) {
    const QByteArray text = line.trimmed().toUpper();
    // "CONNECT" may be followed by the speed and the protocol.
    if (text == "CONNECT" || text.startsWith("CONNECT "))
        return ModemResult::Connect;
    for (const auto& [word, result] : kWordResults)
        if (text == word)
            return result;
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '8')
        return kNumberResults[text[0] - '0'];
    return std::nullopt;
}
