/*
 * Turns a stored label definition into a print job measured in inches, checks that job against the
 * page, and prints records onto label positions as the engine's label sheet asks for them.
 * LabelJob::of converts every length by the definition's unit and clamps the counts, and problem()
 * reports the first reason the sheet cannot be printed. LabelPrinter groups the job's fields into
 * lines once, when it is built. The engine then calls printLabel and afterLabel for each position:
 * printLabel draws the header, the body records and the logo, and afterLabel either repeats the
 * label as a copy by stepping the cursor back or moves on to the next record. beforePrint rewinds
 * the cursor and loads the logo, and afterPrint releases the logo.
 */
#include "LabelPrinter.h"

#include "ReportPage.h"
#include "TextHelpers.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "imaging/PictureFiles.h"
#include "platform/Locale.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace labels {
namespace {

using reportengine::ReportEngine;
using reports::ReportFieldKind;

// Centimetre lengths are divided by this to get inches; for example, 5.08 cm becomes 2 inches.
constexpr double kCentimetresPerInch = 2.54;
// A field's index plus this gives its data column, so field 0 reads column 2.
constexpr int kFirstUserColumn = 2;
// Multi-line fields keep this far from the label's right edge.
constexpr double kMemoRightGap = 0.1;
// Lengths that differ by less than this are the same on paper.
constexpr double kTolerance = 1e-3;

QString tr(const char* text) {
    return QCoreApplication::translate("labels", text);
}

// An empty name falls back to Arial, and a size of zero or less falls back to 10 points; sizes
// above 999 are capped at 999, and each style bit sets one font flag.
reportengine::FontSpec fontOf(const QString& name, std::uint8_t style, std::int32_t size,
                              std::int32_t color) {
    reportengine::FontSpec font;
    font.family = name.isEmpty() ? QString("Arial") : name;
    font.points = size > 0 ? std::min(size, 999) : 10;
    font.bold = style & TLabelRec::Bold;
    font.italic = style & TLabelRec::Italic;
    font.underline = style & TLabelRec::Underline;
    font.strikeOut = style & TLabelRec::StrikeOut;
    font.color = reports::colorFromStored(color);
    return font;
}

// Any size other than Letter, Legal or A4 uses the custom width and height that LabelJob::of sets
// next to it.
reportengine::PaperCode paperOf(std::int32_t pageSize) {
    switch (pageSize) {
    case TLabelRec::Letter:
        return reportengine::PaperCode::Letter;
    case TLabelRec::Legal:
        return reportengine::PaperCode::Legal;
    case TLabelRec::A4:
        return reportengine::PaperCode::A4;
    default:
        return reportengine::PaperCode::Custom;
    }
}

// Any shape other than Rectangle or Round, including an unknown value, is drawn as a rounded
// rectangle.
reportengine::OutlineShape outlineOf(std::int32_t shape) {
    switch (shape) {
    case TLabelRec::Rectangle:
        return reportengine::OutlineShape::Rectangle;
    case TLabelRec::Round:
        return reportengine::OutlineShape::Ellipse;
    default:
        return reportengine::OutlineShape::RoundedRectangle;
    }
}

// Memo and picture lines take up their own height, so no other field can join them on a line.
bool sharesNoLine(ReportFieldKind kind) {
    return kind == ReportFieldKind::Memo || kind == ReportFieldKind::Picture;
}

// Labels have no tab stops: a tab in a value is a space.
QString oneLine(QString text) {
    return text.replace('\t', ' ');
}

} // namespace

