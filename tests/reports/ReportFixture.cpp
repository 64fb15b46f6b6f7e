/*
 * Builds an inventory table in a temporary directory, fills it one record at a time, and renders
 * reports of it either to an in-memory page list or to numbered PDF files whose page texts the
 * tests then inspect. The constructor writes the template tables, opens the data cursor and swaps
 * in the fixed clock, and the destructor puts the previous clock back, so every test sees the same
 * date. add, definition and source all reach user fields through the offset
 * store::kFirstUserColumn. compose and pdf both store the generator's stalled flag in m_stalled
 * for the test to read after the run.
 */
#include "ReportFixture.h"

#include "ReportFields.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "imaging/StoredPicture.h"

#include <QRegularExpression>

// The tables must exist before the cursor opens data.dbf; the clock pointer returned here is kept
// so the destructor can restore it.
ReportFixture::ReportFixture() {
    store::writeTemplateTables(m_dir.path());
    m_data = std::make_unique<dbase::Cursor>(m_dir.path(), "data.dbf");
    m_data->open(dbase::OpenMode::Shared);
    m_previousClock = platform::setClock(&m_clock);
}

ReportFixture::~ReportFixture() {
    platform::setClock(m_previousClock);
}

// The Field values index this list, so its order must follow the user columns: Cost is 10, and
// "Cost" is the eleventh caption.
QStringList ReportFixture::captions() {
    return {"Item Name",     "Producer",      "Category", "Location",      "Model Number",
            "Serial Number", "Purchase Date", "Warranty", "Small Picture", "Quantity",
            "Cost",          "Total Cost",    "Value",    "Total Value",   "Status",
            "Condition",     "Custom 1",      "Custom 2", "Attachment",    "Phone Service",
            "Notes",         "Picture"};
}

void ReportFixture::add(const Item& item) {
    // Static, so numbers keep rising across fixture instances in the same test binary instead of
    // restarting at 1 for each test.
    static int number = 0;
    dbase::Cursor& cursor = *m_data;
    cursor.append();
    cursor.setNumber(0, ++number);
    // Turns a caption position into a table column, e.g. Cost (10) becomes 10 +
    // store::kFirstUserColumn.
    const auto column = [](Field field) { return field + store::kFirstUserColumn; };
    cursor.setText(column(ItemName), item.name);
    cursor.setText(column(Category), item.category);
    cursor.setText(column(Producer), item.producer);
    // An unset amount or an empty string leaves the appended column as it is.
    if (item.cost)
        cursor.setNumber(column(Cost), *item.cost);
    if (item.quantity)
        cursor.setNumber(column(Quantity), *item.quantity);
    if (!item.purchased.empty())
        cursor.setDate(column(PurchaseDate), item.purchased);
    if (!item.notes.empty())
        cursor.setText(column(Notes), item.notes);
    // A null picture writes nothing; otherwise the image is converted to stored bitmap bytes and
    // written raw.
    if (!item.picture.isNull()) {
        const QByteArray bytes = imaging::toStoredBitmap(item.picture);
        cursor.setBytes(column(Picture), std::string_view(bytes.constData(), bytes.size()));
    }
    cursor.post();
}

TReportRec ReportFixture::definition(const QList<int>& fields, bool rows) const {
    TReportRec definition;
    definition.layout = rows ? TReportRec::FieldsInRows : TReportRec::FieldsInColumns;
    // Each width is the default for the field's table column, found with the same user-column
    // offset as in add.
    for (int field : fields)
        definition.add(field, reports::defaultFieldWidth(
                                  m_data->columns().at(field + store::kFirstUserColumn), false));
    return definition;
}

reports::ReportGenerator::Source ReportFixture::source(bool oneRecord) {
    // Reads m_dateFormats at call time, so a test can change the formats before composing.
    return {*m_data, captions(), m_dateFormats, oneRecord, nullptr};
}

reportengine::PageList ReportFixture::compose(const TReportRec& definition, bool oneRecord) {
    reportengine::ReportEngine engine;
    reports::ReportGenerator generator(engine, definition, source(oneRecord));
    reportengine::PageList pages;
    engine.run(generator, pages);
    m_stalled = generator.stalled();
    return pages;
}

QString ReportFixture::pdf(const TReportRec& definition, bool oneRecord) {
    // m_pdfCount gives report1.pdf, report2.pdf and so on, so a second call in one test keeps the
    // first file.
    const QString path = QString::fromStdString(
        (m_dir / ("report" + std::to_string(++m_pdfCount) + ".pdf")).string());
    reportengine::ReportEngine engine;
    reports::ReportGenerator generator(engine, definition, source(oneRecord));
    reportengine::PdfTarget target(path);
    // A failed run fails the test but the path is still returned.
    EXPECT_TRUE(engine.run(generator, target));
    m_stalled = generator.stalled();
    return path;
}

QStringList ReportFixture::pdfPages(const TReportRec& definition, bool oneRecord) {
    return pdfprobe::pageTexts(pdf(definition, oneRecord));
}

// Lines are kept untrimmed, so character positions within a line still work for alignment checks.
QStringList nonEmptyLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

// The first matching line wins; with no match the empty result simply fails any later check on it.
QString lineWith(const QStringList& lines, const QString& text) {
    for (const QString& line : lines)
        if (line.contains(text))
            return line;
    return {};
}

// Sums each page's count, so a caption repeated on every page adds one per page.
int occurrences(const QStringList& pages, const QString& text) {
    int count = 0;
    for (const QString& page : pages)
        count += page.count(text);
    return count;
}
