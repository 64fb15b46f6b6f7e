/*
 * Holds the state behind the label dialog. It keeps a working copy of a TLabelRec, the list of
 * included fields (m_entries, each a field index plus whether it continues the previous line), two
 * list selections and the copy count. load normalises a record and store writes it back together
 * with the entries. The field methods edit m_entries, mostly through the fieldlines helpers. The
 * page and label methods keep the lengths consistent when orientation, unit, page size or stock
 * change. A stock type reloads its stock file and turns the label custom when the file or stock
 * cannot be read, and lengths and counts fixed by a stock refuse edits.
 */
#include "LabelDialogModel.h"

#include "FieldLines.h"
#include "LabelPrinter.h"
#include "LabelStock.h"
#include "ReportPage.h"
#include "TextHelpers.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

constexpr double kCentimetresPerInch = 2.54;

QString tr(const char* text) {
    return QCoreApplication::translate("labels", text);
}

QString converted(const QString& length, double factor) {
    if (length.trimmed().isEmpty())
        return length;
    return ReportDialogModel::lengthText(reports::lengthValue(length) * factor);
}

} // namespace

LabelDialogModel::LabelDialogModel(QList<ReportFieldChoice> fields, const QString& programDirectory)
    : m_fields(std::move(fields)), m_programDirectory(programDirectory) {}

void LabelDialogModel::load(const TLabelRec& label) {
    m_label = label;
    m_entries.clear();
    for (const TLabelField& field : label.fields()) {
        // Entries whose field index is outside the current field list are dropped. The first kept
        // entry is never marked in-line, since there is no line before it to join.
        if (field.fieldIndex < 0 || field.fieldIndex >= m_fields.size())
            continue;
        m_entries.append({field.fieldIndex, field.inLine && !m_entries.isEmpty()});
    }
    // The entries live in m_entries and are put back by store, so the working copy holds none in
    // the meantime.
    m_label.setEntries({});
    // Every Length from the first through PageHeight, the last one lengthField handles, is
    // rewritten through NumberText.
    for (int i = 0; i <= static_cast<int>(Length::PageHeight); ++i) {
        QString* length = lengthField(static_cast<Length>(i));
        *length = NumberText(*length);
    }
    // Values no dialog writes (a damaged or foreign file) become the nearest choice.
    m_label.recordsPerLabel =
        std::clamp(m_label.recordsPerLabel, 1, TLabelRec::MaximumRecordsPerLabel);
    // A shape outside the valid range becomes the nearer of RoundedRectangle and Round.
    m_label.shape = std::clamp(m_label.shape, TLabelRec::RoundedRectangle, TLabelRec::Round);
    if (m_label.orientation != TLabelRec::Landscape)
        m_label.orientation = TLabelRec::Portrait;
    if (m_label.unit != TLabelRec::Centimetres)
        m_label.unit = TLabelRec::Inches;
    // Rewrites the first-label text as a number clamped to 1 through MaximumFirstLabel.
    setFirstLabel(firstLabel());
    if (m_label.labelType != TLabelRec::NorthAmericanStock &&
        m_label.labelType != TLabelRec::EuropeanStock)
        m_label.labelType = TLabelRec::CustomStock;
    // For a stock type this reads the stock file and applies the stock; if that fails, the label
    // becomes custom.
    setLabelType(m_label.labelType);
    // Clamps the page size, and for Letter, Legal or A4 rewrites the page lengths in the label's
    // unit.
    setPageSize(m_label.pageSize);
    // Each list selection starts on its first item, or -1 when the list is empty.
    m_allSelection = m_fields.isEmpty() ? -1 : 0;
    m_includedSelection = m_entries.isEmpty() ? -1 : 0;
}

void LabelDialogModel::store(TLabelRec& label) const {
    label = m_label;
    label.setFields(m_entries);
}

// --- Fields.

QStringList LabelDialogModel::allFields() const {
    QStringList captions;
    for (const ReportFieldChoice& field : m_fields)
        captions << field.caption;
    return captions;
}

QStringList LabelDialogModel::includedLines() const {
    QStringList lines;
    for (const TLabelField& entry : m_entries)
        lines << (entry.inLine ? "+ " : "") + m_fields[entry.fieldIndex].caption;
    return lines;
}

void LabelDialogModel::selectField(int index) {
    m_allSelection = index >= 0 && index < m_fields.size() ? index : -1;
}

void LabelDialogModel::selectIncluded(int index) {
    m_includedSelection = index >= 0 && index < m_entries.size() ? index : -1;
}

