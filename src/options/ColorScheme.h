#pragma once

#include <QColor>
#include <array>
#include <cstdint>
#include <filesystem>

// The window's colours: 27 roles, each an index into a fixed palette of 16 colours.
class ColorScheme {
public:
    enum Role {
        RecordButtonText = 0,
        RecordButtonBackground = 1,
        SelectedRecordButtonText = 2,
        SelectedRecordButtonBackground = 3,
        LetterTabText = 4,
        LetterTabBackground = 5,
        EmptyLetterTabText = 6,
        EmptyLetterTabBackground = 7,
        SelectedLetterTabText = 8,
        SelectedLetterTabBackground = 9,
        ListLabelsText = 10,
        ListLabelsBackground = 11,
        ListPages = 12,
        SpeedBar = 13,
        WindowBackground = 14,
        TextFieldsText = 15,
        TextFieldsBackground = 16,
        MultiLineText = 17,
        MultiLineBackground = 18,
        CardLabelsText = 19,
        CardLabelsBackground = 20,
        CurrencyPositiveText = 21,
        CurrencyNegativeText = 22,
        CurrencyBackground = 23,
        CardPages = 24,
        CardSpeedBar = 25,
        CardWindowBackground = 26,
    };
    static constexpr int kRoleCount = 27;
    static constexpr int kPaletteSize = 16;

    ColorScheme();

    static QColor paletteColor(int index);
    QColor color(Role role) const { return paletteColor(m_indexes[role]); }
    std::uint8_t index(Role role) const { return m_indexes[role]; }
    void setIndex(Role role, std::uint8_t paletteIndex);

    // "color.lst": the 27 indexes, nothing else. A missing, short or foreign file keeps the
    // scheme as it is and answers false.
    bool load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;

private:
    std::array<std::uint8_t, kRoleCount> m_indexes;
};
