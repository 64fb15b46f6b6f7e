/*
 * Keeps the report dialog's state apart from its widgets: the offered fields, the edited report,
 * and its included entries with one selection in each list. While editing, the included entries
 * live outside the report record and go back into it through store. The line operations go through
 * fieldlines, so a lead and its in-line fields move and disappear together. Option setters rewrite
 * the settings that depend on them, such as the grid after the layout or the page lengths after
 * the page size and unit.
 */
#include "ReportDialogModel.h"

#include "FieldLines.h"
#include "ReportPage.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstUserColumn = 2;
constexpr double kCentimetresPerInch = 2.54;

// Widths are whole hundredths of the unit, rounded and then held between 0 and MaximumWidth, so a
// negative value gives 0.
std::uint16_t clampedWidth(double hundredths) {
    return static_cast<std::uint16_t>(
        std::clamp<long>(std::lround(hundredths), 0, ReportDialogModel::MaximumWidth));
}

} // namespace

// Stops at the shorter of the captions and the user columns, so surplus captions or columns offer
// nothing.
QList<ReportFieldChoice> reportFieldChoices(const QStringList& captions,
                                            const std::vector<dbase::ColumnDef>& columns) {
    QList<ReportFieldChoice> fields;
    for (int i = 0; i < captions.size() && i + kFirstUserColumn < static_cast<int>(columns.size());
         ++i)
        fields.append({captions[i], columns[i + kFirstUserColumn]});
    return fields;
}

ReportDialogModel::ReportDialogModel(QList<ReportFieldChoice> fields)
    : m_fields(std::move(fields)) {}

QString ReportDialogModel::lengthText(double value) {
    // Fifteen significant digits in the shortest form: 8.5 stays 8.5, and 21 / 2.54 is written as
    // 8.26771653543307.
    QString text = QString::number(value, 'g', 15);
    return text.replace('.', platform::locale().decimalSeparator);
}

bool ReportDialogModel::isNumberKey(QChar key) {
    return key.isDigit() || key == '\b' || key == '\t' ||
           key == platform::locale().decimalSeparator;
}

// Each word keeps its trailing space, so Bold with Italic gives "Bold Italic ".
QString ReportDialogModel::styleText(std::uint8_t style) {
    QString text;
    if (style & TReportRec::Bold)
        text += "Bold ";
    if (style & TReportRec::Italic)
        text += "Italic ";
    if (style & TReportRec::Underline)
        text += "Underline ";
    if (style & TReportRec::StrikeOut)
        text += "Strikeout";
    return text.isEmpty() ? QString("Regular") : text;
}

bool ReportDialogModel::isMemoOrPicture(int fieldIndex) const {
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        return false;
    const auto kind = reports::reportFieldKind(m_fields[fieldIndex].column);
    return kind == reports::ReportFieldKind::Memo || kind == reports::ReportFieldKind::Picture;
}

std::uint16_t ReportDialogModel::defaultWidth(int fieldIndex) const {
    return reports::defaultFieldWidth(m_fields[fieldIndex].column, m_report.inCentimetres());
}

// m_loading stays set for the whole load, so a setUnit call made meanwhile only records the unit.
// Entries whose field is gone are skipped, and the first kept entry is never in line, so the list
// always starts with a lead. The report's own entries are cleared because m_entries holds them
// until store.
void ReportDialogModel::load(const TReportRec& report) {
    m_loading = true;
    m_report = report;
    m_entries.clear();
    for (const TReportField& entry : report.entries()) {
        if (entry.fieldIndex < 0 || entry.fieldIndex >= m_fields.size())
            continue;
        TReportField kept = entry;
        kept.inLine = entry.inLine && !m_entries.isEmpty();
        m_entries.append(kept);
    }
    m_report.clearEntries();
    // Rewrites the page width and height for a standard size, overriding the loaded lengths.
    setPageSize(report.pageSize);
    m_allSelection = m_fields.isEmpty() ? -1 : 0;
    m_includedSelection = m_entries.isEmpty() ? -1 : 0;
    m_loading = false;
}

void ReportDialogModel::store(TReportRec& report) const {
    report = m_report;
    report.setEntries(m_entries);
}