bool LabelDialogModel::isMemoOrPicture(int fieldIndex) const {
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        return false;
    const auto kind = reports::reportFieldKind(m_fields[fieldIndex].column);
    return kind == reports::ReportFieldKind::Memo || kind == reports::ReportFieldKind::Picture;
}

void LabelDialogModel::moveSelectionInAll() {
    if (m_allSelection + 1 < m_fields.size())
        ++m_allSelection;
}

void LabelDialogModel::include() {
    if (m_allSelection < 0)
        return;
    // The new field starts a new line after every continuation of the selected entry's line. With
    // nothing selected, it is appended at the end.
    const int at = m_includedSelection < 0 ? static_cast<int>(m_entries.size())
                                           : fieldlines::lineEnd(m_entries, m_includedSelection);
    m_entries.insert(at, {m_allSelection, false});
    m_includedSelection = at;
    // The field-list selection moves on, so pressing Include repeatedly adds successive fields.
    moveSelectionInAll();
}

bool LabelDialogModel::canIncludeInSameLine() const {
    if (m_allSelection < 0 || m_includedSelection < 0)
        return false;
    // A memo or picture field cannot share a line, whether it is the field being added or the
    // selected included one.
    return !isMemoOrPicture(m_allSelection) &&
           !isMemoOrPicture(m_entries[m_includedSelection].fieldIndex);
}

void LabelDialogModel::includeInSameLine() {
    if (!canIncludeInSameLine())
        return;
    // The field is placed directly after the selected entry and marked in-line, so it continues
    // that entry's line.
    const int at = m_includedSelection + 1;
    m_entries.insert(at, {m_allSelection, true});
    m_includedSelection = at;
    moveSelectionInAll();
}

void LabelDialogModel::includeAll() {
    m_entries.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_entries.append({i, false});
    // Every field is included, each on its own line, replacing any earlier choice.
    m_includedSelection = m_entries.isEmpty() ? -1 : 0;
}

void LabelDialogModel::exclude() {
    // fieldlines::remove returns the selection that applies after the removal.
    m_includedSelection = fieldlines::remove(m_entries, m_includedSelection);
}

void LabelDialogModel::excludeAll() {
    m_entries.clear();
    m_includedSelection = -1;
}

void LabelDialogModel::moveUp() {
    m_includedSelection = fieldlines::moveUp(m_entries, m_includedSelection);
}

void LabelDialogModel::moveDown() {
    m_includedSelection = fieldlines::moveDown(m_entries, m_includedSelection);
}

// --- Page.

void LabelDialogModel::setOrientation(std::int32_t orientation) {
    if (orientation == m_label.orientation)
        return;
    m_label.orientation = orientation;
    // Turning the page swaps each horizontal length with its vertical partner, and across with
    // down. For example, 3 across and 10 down becomes 10 across and 3 down.
    std::swap(m_label.labelWidth, m_label.labelHeight);
    std::swap(m_label.horizontalPitch, m_label.verticalPitch);
    std::swap(m_label.leftOffset, m_label.topOffset);
    std::swap(m_label.across, m_label.down);
}

void LabelDialogModel::setUnit(std::uint8_t unit) {
    if (unit == m_label.unit)
        return;
    // Going to centimetres multiplies by 2.54 and going to inches divides by it; for example, "2"
    // inches becomes lengthText(5.08).
    const double factor =
        unit == TLabelRec::Centimetres ? kCentimetresPerInch : 1 / kCentimetresPerInch;
    for (int i = 0; i <= static_cast<int>(Length::PageHeight); ++i) {
        QString* length = lengthField(static_cast<Length>(i));
        *length = converted(*length, factor);
    }
    m_label.unit = unit;
    // The standard sizes are written exactly as the sizes are known, not as converted.
    setPageSize(m_label.pageSize);
}