LabelJob LabelJob::of(const TLabelRec& definition, int copies) {
    LabelJob job;
    job.centimetres = definition.inCentimetres();
    const double divisor = job.centimetres ? kCentimetresPerInch : 1;
    const auto inches = [divisor](const QString& text) {
        return reports::lengthValue(text) / divisor;
    };
    job.page.paper = paperOf(definition.pageSize);
    job.page.customSize = {inches(definition.pageWidth), inches(definition.pageHeight)};
    job.page.orientation = definition.orientation == TLabelRec::Landscape
                               ? reportengine::Orientation::Landscape
                               : reportengine::Orientation::Portrait;
    // Zero margins make every offset measure from the paper's edge.
    job.page.margins = {0, 0, 0, 0};
    job.layout.width = inches(definition.labelWidth);
    job.layout.height = inches(definition.labelHeight);
    job.layout.horizontalPitch = inches(definition.horizontalPitch);
    job.layout.verticalPitch = inches(definition.verticalPitch);
    job.layout.leftOffset = inches(definition.leftOffset);
    job.layout.topOffset = inches(definition.topOffset);
    job.layout.across = ParseInteger(definition.across);
    job.layout.down = ParseInteger(definition.down);
    job.layout.shape = outlineOf(definition.shape);
    job.bodyLeft = inches(definition.bodyLeft);
    job.bodyTop = inches(definition.bodyTop);
    job.headerLeft = inches(definition.headerLeft);
    job.headerTop = inches(definition.headerTop);
    job.logoLeft = inches(definition.logoLeft);
    job.logoTop = inches(definition.logoTop);
    job.firstLabel = std::max(1, ParseInteger(definition.firstLabel));
    job.copies = std::clamp(copies, 1, TLabelRec::MaximumCopies);
    job.recordsPerLabel =
        std::clamp(definition.recordsPerLabel, 1, TLabelRec::MaximumRecordsPerLabel);
    job.bodyFont = fontOf(definition.bodyFontName, definition.bodyFontStyle,
                          definition.bodyFontSize, definition.bodyFontColor);
    job.headerFont = fontOf(definition.headerFontName, definition.headerFontStyle,
                            definition.headerFontSize, definition.headerFontColor);
    job.headerLines = definition.headerLines;
    job.logoFile = definition.logoFile;
    job.fields = definition.fields();
    return job;
}

// The checks run in a fixed order and only the first failure is reported, so a sheet with no size
// never reaches the fit checks.
std::optional<QString> LabelJob::problem() const {
    const double unit = centimetres ? kCentimetresPerInch : 1;
    const QString unitName = centimetres ? tr("cm") : tr("in");
    // Converts inches to the definition's unit, rounds to three decimals and uses the system's
    // decimal mark; for example, 2.5 inches shown in centimetres is 6.35.
    const auto shown = [unit](double inches) {
        QString text = QString::number(std::round(inches * unit * 1000) / 1000, 'g', 10);
        return text.replace('.', platform::locale().decimalSeparator);
    };
    const reportengine::LabelLayout& sheet = layout;
    if (sheet.width <= 0 || sheet.height <= 0 || sheet.across < 1 || sheet.down < 1)
        return tr("The labels need a width and a height, and at least one label across and "
                  "down.");
    // Pitch matters only when more than one label lies in that direction. The tolerance lets a
    // pitch equal to the label size pass after unit conversion has rounded it.
    if ((sheet.across > 1 && sheet.horizontalPitch + kTolerance < sheet.width) ||
        (sheet.down > 1 && sheet.verticalPitch + kTolerance < sheet.height))
        return tr("The label pitch is smaller than the label: the labels would overlap. The "
                  "pitch is the label's size and the gap to the next label.");
    // The last label ends at offset + (count − 1) × pitch + size. For example, 0.5 + 2 × 2.75 +
    // 2.5 = 8.5 fits a page 8.5 wide but overhangs one 8.4 wide.
    const auto overhang = [&](double offset, double pitch, int count, double size,
                              double page) -> std::optional<double> {
        const double end = offset + (count - 1) * pitch + size;
        return end > page + kTolerance ? std::optional<double>(end) : std::nullopt;
    };
    const QSizeF paper = page.pageSize();
    if (const auto end = overhang(sheet.leftOffset, sheet.horizontalPitch, sheet.across,
                                  sheet.width, paper.width()))
        return tr("The labels do not fit across the page: the last of %1 labels ends %2 %3 from "
                  "the left edge, but the page is %4 %3 wide.")
            .arg(sheet.across)
            .arg(shown(*end), unitName, shown(paper.width()));
    if (const auto end = overhang(sheet.topOffset, sheet.verticalPitch, sheet.down, sheet.height,
                                  paper.height()))
        return tr("The labels do not fit down the page: the last of %1 labels ends %2 %3 from "
                  "the top edge, but the page is %4 %3 high.")
            .arg(sheet.down)
            .arg(shown(*end), unitName, shown(paper.height()));
    // Widened so that across × down cannot overflow an int.
    const long long perSheet = static_cast<long long>(sheet.across) * sheet.down;
    if (firstLabel > perSheet)
        return tr("\"Print From Label #\" is %1, but a sheet holds only %2 labels.")
            .arg(firstLabel)
            .arg(perSheet);
    return std::nullopt;
}

