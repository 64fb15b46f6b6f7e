/*
 * Reads label stock tables. parse keeps the raw bytes and takes stock names from the lines after a
 * first line of exactly "[Index]". stock(name) parses the bytes again as INI text and returns a
 * stock only when every length and count is present, well formed and consistent. stockFilePath
 * picks the table file for a label type.
 */
#include "LabelStock.h"

#include "IniText.h"
#include "SettingsFile.h"
#include "TextHelpers.h"
#include "_Lbls.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace labels {
namespace {

// Stock tables are a few kilobytes; anything far larger is not one of them.
constexpr qint64 kMaxFileSize = 1 << 20;

// Stock tables are decoded as Windows-1252 text.
QString decoded(const QByteArray& bytes) {
    return platform::cp1252::toUnicode(std::string_view(bytes.constData(), bytes.size()));
}

// A length as a stock table may write it: digits with "." or "," as the decimal mark.
bool isLength(const QString& text) {
    // "2.625", ",5" and "3." pass. "." fails the digit check, and "1.2.3" fails the pattern.
    static const QRegularExpression length(R"(^\d*[.,]?\d*$)");
    static const QRegularExpression digit(R"(\d)");
    return text.contains(digit) && length.match(text).hasMatch();
}

// One to four digits, with no sign or spaces.
bool isCount(const QString& text) {
    static const QRegularExpression count(R"(^\d{1,4}$)");
    return count.match(text).hasMatch();
}

} // namespace

std::optional<LabelStockFile> LabelStockFile::read(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.read(kMaxFileSize));
}

// A blank line or the next section header ends the name list. A file whose first line is not
// "[Index]" yields no names.
LabelStockFile LabelStockFile::parse(const QByteArray& bytes) {
    LabelStockFile stocks;
    stocks.m_bytes = bytes;
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (lines.isEmpty() || lines.first() != "[Index]")
        return stocks;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray name = lines[i].trimmed();
        if (name.isEmpty() || name.startsWith('['))
            break;
        stocks.m_names << decoded(name);
    }
    return stocks;
}

// Any missing or malformed length or count rejects the whole stock.
std::optional<LabelStock> LabelStockFile::stock(const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    const IniText ini = IniText::parse(m_bytes);
    const auto value = [&](const char* key) { return ini.value(name, key); };
    LabelStock stock;
    const struct {
        const char* key;
        QString* into;
    } lengths[] = {{"Width", &stock.width},
                   {"Height", &stock.height},
                   {"SpacingWidth", &stock.horizontalPitch},
                   {"SpacingHeight", &stock.verticalPitch},
                   {"SpacingLeft", &stock.leftOffset},
                   {"SpacingTop", &stock.topOffset}};
    for (const auto& length : lengths) {
        const auto text = value(length.key);
        if (!text || !isLength(*text))
            return std::nullopt;
        *length.into = NumberText(*text);
    }
    // Rewriting through toInt drops leading zeros, so "03" is stored as "3".
    for (const auto& [key, into] : {std::pair{"Across", &stock.across}, {"Down", &stock.down}}) {
        const auto text = value(key);
        if (!text || !isCount(*text))
            return std::nullopt;
        *into = QString::number(text->toInt());
    }
    const auto number = [](const QString& text) { return ParseNumber(text); };
    // Rejects zero sizes and pitches smaller than the label; for example, a width of 2.625 with a
    // SpacingWidth of 2.5 is rejected.
    const bool sized = number(stock.width) > 0 && number(stock.height) > 0 &&
                       number(stock.horizontalPitch) >= number(stock.width) &&
                       number(stock.verticalPitch) >= number(stock.height) &&
                       stock.across.toInt() > 0 && stock.down.toInt() > 0;
    if (!sized)
        return std::nullopt;
    // A missing or unknown shape gives a rounded rectangle, and only an exact "Landscape" gives
    // landscape.
    const QString shape = value("Shape").value_or(QString());
    stock.shape = shape == "Round"       ? TLabelRec::Round
                  : shape == "Rectangle" ? TLabelRec::Rectangle
                                         : TLabelRec::RoundedRectangle;
    stock.orientation = value("PageOrientation") == QString("Landscape") ? TLabelRec::Landscape
                                                                         : TLabelRec::Portrait;
    return stock;
}

// Custom and any other type have no table and get an empty path.
QString stockFilePath(const QString& programDirectory, std::int32_t labelType) {
    switch (labelType) {
    case TLabelRec::NorthAmericanStock:
        return settingsFilePath(programDirectory, LabelStockFile::NorthAmericanFileName);
    case TLabelRec::EuropeanStock:
        return settingsFilePath(programDirectory, LabelStockFile::EuropeanFileName);
    default:
        return {};
    }
}

} // namespace labels