QStringList ReportDialogModel::allFields() const {
    QStringList captions;
    for (const ReportFieldChoice& field : m_fields)
        captions << field.caption;
    return captions;
}

QStringList ReportDialogModel::includedLines() const {
    QStringList lines;
    for (const TReportField& entry : m_entries)
        lines << (entry.inLine ? "+ " : "") + m_fields[entry.fieldIndex].caption;
    return lines;
}

// An index out of range, including any index into an empty list, means no selection (-1).
void ReportDialogModel::selectField(int index) {
    m_allSelection = index >= 0 && index < m_fields.size() ? index : -1;
}

void ReportDialogModel::selectIncluded(int index) {
    m_includedSelection = index >= 0 && index < m_entries.size() ? index : -1;
}

// Advances to the next field so that repeated includes walk down the list; it stops on the last
// field.
void ReportDialogModel::moveSelectionInAll() {
    if (m_allSelection + 1 < m_fields.size())
        ++m_allSelection;
}

void ReportDialogModel::include() {
    if (m_allSelection < 0)
        return;
    // A new line goes after the whole line of the selected entry, or at the end when nothing is
    // selected. It gets the field's default width and becomes the selection.
    const int at = m_includedSelection < 0 ? static_cast<int>(m_entries.size())
                                           : fieldlines::lineEnd(m_entries, m_includedSelection);
    m_entries.insert(at, {m_allSelection, false, defaultWidth(m_allSelection)});
    m_includedSelection = at;
    moveSelectionInAll();
}

bool ReportDialogModel::canIncludeInSameLine() const {
    if (m_allSelection < 0 || m_includedSelection < 0)
        return false;
    // The rule covers the whole line: neither the new field nor the lead of the selected line may
    // be a memo or a picture.
    const int lead = fieldlines::leadOf(m_entries, m_includedSelection);
    return !isMemoOrPicture(m_allSelection) && !isMemoOrPicture(m_entries[lead].fieldIndex);
}

void ReportDialogModel::includeInSameLine() {
    if (!canIncludeInSameLine())
        return;
    // Inserted right after the selection, so the new field joins the selected line at that place;
    // in-line entries carry width 0.
    const int at = m_includedSelection + 1;
    m_entries.insert(at, {m_allSelection, true, 0});
    m_includedSelection = at;
    moveSelectionInAll();
}

// Replaces the included list with every field once, each on its own line.
void ReportDialogModel::includeAll() {
    m_entries.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_entries.append({i, false, defaultWidth(i)});
    m_includedSelection = m_entries.isEmpty() ? -1 : 0;
}

// Removing a lead takes its in-line fields with it. The selection keeps its index, clamped to the
// new last entry, and becomes -1 when the list is empty.
void ReportDialogModel::exclude() {
    m_includedSelection = fieldlines::remove(m_entries, m_includedSelection);
}

void ReportDialogModel::excludeAll() {
    m_entries.clear();
    m_includedSelection = -1;
}

void ReportDialogModel::moveUp() {
    m_includedSelection = fieldlines::moveUp(m_entries, m_includedSelection);
}

void ReportDialogModel::moveDown() {
    m_includedSelection = fieldlines::moveDown(m_entries, m_includedSelection);
}

bool ReportDialogModel::widthShown() const {
    // The rows layout prints no widths, and in-line entries have no width of their own.
    return !m_report.inRows() && m_includedSelection >= 0 && !m_entries[m_includedSelection].inLine;
}

QString ReportDialogModel::widthText() const {
    if (m_includedSelection < 0)
        return {};
    // Widths are stored in hundredths, so 150 shows as 1.5.
    return lengthText(m_entries[m_includedSelection].width / 100.0);
}

void ReportDialogModel::setWidthText(const QString& text) {
    // A text of 1.5 stores 150; anything above 655.15 stores MaximumWidth.
    if (m_includedSelection >= 0)
        m_entries[m_includedSelection].width = clampedWidth(reports::lengthValue(text) * 100);
}