// A field joins the previous line only when it is marked in-line and neither it nor that line's
// first field is a memo or picture; otherwise it starts a new line. For example, Name, City
// (in-line) and Notes (a memo, in-line) give a "Name City" line and a separate Notes line. A
// pixels-per-inch of zero or less falls back to 96.
LabelPrinter::LabelPrinter(const LabelJob& job, const Source& source, double pixelsPerInch)
    : m_job(job), m_source(source), m_values(source.data, source.dateFormats),
      m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96) {
    for (const TLabelField& field : job.fields) {
        const int column = field.fieldIndex + kFirstUserColumn;
        // A field the table no longer has cannot be printed.
        if (field.fieldIndex < 0 || column >= m_values.columnCount())
            continue;
        const ReportFieldKind kind = m_values.kind(column);
        if (field.inLine && !m_lines.empty() && !sharesNoLine(kind) &&
            !sharesNoLine(m_lines.back().kind))
            m_lines.back().inLineColumns.push_back(column);
        else
            m_lines.push_back({column, kind, {}});
    }
}

// In one-record mode the cursor never moves, and a flag records that the single record has been
// printed.
bool LabelPrinter::atEnd() const {
    return m_source.oneRecord ? m_oneRecordDone : !m_source.data.hasRecord();
}

void LabelPrinter::nextRecord() {
    if (m_source.oneRecord)
        m_oneRecordDone = true;
    else
        m_source.data.next();
}

// Steps back over the records printBody moved past, so the next copy prints the same records.
void LabelPrinter::backToLabelStart() {
    if (m_source.oneRecord) {
        m_oneRecordDone = false;
        return;
    }
    for (int i = 0; i < m_movedInLabel; ++i)
        m_source.data.prior();
}

// A full set starts at its first record, while one-record mode keeps the current record. The copy
// count is reset, and the logo is read once per run rather than once per label.
void LabelPrinter::beforePrint() {
    if (!m_source.oneRecord)
        m_source.data.first();
    m_oneRecordDone = false;
    m_copy = 0;
    m_logo = QImage();
    // A logo that is missing or cannot be read is left out.
    if (!m_job.logoFile.isEmpty() && QFileInfo(m_job.logoFile).isFile())
        m_logo = imaging::loadPictureFile(m_job.logoFile).image;
}

void LabelPrinter::afterPrint() {
    m_logo = QImage();
}

// The 1e-9 slack lets a line that ends exactly at the label's bottom pass despite floating-point
// rounding.
bool LabelPrinter::lineFits(ReportEngine& engine) const {
    // A line is printed only when it ends inside the label, never on the next one.
    return engine.position() + engine.lineHeight() <= m_job.layout.height + 1e-9;
}

QString LabelPrinter::safeText(int column) const {
    try {
        return m_values.text(column);
    } catch (const dbase::DbError&) {
        // A value that cannot be read prints as nothing; the rest of the label stands.
        return {};
    }
}

// On page 1, positions numbered below firstLabel stay empty. Because m_printed is false for them,
// afterLabel neither counts them as copies nor moves the cursor.
void LabelPrinter::printLabel(ReportEngine& engine, int position) {
    m_printed = false;
    m_movedInLabel = 0;
    if (engine.pageNumber() == 1 && position < m_job.firstLabel)
        return;
    m_printed = true;
    printHeader(engine);
    printBody(engine);
    // The logo is drawn only when its corner lies inside the label; drawFitted shrinks it to the
    // room left.
    if (!m_logo.isNull() && m_job.logoLeft < m_job.layout.width &&
        m_job.logoTop < m_job.layout.height)
        drawFitted(engine, m_logo, {m_job.logoLeft, m_job.logoTop});
}

void LabelPrinter::printHeader(ReportEngine& engine) {
    engine.setFont(m_job.headerFont);
    engine.setPosition(m_job.headerTop);
    // A header that starts beyond the label's right edge has no room at all.
    const double room = m_job.layout.width - m_job.headerLeft;
    // newLine runs even for a skipped line, so later header lines keep their own heights.
    for (const QString& line : m_job.headerLines) {
        if (room > 0 && lineFits(engine)) {
            engine.setHorizontalPosition(m_job.headerLeft);
            engine.print(engine.fittingStart(oneLine(line), room));
        }
        engine.newLine();
    }
}

