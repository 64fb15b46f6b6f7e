/*
 * Holds one palette index per role, starting from a built-in default, and reads or writes them as
 * raw bytes, one per role in role order.
 */
#include "ColorScheme.h"

#include <fstream>

namespace {

constexpr std::array<QRgb, ColorScheme::kPaletteSize> kPalette = {
    0xFFFFFF, 0xC0C0C0, 0x00FFFF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x0000FF, 0xFF00FF,
    0x800000, 0x808000, 0x008000, 0x008080, 0x000080, 0x800080, 0x808080, 0x000000};

constexpr std::array<std::uint8_t, ColorScheme::kRoleCount> kDefaultScheme = {
    6, 1, 0, 14, 6, 1, 14, 1, 0, 14, 6, 1, 1, 1, 1, 15, 0, 15, 0, 12, 1, 6, 5, 0, 1, 1, 1};

} // namespace

ColorScheme::ColorScheme() : m_indexes(kDefaultScheme) {}

QColor ColorScheme::paletteColor(int index) {
    // The modulo keeps any index inside the palette: 17 gives entry 1.
    return QColor::fromRgb(kPalette[static_cast<std::size_t>(index) % kPaletteSize]);
}

void ColorScheme::setIndex(Role role, std::uint8_t paletteIndex) {
    // Wraps the same way, so 20 stores 4.
    m_indexes[role] = paletteIndex % kPaletteSize;
}

bool ColorScheme::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, kRoleCount> bytes;
    // Fewer than 27 bytes fail; anything after the 27th is ignored.
    if (!in.read(bytes.data(), bytes.size()))
        return false;
    // Every byte is checked before any is copied, so a rejected file leaves the scheme untouched.
    for (char byte : bytes)
        if (static_cast<std::uint8_t>(byte) >= kPaletteSize)
            return false;
    for (int i = 0; i < kRoleCount; ++i)
        m_indexes[i] = static_cast<std::uint8_t>(bytes[i]);
    return true;
}

bool ColorScheme::save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // True only when both the write and the flush succeed.
    return out.write(reinterpret_cast<const char*>(m_indexes.data()), m_indexes.size()) &&
           out.flush();
}