void ReportDialogModel::applyLayoutRule() {
    // Rows never print a grid and columns always do, whatever the grid was before; setTotals
    // resets it the same way.
    m_report.grid = m_report.inRows() ? TReportRec::No : TReportRec::Yes;
}

void ReportDialogModel::setLayout(std::int32_t layout) {
    m_report.layout = layout;
    applyLayoutRule();
}

void ReportDialogModel::setTotals(bool total) {
    m_report.totals = total ? TReportRec::Yes : TReportRec::No;
    applyLayoutRule();
}

void ReportDialogModel::setGrid(bool print) {
    // The grid can be changed only in the columns layout.
    if (gridEnabled())
        m_report.grid = print ? TReportRec::Yes : TReportRec::No;
}

bool ReportDialogModel::totalsOffered() const {
    return std::any_of(m_fields.begin(), m_fields.end(), [](const ReportFieldChoice& field) {
        return reports::isDecimalColumn(field.column);
    });
}

void ReportDialogModel::setUnit(std::uint8_t unit) {
    // While loading, or when the unit does not change, nothing is converted.
    if (m_loading || unit == m_report.unit) {
        m_report.unit = unit;
        return;
    }
    // Inches to centimetres multiplies by 2.54: a width of 200 becomes 508, and 508 converted back
    // becomes 200.
    const double factor =
        unit == TReportRec::Centimetres ? kCentimetresPerInch : 1 / kCentimetresPerInch;
    for (TReportField& entry : m_entries)
        entry.width = clampedWidth(entry.width * factor);
    const auto convert = [factor](QString& length) {
        length = lengthText(reports::lengthValue(length) * factor);
    };
    // Margins and page lengths are texts, so each is parsed, scaled and rewritten in the dialog's
    // length form.
    for (QString* length : {&m_report.leftMargin, &m_report.rightMargin, &m_report.topMargin,
                            &m_report.bottomMargin, &m_report.pageWidth, &m_report.pageHeight})
        convert(*length);
    m_report.unit = unit;
    // The standard sizes are written exactly as the sizes are known, not as converted.
    const std::int32_t size = m_report.pageSize;
    // Only Letter and Legal in inches and A4 in centimetres are rewritten; other sizes keep their
    // converted lengths.
    if ((size == TReportRec::Letter || size == TReportRec::Legal) && unit == TReportRec::Inches)
        setPageSize(size);
    if (size == TReportRec::A4 && unit == TReportRec::Centimetres)
        setPageSize(size);
}

void ReportDialogModel::setMargin(Margin margin, const QString& text) {
    switch (margin) {
    case Margin::Left:
        m_report.leftMargin = text;
        break;
    case Margin::Right:
        m_report.rightMargin = text;
        break;
    case Margin::Top:
        m_report.topMargin = text;
        break;
    case Margin::Bottom:
        m_report.bottomMargin = text;
        break;
    }
}

// Custom and unknown sizes leave the current lengths alone.
void ReportDialogModel::setPageSize(std::int32_t size) {
    m_report.pageSize = size;
    const bool centimetres = m_report.inCentimetres();
    const double unit = centimetres ? kCentimetresPerInch : 1;
    const auto set = [this](double width, double height) {
        m_report.pageWidth = lengthText(width);
        m_report.pageHeight = lengthText(height);
    };
    switch (size) {
    case TReportRec::Letter:
        set(8.5 * unit, 11 * unit);
        break;
    case TReportRec::Legal:
        set(8.5 * unit, 14 * unit);
        break;
    case TReportRec::A4:
        set(21 / kCentimetresPerInch * unit, 29.7 / kCentimetresPerInch * unit);
        // In centimetres, A4 is written as exactly 21 by 29.7 rather than as the value converted
        // through inches.
        if (centimetres)
            set(21, 29.7);
        break;
    case TReportRec::Envelope10:
        set(9.5 * unit, 4.125 * unit);
        break;
    default:
        break;
    }
}

std::optional<QString> ReportDialogModel::marginProblem() const {
    return reports::marginProblem(m_report);
}

void ReportDialogModel::setFont(const QString& name, std::uint8_t style, std::int32_t size) {
    m_report.fontName = name;
    m_report.fontStyle = style;
    m_report.fontSize = size;
}
