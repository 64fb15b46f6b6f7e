#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The label stock tables that ship with the program: "[Index]" lists the stock names, and one
// section per stock gives its sheet.
namespace labels {

// One stock's sheet, its lengths in the file's unit written as the system writes numbers.
struct LabelStock {
    std::int32_t shape = 0;       // as TLabelRec keeps it
    std::int32_t orientation = 0; // as TLabelRec keeps it
    QString width;
    QString height;
    QString horizontalPitch;
    QString verticalPitch;
    QString leftOffset;
    QString topOffset;
    QString across;
    QString down;
};

class LabelStockFile {
public:
    static constexpr const char* NorthAmericanFileName = "av_na.ini"; // inches
    static constexpr const char* EuropeanFileName = "av_eu.ini";      // centimetres

    // Nothing when the file cannot be read.
    static std::optional<LabelStockFile> read(const QString& path);
    static LabelStockFile parse(const QByteArray& bytes);

    // The names of "[Index]" in the order offered; none when the file does not begin with it.
    const QStringList& names() const { return m_names; }
    // The sheet of `name`; nothing when its section has no values, or values that make no
    // sheet of labels (a size, pitch or count that is no number or not above 0, a pitch
    // smaller than its label, an offset that is no number).
    std::optional<LabelStock> stock(const QString& name) const;

private:
    QByteArray m_bytes;
    QStringList m_names;
};

// The stock table of label type `labelType` in `programDirectory`, whatever the letter case of
// its name; empty for a custom label.
QString stockFilePath(const QString& programDirectory, std::int32_t labelType);

} // namespace labels