void LabelDialogModel::setPageSize(std::int32_t size) {
    // Sizes outside Letter through CustomPage are clamped. Any size without a case below, such as
    // CustomPage, keeps the page lengths that were typed.
    m_label.pageSize = std::clamp(size, TLabelRec::Letter, TLabelRec::CustomPage);
    const bool centimetres = m_label.inCentimetres();
    // Letter in centimetres becomes 21.59 x 27.94.
    const auto set = [&](double widthInches, double heightInches) {
        const double factor = centimetres ? kCentimetresPerInch : 1;
        m_label.pageWidth = ReportDialogModel::lengthText(widthInches * factor);
        m_label.pageHeight = ReportDialogModel::lengthText(heightInches * factor);
    };
    switch (m_label.pageSize) {
    case TLabelRec::Letter:
        set(8.5, 11);
        break;
    case TLabelRec::Legal:
        set(8.5, 14);
        break;
    case TLabelRec::A4:
        // In centimetres, A4 is written as the known 21 x 29.7 rather than as a conversion from
        // inches; in inches it becomes about 8.27 x 11.69.
        if (centimetres) {
            m_label.pageWidth = ReportDialogModel::lengthText(21);
            m_label.pageHeight = ReportDialogModel::lengthText(29.7);
        } else {
            set(21 / kCentimetresPerInch, 29.7 / kCentimetresPerInch);
        }
        break;
    default:
        break;
    }
}

// --- Labels.

void LabelDialogModel::setLabelType(std::int32_t type) {
    // The names are cleared first, so a custom type is left with no stock names.
    m_stockNames.clear();
    m_label.labelType = type;
    if (stockChosen()) {
        const QString path = labels::stockFilePath(m_programDirectory, type);
        const auto stocks = labels::LabelStockFile::read(path);
        // The file is read here only to list its names. On failure the label becomes custom and
        // keeps its current lengths.
        if (!stocks) {
            platform::error(tr("Error! Could not read Label File: ") + path);
            makeCustom();
            return;
        }
        m_stockNames = stocks->names();
    }
    // applyLabelType then reads the file again, through readStock, to apply the chosen stock.
    applyLabelType();
}

void LabelDialogModel::makeCustom() {
    m_label.labelType = TLabelRec::CustomStock;
    m_stockNames.clear();
}

void LabelDialogModel::applyLabelType() {
    if (!stockChosen())
        return;
    // With a negative stockIndex(), the first listed stock is taken.
    if (stockIndex() < 0 && !m_stockNames.isEmpty())
        m_label.stockName = m_stockNames.first();
    readStock();
}

void LabelDialogModel::chooseStock(int index) {
    if (!stockChosen() || index < 0 || index >= m_stockNames.size())
        return;
    m_label.stockName = m_stockNames[index];
    readStock();
}

void LabelDialogModel::readStock() {
    // The table is read again each time, so that a stock follows the file as it is now.
    const QString path = labels::stockFilePath(m_programDirectory, m_label.labelType);
    const auto stocks = labels::LabelStockFile::read(path);
    if (!stocks) {
        platform::error(tr("Error! Could not read Label File: ") + path);
        makeCustom();
        return;
    }
    const auto stock =
        stockIndex() >= 0 ? stocks->stock(m_label.stockName) : std::optional<labels::LabelStock>();
    if (!stock) {
        platform::error(tr("Error! Could not read Label Parameters."));
        makeCustom();
        return;
    }
    m_label.shape = stock->shape;
    m_label.orientation = stock->orientation;
    m_label.across = stock->across;
    m_label.down = stock->down;
    // North American stock files are read as inches and European ones as centimetres. The factor
    // converts from the stock's unit to the label's; for example, a 7 cm European width becomes 7
    // / 2.54 when the label is in inches.
    const std::uint8_t stockUnit =
        m_label.labelType == TLabelRec::EuropeanStock ? TLabelRec::Centimetres : TLabelRec::Inches;
    const double factor = stockUnit == m_label.unit                ? 1
                          : m_label.unit == TLabelRec::Centimetres ? kCentimetresPerInch
                                                                   : 1 / kCentimetresPerInch;
    const std::pair<QString*, const QString*> lengths[] = {
        {&m_label.labelWidth, &stock->width},
        {&m_label.labelHeight, &stock->height},
        {&m_label.horizontalPitch, &stock->horizontalPitch},
        {&m_label.verticalPitch, &stock->verticalPitch},
        {&m_label.leftOffset, &stock->leftOffset},
        {&m_label.topOffset, &stock->topOffset}};
    for (const auto& [into, value] : lengths)
        *into = factor == 1 ? *value : converted(*value, factor);
}

void LabelDialogModel::setShape(std::int32_t shape) {
    // The shape changes only while shapeEnabled() holds, and is clamped to the valid range.
    if (shapeEnabled())
        m_label.shape = std::clamp(shape, TLabelRec::RoundedRectangle, TLabelRec::Round);
}

QString* LabelDialogModel::lengthField(Length length) {
    // The non-const overload reuses the const switch. Casting the const away is sound because this
    // object itself is not const.
    return const_cast<QString*>(std::as_const(*this).lengthField(length));
}