// Prints up to recordsPerLabel records, half a line apart. The cursor moves between records but
// not after the last one, which leaves that move to afterLabel. For example, three records per
// label move the cursor twice and record 2 in m_movedInLabel, so a copy can rewind.
void LabelPrinter::printBody(ReportEngine& engine) {
    if (m_job.bodyLeft >= m_job.layout.width || m_job.bodyTop >= m_job.layout.height)
        return;
    engine.setFont(m_job.bodyFont);
    engine.setPosition(m_job.bodyTop);
    for (int i = 0; i < m_job.recordsPerLabel && !atEnd(); ++i) {
        if (i > 0)
            engine.setPosition(engine.position() + engine.lineHeight() / 2);
        printRecord(engine);
        if (i + 1 < m_job.recordsPerLabel) {
            nextRecord();
            ++m_movedInLabel;
        }
    }
}

void LabelPrinter::printRecord(ReportEngine& engine) {
    engine.setFont(m_job.bodyFont);
    const double room = m_job.layout.width - m_job.bodyLeft;
    for (const Line& line : m_lines) {
        if (line.kind == ReportFieldKind::Picture) {
            printPicture(engine, line);
            continue;
        }
        // A memo wraps between bodyLeft and a right edge kMemoRightGap inside the label. It prints
        // no more lines than the engine has left, and is skipped when no width or no lines remain.
        if (line.kind == ReportFieldKind::Memo) {
            const double right = m_job.layout.width - kMemoRightGap;
            const int linesLeft = engine.linesLeft();
            if (right <= m_job.bodyLeft || linesLeft <= 0)
                continue;
            engine.setMemoText(safeText(line.column));
            engine.setMemoPosition(0);
            engine.setMemoLimits(m_job.bodyLeft, right);
            engine.printMemo(std::min(linesLeft, engine.memoLinesNeeded()));
            continue;
        }
        // In-line fields are joined with single spaces into one printed line.
        QString text = safeText(line.column);
        for (int column : line.inLineColumns)
            text += ' ' + safeText(column);
        if (lineFits(engine)) {
            engine.setHorizontalPosition(m_job.bodyLeft);
            engine.print(engine.fittingStart(oneLine(text), room));
        }
        engine.newLine();
    }
}

// A picture gets half a line of space above and below, starts at bodyLeft, and pushes the position
// down by its drawn height. An empty or unreadable picture leaves only that spacing.
void LabelPrinter::printPicture(ReportEngine& engine, const Line& line) {
    const double halfLine = engine.lineHeight() / 2;
    double top = engine.position() + halfLine;
    try {
        const QImage picture = m_values.picture(line.column);
        if (!picture.isNull())
            top += drawFitted(engine, picture, {m_job.bodyLeft, top});
    } catch (const dbase::DbError&) {
        // A picture that cannot be read is left out.
    }
    engine.setPosition(top + halfLine);
    engine.newLine();
}

// Example: a 192×96 pixel image at 96 pixels per inch is 2×1 inches. With 1.5×2 inches of room,
// the scale is min(1, 0.75, 2) = 0.75, so it is drawn at 1.5×0.75 inches and 0.75 is returned.
// Images are never enlarged.
double LabelPrinter::drawFitted(ReportEngine& engine, const QImage& image, QPointF at) {
    // Natural size, made smaller when the rest of the label is smaller.
    const QSizeF natural(image.width() / m_pixelsPerInch, image.height() / m_pixelsPerInch);
    const QSizeF room(m_job.layout.width - at.x(), m_job.layout.height - at.y());
    if (natural.isEmpty() || room.width() <= 0 || room.height() <= 0)
        return 0;
    const double scale =
        std::min({1.0, room.width() / natural.width(), room.height() / natural.height()});
    const QSizeF size = natural * scale;
    engine.drawImage(QRectF(at, size), image);
    return size.height();
}

// With 2 copies, the first call raises m_copy to 1 and rewinds for a repeat. The second call
// raises it to 2, resets it to 0 and advances. Returning false ends the run: after the last copy
// in one-record mode, or when the cursor runs out.
bool LabelPrinter::afterLabel() {
    // Positions left empty before the first label are no copies.
    if (!m_printed)
        return true;
    if (++m_copy < m_job.copies) {
        backToLabelStart();
        return true;
    }
    m_copy = 0;
    if (m_source.oneRecord)
        return false;
    nextRecord();
    return !atEnd();
}

} // namespace labels
