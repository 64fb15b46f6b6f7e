/*
 * Sets up each label test in a fresh directory that holds the program's tables and a cursor opened
 * shared on data.dbf, which add appends records to. compose and pdf build the same LabelJob,
 * engine, LabelPrinter and LabelSheet from a definition and that cursor; compose keeps the pages
 * in memory, while pdf renders them to a numbered file in the directory. labelCell and wordsNamed
 * then find printed words on those pages.
 */
#include "LabelFixture.h"

#include "LabelSheet.h"
#include "TemplateLayout.h"
#include "TemplateTables.h"
#include "imaging/StoredPicture.h"

namespace {

constexpr double kPointsPerInch = 72;

} // namespace

LabelFixture::LabelFixture() {
    // The table files must exist before the cursor opens data.dbf among them.
    store::writeTemplateTables(m_dir.path());
    m_data = std::make_unique<dbase::Cursor>(m_dir.path(), "data.dbf");
    m_data->open(dbase::OpenMode::Shared);
}

QStringList LabelFixture::captions() {
    return {"Item Name",     "Producer",      "Category", "Location",      "Model Number",
            "Serial Number", "Purchase Date", "Warranty", "Small Picture", "Quantity",
            "Cost",          "Total Cost",    "Value",    "Total Value",   "Status",
            "Condition",     "Custom 1",      "Custom 2", "Attachment",    "Phone Service",
            "Notes",         "Picture"};
}

void LabelFixture::add(const Item& item) {
    // This counter is static, so it keeps rising across every fixture in the process, and record
    // numbers in column 0 do not restart at 1 in each test.
    static int number = 0;
    dbase::Cursor& cursor = *m_data;
    cursor.append();
    cursor.setNumber(0, ++number);
    // Field values index the captions list, while table columns start kFirstUserColumn further on.
    const auto column = [](Field field) { return field + store::kFirstUserColumn; };
    cursor.setText(column(ItemName), item.name);
    cursor.setText(column(Producer), item.producer);
    cursor.setText(column(Location), item.location);
    // Empty notes and a null picture leave their columns unset.
    if (!item.notes.empty())
        cursor.setText(column(Notes), item.notes);
    if (!item.picture.isNull()) {
        const QByteArray bytes = imaging::toStoredBitmap(item.picture);
        cursor.setBytes(column(Picture), std::string_view(bytes.constData(), bytes.size()));
    }
    cursor.post();
}

void LabelFixture::addNumbered(int count) {
    // m_numbered carries on between calls, so addNumbered(3) after two items adds Item03 to
    // Item05, and a count of 0 or less adds nothing.
    for (int i = 0; i < count; ++i)
        add({.name = QString("Item%1").arg(++m_numbered, 2, 10, QChar('0')).toStdString(),
             .producer = "Acme",
             .location = "Shelf"});
}

TLabelRec LabelFixture::addressSheet(const QList<int>& fields) {
    TLabelRec label;
    label.labelType = TLabelRec::CustomStock;
    label.labelWidth = "2.625";
    label.labelHeight = "1";
    label.horizontalPitch = "2.75";
    label.verticalPitch = "1";
    label.leftOffset = "0.1875";
    label.topOffset = "0.5";
    label.across = "3";
    label.down = "10";
    label.bodyLeft = "0.2";
    label.bodyTop = "0.15";
    QList<TLabelField> lines;
    for (int field : fields)
        lines.append({field, false});
    label.setFields(lines);
    return label;
}

reportengine::PageList LabelFixture::compose(const TLabelRec& label, int copies, bool oneRecord) {
    // The same pipeline as pdf, but the pages stay in memory with items such as outlines that the
    // printed page leaves out.
    const labels::LabelJob job = labels::LabelJob::of(label, copies);
    reportengine::ReportEngine engine;
    engine.setPageSetup(job.page);
    labels::LabelPrinter printer(job, {*m_data, {0}, oneRecord});
    reportengine::LabelSheet sheet(engine, job.layout, printer);
    reportengine::PageList pages;
    engine.run(sheet, pages);
    return pages;
}

QString LabelFixture::pdf(const TLabelRec& label, int copies, bool oneRecord) {
    // Each call takes the next number, so files written earlier in the same test stay readable.
    const QString path = QString::fromStdString(
        (m_dir / ("labels" + std::to_string(++m_pdfCount) + ".pdf")).string());
    const labels::LabelJob job = labels::LabelJob::of(label, copies);
    reportengine::ReportEngine engine;
    engine.setPageSetup(job.page);
    labels::LabelPrinter printer(job, {*m_data, {0}, oneRecord});
    reportengine::LabelSheet sheet(engine, job.layout, printer);
    reportengine::PdfTarget target(path);
    EXPECT_TRUE(engine.run(sheet, target));
    return path;
}

QRectF labelCell(const TLabelRec& label, int position) {
    const reportengine::LabelLayout sheet = labels::LabelJob::of(label, 1).layout;
    // Position 4 on an address sheet, which is 3 across, falls in row 1, column 0, so x = 0.1875 ×
    // 72 = 13.5, y = (0.5 + 1) × 72 = 108, and the size is 189 × 72 points.
    const int row = (position - 1) / sheet.across;
    const int column = (position - 1) % sheet.across;
    return QRectF((sheet.leftOffset + column * sheet.horizontalPitch) * kPointsPerInch,
                  (sheet.topOffset + row * sheet.verticalPitch) * kPointsPerInch,
                  sheet.width * kPointsPerInch, sheet.height * kPointsPerInch);
}

QList<pdfprobe::Word> wordsNamed(const QList<pdfprobe::Word>& words, const QString& text) {
    QList<pdfprobe::Word> found;
    for (const pdfprobe::Word& word : words)
        if (word.text == text)
            found << word;
    return found;
}
