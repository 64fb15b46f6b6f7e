/*
 * Writes the records of a record set as a page body, either as tables, one per group section, or
 * as paragraphs, one per record. It adds group headers, optional column headers, totals rows,
 * links and pictures. The constructor matches the set-up's fields to the captions to build
 * m_fields. dataBody then walks the records and opens a new section whenever a group value
 * changes. Exceptions from reading records or writing pictures are counted in m_errors, and the
 * walk goes on or ends. Each section resets m_row, m_totals and m_sectionFontOpen when it starts
 * and reads them when it ends.
 */
#include "HtmlRecordWriter.h"

#include "DisplayFormat.h"
#include "GeneratedFiles.h"
#include "HtmlMarkup.h"
#include "SettingsFile.h"
#include "imaging/PictureFiles.h"
#include "imaging/StoredPicture.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace html {
namespace {

// Captions match without regard to case; the first match wins and -1 means none.
int positionOf(const QStringList& captions, const QString& caption) {
    for (qsizetype i = 0; i < captions.size(); ++i)
        if (captions[i].compare(caption, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// The caption at position p reads record-table column p + 2, so the first caption is column 2.
int columnOf(int position) {
    return position + 2;
}

bool isGroupable(ColumnClass kind) {
    return kind == ColumnClass::Text || kind == ColumnClass::Number || kind == ColumnClass::Date;
}

QString bgcolor(TColor color) {
    return " BGCOLOR=\"" + colorText(color) + '"';
}

} // namespace

// Each shown field keeps a pointer into setup.fields, so the set-up's field list must stay alive
// while the writer is used. Fields whose caption is not among the captions are skipped.
HtmlRecordWriter::HtmlRecordWriter(const THtmlData& setup, HtmlRecordSet& records,
                                   const QStringList& captions, PictureFiles pictures)
    : m_body(setup.body), m_records(records), m_pictures(std::move(pictures)) {
    const bool individual = m_body.individualAttributes;
    for (const TDataField& field : setup.fields) {
        const int position = positionOf(captions, field.caption);
        if (position < 0)
            continue;
        ShownField shown;
        shown.field = &field;
        shown.position = position;
        shown.column = columnOf(position);
        shown.kind = records.columnClass(shown.column);
        // A link field finds its target caption at the same index in linkTargets. If that caption
        // is not among the captions, the field stays unlinked.
        const int link = positionOf(setup.linkFields, field.caption);
        if (link >= 0) {
            const int target = positionOf(captions, setup.linkTargets.value(link));
            if (target >= 0)
                shown.linkTargetColumn = columnOf(target);
        }
        // With individual attributes each field uses its own label and data fonts; otherwise every
        // field shares the body's.
        shown.label = individual ? &field.labelAttributes : &m_body.label;
        shown.data = individual ? &field.dataAttributes : &m_body.data;
        shown.labelTableColor = individual ? field.labelTableColor : m_body.labelTableColor;
        m_fields.push_back(shown);
    }
    // Keeps one running total per shown field, indexed like m_fields.
    m_totals.assign(m_fields.size(), 0.0);

    // groupBy1 and groupBy2 are 1-based positions among the groupable columns only. With captions
    // Text, Memo, Number, the list is [2, 4], so groupBy1 2 picks column 4. A value of 0 or one
    // past the end gives -1, and groupBy2 is ignored when groupBy1 is 0.
    QList<int> groupColumns;
    for (int position = 0; position < captions.size(); ++position)
        if (isGroupable(records.columnClass(columnOf(position))))
            groupColumns << columnOf(position);
    m_groupColumn1 = groupColumns.value(setup.groupBy1 - 1, -1);
    m_groupColumn2 = setup.groupBy1 == 0 ? -1 : groupColumns.value(setup.groupBy2 - 1, -1);
}

// An exception ends the walk as if no records remained and is counted.
bool HtmlRecordWriter::first() {
    try {
        m_records.first();
        return !m_records.atEnd();
    } catch (const std::exception&) {
        ++m_errors;
        return false;
    }
}

bool HtmlRecordWriter::next() {
    try {
        m_records.next();
        return !m_records.atEnd();
    } catch (const std::exception&) {
        ++m_errors;
        return false;
    }
}

bool HtmlRecordWriter::groupsBy(int level) const {
    return (level == 1 ? m_groupColumn1 : m_groupColumn2) >= 0;
}

// Returns empty for a level that is not grouped or for a failed read; an empty text is then
// compared like any other group value.
QString HtmlRecordWriter::groupText(int level) {
    const int column = level == 1 ? m_groupColumn1 : m_groupColumn2;
    if (column < 0)
        return {};
    try {
        return m_records.displayText(column);
    } catch (const std::exception&) {
        ++m_errors;
        return {};
    }
}

// Clearing m_groups resets the remembered values, so the first section writes its header unless
// its group text is empty, which equals the cleared value. With no records, first() fails and
// nothing is written.
void HtmlRecordWriter::dataBody(HtmlPageFile& out, TColor pageBackground) {
    m_groups = {};
    if (!first())
        return;
    sectionStart(out, pageBackground);
    // After each record the walk moves on. If the next record's level-1 text, or its level-2 text
    // when grouping by two, differs from the remembered one, the section closes and a new one
    // opens, and its groupHeaders writes the changed headers.
    for (bool onRecord = true; onRecord;) {
        record(out);
        onRecord = next();
        const bool groupChanged = onRecord && groupsBy(1) &&
                                  (groupText(1) != m_groups.remembered1 ||
                                   (groupsBy(2) && groupText(2) != m_groups.remembered2));
        if (groupChanged) {
            sectionEnd(out);
            sectionStart(out, pageBackground);
        }
    }
    sectionEnd(out);
}

// m_row counts rows within the section and drives the alternating colours. A paragraph section
// with neither labels nor individual attributes opens the shared data font once, because record
// then writes each value without a font of its own.
void HtmlRecordWriter::sectionStart(HtmlPageFile& out, TColor pageBackground) {
    m_row = 0;
    groupHeaders(out);
    if (tabular()) {
        tableStart(out, pageBackground);
    } else if (!m_body.includeFieldLabels && !m_body.individualAttributes) {
        fontOpen(out, m_body.data);
        m_sectionFontOpen = true;
    }
}

// A header is written only when its level's text differs from the remembered one. A change at
// level 1 does not clear remembered2, so after A/x then B/x the level-2 header is not written
// again.
void HtmlRecordWriter::groupHeaders(HtmlPageFile& out) {
    if (groupsBy(1)) {
        const QString text = groupText(1);
        if (text != m_groups.remembered1) {
            m_groups.remembered1 = text;
            ++m_groups.level2Counter;
            if (m_body.displayGroupHeader)
                groupHeader(out, escaped(text) + "<BR>");
        }
    }
    if (groupsBy(2)) {
        const QString text = groupText(2);
        if (text != m_groups.remembered2) {
            m_groups.remembered2 = text;
            ++m_groups.level3Counter;
            if (m_body.displayGroupHeader)
                groupHeader(out, escaped(text));
        }
    }
}

void HtmlRecordWriter::groupHeader(HtmlPageFile& out, const QString& text) {
    fontOpen(out, m_body.groupHeader);
    out.line(text);
    fontClose(out, m_body.groupHeader);
}

// Totals are cleared for each table, so a section's totals row sums only that section's records.
void HtmlRecordWriter::tableStart(HtmlPageFile& out, TColor pageBackground) {
    std::fill(m_totals.begin(), m_totals.end(), 0.0);
    if (m_body.tableCentered)
        out.line("<CENTER>");
    QString table = "<TABLE";
    if (m_body.tableCentered)
        table += " ALIGN=CENTER";
    if (m_body.borderWidth > 0)
        table += QStringLiteral(" BORDER=\"%1\"").arg(m_body.borderWidth);
    // The background is written only when the table colour differs from the page's and the table
    // is not transparent.
    if (m_body.dataTableColor != pageBackground && !m_body.transparentTable)
        table += bgcolor(m_body.dataTableColor);
    if (m_body.widthMode == TTableWidth::Percent)
        table += QStringLiteral(" WIDTH=\"%1%\"").arg(m_body.widthPercent);
    else if (m_body.widthMode == TTableWidth::Pixels)
        table += QStringLiteral(" WIDTH=\"%1\"").arg(m_body.widthPixels);
    out.line(table + '>');
    if (!m_body.columnHeaders)
        return;
    out.line("<TR>");
    for (const ShownField& field : m_fields) {
        QString cell = "<TD";
        if (field.field->width > 0)
            cell += QStringLiteral(" WIDTH=\"%1\"").arg(field.field->width);
        // A header cell gets its label colour only when that differs from the data table colour. A
        // centred label centres the cell; otherwise a number column aligns right.
        if (field.labelTableColor != m_body.dataTableColor)
            cell += bgcolor(field.labelTableColor);
        if (labelCentered(field))
            cell += " ALIGN=CENTER";
        else if (field.isNumber())
            cell += " ALIGN=RIGHT";
        out.line(cell + '>');
        label(out, field);
        out.line("</TD>");
    }
    out.line("</TR>");
}

void HtmlRecordWriter::sectionEnd(HtmlPageFile& out) {
    if (!tabular()) {
        if (m_sectionFontOpen)
            fontClose(out, m_body.data);
        m_sectionFontOpen = false;
        return;
    }
    // A totals row is written only when some number field asks for a total. Every cell is still
    // written so that the columns line up, but only those fields get a value. The row also counts
    // in m_row, so it takes part in the alternating colours.
    const bool totals = std::any_of(m_fields.begin(), m_fields.end(), [](const ShownField& f) {
        return f.isNumber() && f.field->calculateTotal;
    });
    if (totals) {
        out.line("<TR>");
        ++m_row;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const ShownField& field = m_fields[i];
            out.line("<TD" + QString(labelCentered(field) ? "" : " ALIGN=RIGHT") +
                     cellBackground(field) + '>' +
                     fontTag(m_body.data.color, m_body.data.size, m_body.data.face));
            if (field.isNumber() && field.field->calculateTotal) {
                const QString total = numberText(m_totals[i], field);
                out.line(labelCentered(field) ? "<CENTER>" + total + "</CENTER>" : total);
            }
            // The font is closed before the cell so that the row stays well formed.
            out.line("<BR></FONT></TD>");
        }
        out.line("</TR>");
    }
    out.line("</TABLE>");
    out.line("<BR>");
    if (m_body.tableCentered)
        out.line("</CENTER>");
}

void HtmlRecordWriter::record(HtmlPageFile& out) {
    // m_sequence counts every record across all sections, and pictureFile uses it to make picture
    // names unique.
    ++m_sequence;
    if (tabular()) {
        out.line("<TR>");
        ++m_row;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const ShownField& field = m_fields[i];
            QString cell = "<TD";
            if (field.isNumber() && !labelCentered(field))
                cell += " ALIGN=RIGHT";
            out.line(cell + cellBackground(field) + '>');
            fontOpen(out, *field.data);
            value(out, field);
            // The font is closed before the cell so that the row stays well formed.
            fontClose(out, *field.data);
            out.line("</TD>");
            // m_lastNumber is reset by value before reading, so a failed read adds 0 to the total.
            if (field.isNumber())
                m_totals[i] += m_lastNumber;
        }
        out.line("</TR>");
        return;
    }
    // In paragraph mode each label goes in a DT/DD pair. A field opens its own font when labels
    // are shown or attributes are individual; otherwise the section-wide font from sectionStart
    // applies.
    const bool labels = m_body.includeFieldLabels;
    const bool ownFont = labels || m_body.individualAttributes;
    for (const ShownField& field : m_fields) {
        out.text("<P>");
        if (labels) {
            out.text("<DT>");
            label(out, field);
            out.line("<DD>");
        }
        if (ownFont)
            fontOpen(out, *field.data);
        value(out, field);
        if (ownFont)
            fontClose(out, *field.data);
        out.text("</P>");
    }
    out.line(m_body.separateWithRule ? "<HR>" : "<BR>");
}

void HtmlRecordWriter::fontOpen(HtmlPageFile& out, const TTextAttributes& font) {
    out.line(fontTag(font.color, font.size, font.face));
    out.lineIfAny(headingOpen(font.style));
    out.lineIfAny(styleOpens(emphasisOf(font)));
}

void HtmlRecordWriter::fontClose(HtmlPageFile& out, const TTextAttributes& font) {
    out.lineIfAny(styleCloses(emphasisOf(font)));
    out.lineIfAny(headingClose(font.style));
    out.line("</FONT>");
}

void HtmlRecordWriter::label(HtmlPageFile& out, const ShownField& field) {
    fontOpen(out, *field.label);
    out.line(escaped(field.field->label));
    fontClose(out, *field.label);
}

QString HtmlRecordWriter::cellBackground(const ShownField& field) const {
    // m_row is 1 for a section's first record, so odd rows, or every row when colours don't
    // alternate, take the field's own data table colour only when attributes are individual and it
    // differs from the shared one. Even rows take the field's label table colour.
    if (!m_body.alternateRowColors || m_row % 2 == 1) {
        if (m_body.individualAttributes && field.field->dataTableColor != m_body.dataTableColor)
            return bgcolor(field.field->dataTableColor);
        return {};
    }
    return bgcolor(field.labelTableColor);
}

QString HtmlRecordWriter::numberText(double value, const ShownField& field) const {
    // Digits outside 0..9 are clamped, so -1 gives 0 and 12 gives 9.
    return formatNumber(value, NumberStyle{std::clamp<int>(field.field->digits, 0, 9), true, 1});
}

void HtmlRecordWriter::value(HtmlPageFile& out, const ShownField& field) {
    m_lastNumber = 0;
    QString address;
    QStringList lines;
    // The link address and the value are read inside one try. A failure anywhere writes nothing
    // for the field, not even the anchor, and is counted.
    try {
        if (field.linkTargetColumn >= 0)
            address = linkAddress(m_records.displayText(field.linkTargetColumn));
        lines = valueLines(field);
    } catch (const std::exception&) {
        ++m_errors;
        return;
    }
    const bool linked = field.linkTargetColumn >= 0;
    if (linked)
        out.line("<A HREF=\"" + escaped(address) + "\">");
    for (const QString& line : lines)
        out.line(line);
    if (linked)
        out.line("</A>");
}

QStringList HtmlRecordWriter::valueLines(const ShownField& field) {
    // In tables an empty value becomes "<BR>" so that the cell is not empty; in paragraphs an
    // empty value writes nothing.
    const QString empty = tabular() ? QStringLiteral("<BR>") : QString();
    switch (field.kind) {
    case ColumnClass::Text:
    case ColumnClass::Date: {
        const QString text = m_records.displayText(field.column);
        return {text.isEmpty() && tabular() ? empty : escaped(text)};
    }
    case ColumnClass::Number:
        m_lastNumber = m_records.number(field.column);
        return {numberText(m_lastNumber, field)};
    case ColumnClass::Memo: {
        QStringList lines = m_records.memoLines(field.column);
        if (lines.isEmpty())
            return tabular() ? QStringList{empty} : QStringList{};
        for (QString& line : lines)
            line = line.isEmpty() ? QStringLiteral("<BR>") : escaped(line);
        return lines;
    }
    case ColumnClass::Picture: {
        const QString name = pictureFile(field);
        if (name.isEmpty())
            return tabular() ? QStringList{empty} : QStringList{};
        return {"<IMG SRC=\"" + escaped(name) + "\">"};
    }
    case ColumnClass::Other:
        break;
    }
    return {};
}

// The picture's file, written unless picture files are not generated; empty for no picture.
QString HtmlRecordWriter::pictureFile(const ShownField& field) {
    const QByteArray stored = m_records.pictureData(field.column);
    if (stored.isEmpty())
        return {};
    // The name is the optional letter, then the field position, '_' and the record sequence, then
    // the extension. Letter 'P', position 3, sequence 17 and Jpeg give "P3_17.jpg".
    QString name;
    if (m_pictures.letter != 0)
        name += QChar::fromLatin1(m_pictures.letter);
    name = safeFileName(name + QStringLiteral("%1_%2").arg(field.position).arg(m_sequence) +
                        pictureExtension(m_pictures.format));
    // When picture files are not generated, the page still names the file but nothing is written.
    if (!m_pictures.generate)
        return name;
    // A stored picture that cannot be decoded throws with its error, which value counts. A picture
    // that decodes to a null image counts as no picture.
    const imaging::PictureResult picture = imaging::fromStored(stored);
    if (!picture.ok())
        throw std::runtime_error(picture.error.toStdString());
    if (picture.image.isNull())
        return {};
    const QByteArray bytes = imaging::encodePicture(
        picture.image, m_pictures.format == TImageFormat::Jpeg ? imaging::PictureFormat::Jpeg
                                                               : imaging::PictureFormat::Gif);
    // A plain write: a site is rewritten as a whole, so there is no old file to keep intact,
    // and thousands of pictures must not each wait for the disk.
    QFile file(joinPath(m_pictures.directory, name));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("the picture could not be written");
    // The file goes into the written list as soon as it is opened, before its bytes are written.
    if (m_pictures.written)
        m_pictures.written->add(file.fileName());
    if (file.write(bytes) != bytes.size())
        throw std::runtime_error("the picture could not be written");
    return name;
}

} // namespace html
