#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class StreamReader;
class StreamWriter;

// Label definitions: which fields a label prints and where, on which label stock and page; the
// current one and the ones saved under a name in "label.dat".

// A field of a label: its position in the field caption list, and whether it is printed on the
// line of the field before it.
struct TLabelField {
    int fieldIndex = 0;
    bool inLine = false;
    bool operator==(const TLabelField&) const = default;
};

class TLabelRec {
public:
    // Stored values of the choices.
    static constexpr std::int32_t NorthAmericanStock = 0; // "av_na.ini", inches
    static constexpr std::int32_t EuropeanStock = 1;      // "av_eu.ini", centimetres
    static constexpr std::int32_t CustomStock = 2;
    static constexpr std::int32_t RoundedRectangle = 0;
    static constexpr std::int32_t Rectangle = 1;
    static constexpr std::int32_t Round = 2;
    static constexpr std::int32_t Portrait = 0;
    static constexpr std::int32_t Landscape = 1;
    static constexpr std::uint8_t Inches = 0;
    static constexpr std::uint8_t Centimetres = 1;
    static constexpr std::int32_t Letter = 0;
    static constexpr std::int32_t Legal = 1;
    static constexpr std::int32_t A4 = 2;
    static constexpr std::int32_t CustomPage = 3;
    // Font style bits.
    static constexpr std::uint8_t Bold = 1;
    static constexpr std::uint8_t Italic = 2;
    static constexpr std::uint8_t Underline = 4;
    static constexpr std::uint8_t StrikeOut = 8;

    // The dialog's counters: "Print From Label #", "Copies" and "Records Per Label".
    static constexpr int MaximumFirstLabel = 999;
    static constexpr int MaximumCopies = 999;
    static constexpr int MaximumRecordsPerLabel = 99;

    explicit TLabelRec(const QString& name = {});

    // The record as stored, fields in file order. Reading keeps the defaults of the fields that
    // older files do not have; a read error leaves the fields read before it with their new
    // values. Writing answers false when the record could not be read back from the list it
    // is written into (a record without a name would end the list), and writes nothing then.
    void ReadData(StreamReader& reader);
    bool WriteData(StreamWriter& writer) const;

    // The fields by line: an entry on the line of the entry before it is in line with it.
    QList<TLabelField> fields() const;
    void setFields(const QList<TLabelField>& fields);
    // Each entry is line × 100 + field index, lines from 1, as the file keeps them.
    const QList<std::int32_t>& entries() const { return m_entries; }
    void setEntries(const QList<std::int32_t>& entries) { m_entries = entries; }

    bool inCentimetres() const { return unit == Centimetres; }
    bool operator==(const TLabelRec&) const = default;

    QString name;
    std::int32_t labelType = NorthAmericanStock;
    std::int32_t shape = RoundedRectangle;
    QString stockName = "AV 12_294";
    QString labelWidth;
    QString labelHeight;
    QString horizontalPitch;
    QString verticalPitch;
    QString leftOffset;
    QString topOffset;
    QString across;
    QString down;
    QString firstLabel = "1";
    QString bodyLeft = "0.5";
    QString bodyTop = "0.5";
    QString bodyFontName = "Arial";
    std::uint8_t bodyFontStyle = Bold;
    std::int32_t bodyFontSize = 10;
    QStringList headerLines;
    QString headerLeft = "0.2";
    QString headerTop = "0.2";
    QString headerFontName = "Arial";
    std::uint8_t headerFontStyle = 0;
    std::int32_t headerFontSize = 8;
    QString logoFile;
    QString logoLeft = "2.0";
    QString logoTop = "0.2";
    std::int32_t orientation = Portrait;
    std::uint8_t unit = Inches;
    std::int32_t headerFontColor = 0; // 0x00BBGGRR
    std::int32_t bodyFontColor = 0;
    QString pageWidth;
    QString pageHeight;
    std::int32_t pageSize = Letter;
    std::int32_t recordsPerLabel = 1;

private:
    QList<std::int32_t> m_entries;
};

// The saved label definitions, in the order they were saved; names are unique, compared
// exactly.
class TLabelList {
public:
    static constexpr const char* FileName = "label.dat";

    enum class LoadResult { Read, Missing, Damaged };

    // Replaces the list with the definitions of `settingsDirectory`. A damaged file gives the
    // definitions read completely before the damage.
    LoadResult LoadLabels(const QString& settingsDirectory);
    // False, and the file left as it was, when it cannot be written or a definition has no
    // name.
    bool SaveLabels(const QString& settingsDirectory) const;

    int count() const { return static_cast<int>(m_labels.size()); }
    const TLabelRec& at(int index) const { return m_labels.at(index); }
    void append(const TLabelRec& label) { m_labels.push_back(label); }
    // The first definition named exactly `name`, or -1.
    int FindByName(const QString& name) const;
    // An index out of range does nothing.
    void DeleteAt(int index);
    QStringList names() const;

private:
    std::vector<TLabelRec> m_labels;
};

// The definition in use, held for the whole run.
TLabelRec& currentLabel();