const QString* LabelDialogModel::lengthField(Length length) const {
    switch (length) {
    case Length::LabelWidth:
        return &m_label.labelWidth;
    case Length::LabelHeight:
        return &m_label.labelHeight;
    case Length::HorizontalPitch:
        return &m_label.horizontalPitch;
    case Length::VerticalPitch:
        return &m_label.verticalPitch;
    case Length::LeftOffset:
        return &m_label.leftOffset;
    case Length::TopOffset:
        return &m_label.topOffset;
    case Length::BodyLeft:
        return &m_label.bodyLeft;
    case Length::BodyTop:
        return &m_label.bodyTop;
    case Length::HeaderLeft:
        return &m_label.headerLeft;
    case Length::HeaderTop:
        return &m_label.headerTop;
    case Length::LogoLeft:
        return &m_label.logoLeft;
    case Length::LogoTop:
        return &m_label.logoTop;
    case Length::PageWidth:
        return &m_label.pageWidth;
    case Length::PageHeight:
        break;
    }
    // PageHeight breaks out of the switch to reach this line, so every path returns a field.
    return &m_label.pageHeight;
}

bool LabelDialogModel::lengthEditable(Length length) const {
    switch (length) {
    case Length::LabelWidth:
    case Length::LabelHeight:
    case Length::HorizontalPitch:
    case Length::VerticalPitch:
    case Length::LeftOffset:
    case Length::TopOffset:
        // Label geometry comes from the stock, so it is editable only while no stock is chosen.
        return !stockChosen();
    case Length::PageWidth:
    case Length::PageHeight:
        return pageLengthsEditable();
    default:
        return true;
    }
}

QString LabelDialogModel::length(Length length) const {
    return *lengthField(length);
}

void LabelDialogModel::setLength(Length length, const QString& text) {
    // An edit to a length that cannot be edited is ignored without notice.
    if (lengthEditable(length))
        *lengthField(length) = text;
}

QString* LabelDialogModel::countField(Count count) {
    return count == Count::Across ? &m_label.across : &m_label.down;
}

QString LabelDialogModel::count(Count count) const {
    return count == Count::Across ? m_label.across : m_label.down;
}

void LabelDialogModel::setCount(Count count, const QString& text) {
    // The counts also come from the stock, so they change only for a custom label.
    if (!stockChosen())
        *countField(count) = text;
}

int LabelDialogModel::firstLabel() const {
    // Text that parses outside 1 through MaximumFirstLabel is reported as the nearer end of that
    // range.
    return std::clamp(ParseInteger(m_label.firstLabel), 1, TLabelRec::MaximumFirstLabel);
}

void LabelDialogModel::setFirstLabel(int number) {
    m_label.firstLabel = QString::number(std::clamp(number, 1, TLabelRec::MaximumFirstLabel));
}

void LabelDialogModel::setCopies(int copies) {
    // The copy count is not part of TLabelRec; it is kept here and passed to LabelJob by
    // printProblem.
    m_copies = std::clamp(copies, 1, TLabelRec::MaximumCopies);
}

void LabelDialogModel::setRecordsPerLabel(int records) {
    m_label.recordsPerLabel = std::clamp(records, 1, TLabelRec::MaximumRecordsPerLabel);
}

// --- Body, header and logo.

void LabelDialogModel::setBodyFont(const QString& name, std::uint8_t style, std::int32_t size) {
    m_label.bodyFontName = name;
    m_label.bodyFontStyle = style;
    m_label.bodyFontSize = size;
}

void LabelDialogModel::setHeaderFont(const QString& name, std::uint8_t style, std::int32_t size) {
    m_label.headerFontName = name;
    m_label.headerFontStyle = style;
    m_label.headerFontSize = size;
}

QStringList LabelDialogModel::headerLinesOf(const QString& text) {
    // Carriage returns are removed so CRLF text splits like LF text, and trailing blank lines are
    // dropped while inner ones stay. For example, "A\r\nB\r\n\r\n" gives ["A", "B"].
    QStringList lines = QString(text).remove('\r').split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> LabelDialogModel::printProblem() const {
    // The record is built through store, so the check sees exactly what would be saved, including
    // the entries.
    TLabelRec label;
    store(label);
    return labels::LabelJob::of(label, m_copies).problem();
}

bool LabelDialogModel::isCountKey(QChar key) {
    // Backspace and tab are accepted alongside digits, so a count box can still be corrected and
    // left.
    return key.isDigit() || key == '\b' || key == '\t';
}
