#pragma once

#include <QString>
#include <string>
#include <string_view>

// Every text in tables and settings files is Windows-1252. The five byte values that
// Windows-1252 leaves undefined map to the C1 control characters of the same value, so
// that any byte sequence survives a round trip through QString unchanged.
namespace platform::cp1252 {

QString toUnicode(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string fromUnicode(const QString& text);
std::string toUtf8(std::string_view bytes);
std::string fromUtf8(std::string_view utf8);

} // namespace platform::cp1252
