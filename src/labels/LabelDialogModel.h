#pragma once

#include "ReportDialogModel.h"
#include "_Lbls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The label dialog's state and the rules it keeps: which fields are included and how (memos and
// pictures never share a line), the label stock read from the stock tables or entered by hand,
// the page-size rule, unit conversion, the orientation swap, the counters' ranges and the
// check that the labels fit the page. The widgets only show it.
class LabelDialogModel {
public:
    enum class Length {
        LabelWidth,
        LabelHeight,
        HorizontalPitch,
        VerticalPitch,
        LeftOffset,
        TopOffset,
        BodyLeft,
        BodyTop,
        HeaderLeft,
        HeaderTop,
        LogoLeft,
        LogoTop,
        PageWidth,
        PageHeight,
    };
    enum class Count { Across, Down };

    // Field i of `fields` is data column i + 2. The stock tables lie in `programDirectory`.
    LabelDialogModel(QList<ReportFieldChoice> fields, const QString& programDirectory);

    // The dialog opening on `label`: fields the table no longer has are dropped, lengths are
    // written as the system writes numbers, a stock label reads its stock again (a stock table
    // that cannot be read says so and makes the label custom), and the page size applies its
    // rule.
    void load(const TLabelRec& label);
    // Everything the dialog shows, into `label` (its name stays the one last loaded).
    void store(TLabelRec& label) const;
    const TLabelRec& label() const { return m_label; }

    // --- Fields.
    QStringList allFields() const;
    // The caption for a field on a line of its own, "+ " and the caption for one in line.
    QStringList includedLines() const;
    const QList<TLabelField>& entries() const { return m_entries; }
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

    // --- Page.
    // Turns the sheet: label size, pitches, offsets and counts swap (the paper does not).
    void setOrientation(std::int32_t orientation);
    // Converts every length into the new unit.
    void setUnit(std::uint8_t unit);
    // Letter, Legal and A4 fix the page's width and height; Custom frees them.
    void setPageSize(std::int32_t size);
    bool pageLengthsEditable() const { return m_label.pageSize == TLabelRec::CustomPage; }

    // --- Labels.
    // A stock type reads the names of its stock table and the chosen stock's sheet; a table or
    // a stock that cannot be read says so and leaves the label custom.
    void setLabelType(std::int32_t type);
    bool stockChosen() const { return m_label.labelType != TLabelRec::CustomStock; }
    const QStringList& stockNames() const { return m_stockNames; }
    int stockIndex() const { return m_stockNames.indexOf(m_label.stockName); }
    void chooseStock(int index);
    // Only a custom label has a shape of its own; a stock's sheet comes from its table.
    bool shapeEnabled() const { return !stockChosen(); }
    void setShape(std::int32_t shape);
    bool lengthEditable(Length length) const;
    QString length(Length length) const;
    // Ignored for the lengths a stock fixes.
    void setLength(Length length, const QString& text);
    QString count(Count count) const;
    void setCount(Count count, const QString& text);
    int firstLabel() const;
    void setFirstLabel(int number);
    int copies() const { return m_copies; }
    void setCopies(int copies);
    int recordsPerLabel() const { return m_label.recordsPerLabel; }
    void setRecordsPerLabel(int records);

    // --- Body, header and logo.
    void setBodyFont(const QString& name, std::uint8_t style, std::int32_t size);
    void setBodyColor(std::int32_t color) { m_label.bodyFontColor = color; }
    void setHeaderFont(const QString& name, std::uint8_t style, std::int32_t size);
    void setHeaderColor(std::int32_t color) { m_label.headerFontColor = color; }
    // One line of the header per text line; blank lines at the end are dropped.
    QString headerText() const { return m_label.headerLines.join('\n'); }
    void setHeaderText(const QString& text) { m_label.headerLines = headerLinesOf(text); }
    static QStringList headerLinesOf(const QString& text);
    void setLogoFile(const QString& path) { m_label.logoFile = path; }

    // Why the labels cannot be printed as they stand, or nothing.
    std::optional<QString> printProblem() const;

    // Keys the across and down boxes take: digits, Backspace and Tab.
    static bool isCountKey(QChar key);

private:
    bool isMemoOrPicture(int fieldIndex) const;
    void moveSelectionInAll();
    QString* lengthField(Length length);
    const QString* lengthField(Length length) const;
    QString* countField(Count count);
    void applyLabelType();
    void readStock();
    void makeCustom();

    QList<ReportFieldChoice> m_fields;
    QString m_programDirectory;
    TLabelRec m_label;
    QList<TLabelField> m_entries;
    QStringList m_stockNames;
    int m_copies = 1;
    int m_allSelection = -1;
    int m_includedSelection = -1;
};
