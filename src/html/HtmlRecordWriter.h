#pragma once

#include "HtmlPageFile.h"
#include "HtmlRecordSet.h"
#include "_htmlhlp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace html {
class GeneratedFiles;
}

// The records part of the pages: records as table rows or as paragraphs, in sections that
// start again where a group changes, with group headers, column headers and totals.
namespace html {

// What the report needs to know of a shown field.
struct ShownField {
    const TDataField* field = nullptr;
    int position = 0; // in the caption list
    int column = 0;   // in the record table
    ColumnClass kind = ColumnClass::Other;
    int linkTargetColumn = -1; // the column holding its link address, or -1
    const TTextAttributes* label = nullptr;
    const TTextAttributes* data = nullptr;
    TColor labelTableColor = kSilver;

    bool isNumber() const { return kind == ColumnClass::Number; }
};

// Where the records' picture files go and how they are named.
struct PictureFiles {
    QString directory;
    TImageFormat format = TImageFormat::Gif;
    char letter = 'a';
    bool generate = true;
    GeneratedFiles* written = nullptr; // told of every picture file written, when set
};

class HtmlRecordWriter {
public:
    // The remembered group texts (none: a value no field holds) and the page counters.
    struct Groups {
        std::optional<QString> remembered1;
        std::optional<QString> remembered2;
        int level2Counter = 1;
        int level3Counter = 1;
    };

    // `captions` name the fields; the set-up's fields whose caption is not among them are left
    // out. Group-bys name entries of the group-field list: text, number and date fields.
    HtmlRecordWriter(const THtmlData& setup, HtmlRecordSet& records, const QStringList& captions,
                     PictureFiles pictures);

    Groups& groups() { return m_groups; }
    int errorCount() const { return m_errors; }

    // The set's walk: moving may fail on a damaged record, which ends the walk as an error.
    bool first();
    bool next();

    bool groupsBy(int level) const;
    // The current record's group text at level 1 or 2; empty without that group-by.
    QString groupText(int level);

    // All records from the first, in sections by group.
    void dataBody(HtmlPageFile& out, TColor pageBackground);
    void sectionStart(HtmlPageFile& out, TColor pageBackground);
    void sectionEnd(HtmlPageFile& out);
    void record(HtmlPageFile& out);

private:
    bool tabular() const { return m_body.format == TBodyFormat::Tabular; }
    bool labelCentered(const ShownField& field) const { return field.label->centered; }
    void groupHeaders(HtmlPageFile& out);
    void groupHeader(HtmlPageFile& out, const QString& text);
    void tableStart(HtmlPageFile& out, TColor pageBackground);
    void label(HtmlPageFile& out, const ShownField& field);
    void fontOpen(HtmlPageFile& out, const TTextAttributes& font);
    void fontClose(HtmlPageFile& out, const TTextAttributes& font);
    void value(HtmlPageFile& out, const ShownField& field);
    QStringList valueLines(const ShownField& field);
    QString pictureFile(const ShownField& field);
    QString numberText(double value, const ShownField& field) const;
    QString cellBackground(const ShownField& field) const;

    const TBodySettings& m_body;
    HtmlRecordSet& m_records;
    PictureFiles m_pictures;
    std::vector<ShownField> m_fields;
    int m_groupColumn1 = -1;
    int m_groupColumn2 = -1;

    Groups m_groups;
    int m_row = 0;
    std::vector<double> m_totals;
    double m_lastNumber = 0; // of the last number value written, for its total
    bool m_sectionFontOpen = false;
    int m_sequence = 0; // of the record being written, over the whole report
    int m_errors = 0;
};

} // namespace html
