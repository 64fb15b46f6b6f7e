#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

class StreamReader;
class StreamWriter;

// Report definitions: which fields a report prints, how, and on what page; the current one and
// the ones saved under a name (report templates).

// One field of a report: its position in the field caption list, whether it is printed in the
// cell (or on the line) of the lead field before it, and its column width in hundredths of
// the unit of measure.
struct TReportField {
    int fieldIndex = 0;
    bool inLine = false;
    std::uint16_t width = 0;
    bool operator==(const TReportField&) const = default;
};

class TReportRec {
public:
    // Stored values of the choices.
    static constexpr std::int32_t Yes = 0; // field names, grid and totals: 0 prints them
    static constexpr std::int32_t No = 1;
    static constexpr std::int32_t FieldsInColumns = 0;
    static constexpr std::int32_t FieldsInRows = 1;
    static constexpr std::int32_t Letter = 0;
    static constexpr std::int32_t Legal = 1;
    static constexpr std::int32_t A4 = 2;
    static constexpr std::int32_t Envelope10 = 3;
    static constexpr std::int32_t Custom = 4;
    static constexpr std::int32_t Portrait = 0;
    static constexpr std::int32_t Landscape = 1;
    static constexpr std::int32_t TitleOnFirstPage = 0;
    static constexpr std::int32_t TitleOnAllPages = 1;
    static constexpr std::int32_t NoPageNumbers = 0;
    static constexpr std::int32_t PageNumbersAtTop = 1;
    static constexpr std::int32_t PageNumbersAtBottom = 2;
    static constexpr std::uint8_t Inches = 0;
    static constexpr std::uint8_t Centimetres = 1;
    // Font style bits.
    static constexpr std::uint8_t Bold = 1;
    static constexpr std::uint8_t Italic = 2;
    static constexpr std::uint8_t Underline = 4;
    static constexpr std::uint8_t StrikeOut = 8;

    static constexpr const char* CurrentFileName = "rep.dat";

    explicit TReportRec(const QString& name = {});
    virtual ~TReportRec() = default;
    TReportRec(const TReportRec&) = default;
    TReportRec& operator=(const TReportRec&) = default;

    // The record as stored: the fields in file order, each in its kind. A read error leaves
    // the fields read before it with their new values and the rest as they were.
    virtual void ReadData(StreamReader& reader);
    virtual void WriteData(StreamWriter& writer) const;
    void Assign(const TReportRec& other) { *this = other; }

    int count() const { return static_cast<int>(m_entries.size()); }
    void add(int fieldIndex, int width);
    // Entries at or past the end answer 0 and change nothing.
    int fieldIndex(int entry) const;
    int width(int entry) const;
    bool isInLine(int entry) const;
    void setInLine(int entry, bool inLine);
    void clearEntries() { m_entries.clear(); }
    const QList<TReportField>& entries() const { return m_entries; }
    void setEntries(const QList<TReportField>& entries) { m_entries = entries; }

    // Clears the entries, then reads the current definition from `settingsDirectory`; a
    // missing or damaged file leaves what was not read as it was.
    void LoadCurrent(const QString& settingsDirectory);
    bool SaveCurrent(const QString& settingsDirectory) const;

    bool printsFieldNames() const { return fieldNames == Yes; }
    bool printsGrid() const { return grid == Yes; }
    bool printsTotals() const { return totals == Yes; }
    bool inRows() const { return layout == FieldsInRows; }
    bool inCentimetres() const { return unit == Centimetres; }

    QString name;
    std::int32_t fieldNames = Yes;
    std::int32_t layout = FieldsInColumns;
    std::int32_t grid = Yes;
    std::int32_t totals = Yes;
    QString reserved = "20";
    QString fontName = "Arial";
    std::uint8_t fontStyle = 0;
    std::int32_t fontSize = 10;
    QString leftMargin = "1";
    QString rightMargin = "1";
    QString topMargin = "1";
    QString bottomMargin = "1";
    QString pageHeight = "11";
    QString pageWidth = "8.5";
    std::int32_t pageSize = Letter;
    std::int32_t orientation = Portrait;
    QString title;
    std::int32_t titleOption = TitleOnFirstPage;
    std::int32_t pageNumbers = PageNumbersAtBottom;
    std::uint8_t unit = Inches;
    std::int32_t fontColor = 0; // 0x00BBGGRR

private:
    QList<TReportField> m_entries;
};

// The report templates, in the order they were saved; names are unique, compared exactly.
class TReportList {
public:
    static constexpr const char* FileName = "report.dat";

    enum class LoadResult { Read, Missing, Damaged };

    // Replaces the list with the templates of `settingsDirectory`. A damaged file gives the
    // templates read completely before the damage.
    LoadResult LoadReports(const QString& settingsDirectory);
    bool SaveReports(const QString& settingsDirectory) const;

    int count() const { return static_cast<int>(m_reports.size()); }
    const TReportRec& at(int index) const { return m_reports.at(index); }
    void append(const TReportRec& report) { m_reports.push_back(report); }
    // The first template named exactly `name`, or -1.
    int FindByName(const QString& name) const;
    // An index out of range does nothing.
    void DeleteAt(int index);
    QStringList names() const;

private:
    std::vector<TReportRec> m_reports;
};

// The definition in use, held for the whole run.
TReportRec& currentReport();
