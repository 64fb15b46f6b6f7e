#pragma once

#include "ReportFields.h"
#include "_Reps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A field as the report dialog offers it.
struct ReportFieldChoice {
    QString caption;
    dbase::ColumnDef column;
};

// The fields of the open database: caption i names field i, which lives in column i + 2.
QList<ReportFieldChoice> reportFieldChoices(const QStringList& captions,
                                            const std::vector<dbase::ColumnDef>& columns);

// The report dialog's state and the rules it keeps: which fields are included and how (memos
// and pictures never share a line), default widths by column kind, the layout rule, the
// page-size rule, unit conversion and the margin check. The widgets only show it.
class ReportDialogModel {
public:
    // Widths fit the file's 16-bit words together with their offset.
    static constexpr int MaximumWidth = 65515;

    explicit ReportDialogModel(QList<ReportFieldChoice> fields);

    // The dialog opening on `report`: fields whose index the caption list no longer has are
    // dropped; the page size applies its rule last.
    void load(const TReportRec& report);
    // Everything the dialog shows, into `report` (its name stays the one last loaded).
    void store(TReportRec& report) const;
    const TReportRec& report() const { return m_report; }

    // --- Fields.
    QStringList allFields() const;
    // The caption for a lead entry, "+ " and the caption for an in-line one.
    QStringList includedLines() const;
    const QList<TReportField>& entries() const { return m_entries; }
    int allSelection() const { return m_allSelection; }
    void selectField(int index);
    int includedSelection() const { return m_includedSelection; }
    void selectIncluded(int index);

    void include();
    void includeInSameLine();
    void includeAll();
    void exclude();
    void excludeAll();
    void moveUp();
    void moveDown();

    bool canInclude() const { return !m_fields.isEmpty(); }
    bool hasIncluded() const { return !m_entries.isEmpty(); }
    bool canIncludeInSameLine() const;

    // The width of the selected entry in units; hidden for in-line entries and in rows.
    bool widthShown() const;
    QString widthText() const;
    // A text that is not a number stores 0.
    void setWidthText(const QString& text);

    // --- Options.
    void setFieldNames(bool print) {
        m_report.fieldNames = print ? TReportRec::Yes : TReportRec::No;
    }
    // Both apply the layout rule: fields in rows have no grid, fields in columns print one.
    void setLayout(std::int32_t layout);
    void setTotals(bool total);
    void setGrid(bool print);
    bool gridEnabled() const { return !m_report.inRows(); }
    // Only a table with a floating-point, currency or decimal column offers totals.
    bool totalsOffered() const;
    // Converts every width, margin and page length into the new unit.
    void setUnit(std::uint8_t unit);

    // --- Page.
    enum class Margin { Left, Right, Top, Bottom };
    void setMargin(Margin margin, const QString& text);
    void setPageWidth(const QString& text) { m_report.pageWidth = text; }
    void setPageHeight(const QString& text) { m_report.pageHeight = text; }
    // Letter, Legal, A4 and Envelope #10 fix the page's width and height; Custom frees them.
    void setPageSize(std::int32_t size);
    bool pageLengthsEditable() const { return m_report.pageSize == TReportRec::Custom; }
    void setOrientation(std::int32_t orientation) { m_report.orientation = orientation; }
    std::optional<QString> marginProblem() const;

    // --- Fonts and title.
    void setFont(const QString& name, std::uint8_t style, std::int32_t size);
    void setFontColor(std::int32_t color) { m_report.fontColor = color; }
    // "Regular", or the words "Bold ", "Italic ", "Underline ", "Strikeout" of the styles set.
    static QString styleText(std::uint8_t style);
    void setTitle(const QString& title) { m_report.title = title; }
    void setTitleOption(std::int32_t option) { m_report.titleOption = option; }
    void setPageNumbers(std::int32_t where) { m_report.pageNumbers = where; }

    // Lengths as the dialog writes them: the shortest form, with the system's separator.
    static QString lengthText(double value);
    // Keys a number box takes: digits, Backspace, Tab and the decimal separator.
    static bool isNumberKey(QChar key);

private:
    bool isMemoOrPicture(int fieldIndex) const;
    std::uint16_t defaultWidth(int fieldIndex) const;
    void applyLayoutRule();
    void moveSelectionInAll();

    QList<ReportFieldChoice> m_fields;
    TReportRec m_report;
    QList<TReportField> m_entries;
    int m_allSelection = -1;
    int m_includedSelection = -1;
    bool m_loading = false;
};
