/*
 * Checks how FieldModel finds a card's fields and how FieldStorage moves their values. FieldModel
 * collects the tagged editors on card pages and tells each field's kind from its editor's class.
 * FieldStorage stores, loads, clears or tests a field against a dbase::Cursor column, which
 * FieldModel::columnOf gives for each field index. A fixture with e-mail, web-address and bitmap
 * editors over a five-column table covers round trips, a damaged picture, and the context menus of
 * the address editors. The product's own form and a sparse engine form show how fields are
 * counted, laid out, paged and numbered.
 */
#include "CardDecorations.h"
#include "ColorScheme.h"
#include "Directories.h"
#include "FieldLists.h"
#include "FieldStorage.h"
#include "Options.h"
#include "StandardEditors.h"
#include "TempDir.h"
#include "Unit3.h"
#include "_Curred.h"
#include "_DateEd.h"
#include "_EMed.h"
#include "_Lookup.h"
#include "_MMEd.h"
#include "_PhoneEd.h"
#include "_WebEd.h"
#include "_bmp.h"
#include "_calced.h"
#include "_imgdb.h"
#include "dbase/Cursor.h"
#include "dbase/TableOps.h"
#include "imaging/StoredPicture.h"

#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window of the engine with a layout of its own, as another product would build it.
class SparseForm : public TForm1 {
public:
    // Tags 1, 2 and 4 go on pages 0 and 1, with no tag 3 and an untagged label on page 1.
    // finishCreation() runs after placement so discovery sees them all.
    SparseForm() {
        place<TEdit>(cardPage(0), 1, "One:");
        place<TLookup>(cardPage(0), 2, "Two:");
        place<TMemo>(cardPage(1), 4, "Four:");
        new QLabel("no tag", cardPage(1));
        finishCreation();
    }

private:
    // The label and the editor share the tag, which is how the label's text becomes that field's
    // caption.
    template <typename Editor> void place(QWidget* page, int tag, const QString& caption) {
        auto* label = new QLabel(caption, page);
        FieldModel::setTag(label, tag);
        FieldModel::setTag(new Editor(page), tag);
    }
};

// Builds a column with only a name, a kind and a width, leaving the other ColumnDef members at
// their defaults.
dbase::ColumnDef column(const std::string& name, dbase::ColumnKind kind, int width) {
    dbase::ColumnDef def;
    def.name = name;
    def.kind = kind;
    def.width = width;
    return def;
}

// Returns the first action whose text matches exactly, or null. Callers trigger the result without
// checking it.
QAction* menuItem(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

// A card page with an e-mail, a web-address and a bitmap field over a record table that has a
// column for each (after the record number and the status).
class AddressAndBitmapFields : public ::testing::Test {
protected:
    // Field 2, the bitmap, maps to this column: the tests below give columnOf(0) as 2 and
    // columnOf(2) as 4.
    static constexpr int kPictureColumn = 4;

    // The editors are placed before discover() so all three are found in tag order. The table's
    // columns follow the fields after RECNO and STATUS. The cursor is opened only once the table
    // exists.
    AddressAndBitmapFields() {
        m_email = place<TEMailEdit>(1);
        m_web = place<TWebEdit>(2);
        m_bitmap = place<TBmpControl>(3);
        m_fields.discover({&m_page});
        using dbase::ColumnKind;
        dbase::createTable(
            m_dir.path(), "cards.dbf",
            {column("RECNO", ColumnKind::Numeric, 10), column("STATUS", ColumnKind::Character, 1),
             column("EMAIL", ColumnKind::Character, 60), column("WEB", ColumnKind::Character, 80),
             column("PICTURE", ColumnKind::Binary, 10)},
            false);
        m_cursor.open();
    }

    template <typename Editor> Editor* place(int tag) {
        auto* editor = new Editor(&m_page);
        FieldModel::setTag(editor, tag);
        return editor;
    }

    // Pairs field index i with its table column, so store, load and clear all walk the same
    // mapping.
    void forEachField(const std::function<void(const FieldModel::Field&, int column)>& action) {
        for (int i = 0; i < m_fields.count(); ++i)
            action(m_fields.field(i), FieldModel::columnOf(i));
    }
    // The cursor must already be in append or edit state, as the tests arrange before calling
    // this.
    void storeCard() {
        forEachField([this](const auto& field, int column) {
            FieldStorage::store(field, m_cursor, column);
        });
        m_cursor.post();
    }
    void loadCard() {
        forEachField(
            [this](const auto& field, int column) { FieldStorage::load(field, m_cursor, column); });
    }
    // True as soon as any field reports a value.
    bool cardHoldsValues() {
        bool holds = false;
        forEachField(
            [&holds](const auto& field, int) { holds = holds || FieldStorage::holdsValue(field); });
        return holds;
    }

    TempDir m_dir;
    QWidget m_page;
    FieldModel m_fields;
    // Declared after m_dir, so the directory exists when the cursor is built from its path.
    dbase::Cursor m_cursor{m_dir.path(), "cards.dbf"};
    TEMailEdit* m_email = nullptr;
    TWebEdit* m_web = nullptr;
    TBmpControl* m_bitmap = nullptr;
};

} // namespace

// Both picture editors map to Picture. A plain label or widget has no kind, so it is not a field.
TEST(FieldModel, TellsAFieldsKindByItsEditorClass) {
    QWidget page;
    const std::pair<QWidget*, std::optional<FieldKind>> cases[] = {
        {new TDateEdit(&page), FieldKind::Date},
        {new TEMailEdit(&page), FieldKind::Email},
        {new TWebEdit(&page), FieldKind::WebAddress},
        {new TMultiMediaEdit(&page), FieldKind::Attachment},
        {new TMemo(&page), FieldKind::MultiLineText},
        {new TCurrencyEdit(&page), FieldKind::Amount},
        {new TCalcEdit(&page), FieldKind::CalculatedAmount},
        {new TPhoneEdit(&page), FieldKind::Phone},
        {new TEdit(&page), FieldKind::Text},
        {new TLookup(&page), FieldKind::ListText},
        {new TBmpControl(&page), FieldKind::Picture},
        {new TDbMultiImgControl(&page), FieldKind::Picture},
        {new QLabel(&page), std::nullopt},
        {new QWidget(&page), std::nullopt},
    };
    for (const auto& [editor, kind] : cases)
        EXPECT_EQ(FieldModel::kindOf(editor), kind) << editor->metaObject()->className();
}

TEST_F(AddressAndBitmapFields, AreFoundWithTheirKinds) {
    ASSERT_EQ(m_fields.count(), 3);
    EXPECT_EQ(m_fields.field(0).kind, FieldKind::Email);
    EXPECT_EQ(m_fields.field(1).kind, FieldKind::WebAddress);
    EXPECT_EQ(m_fields.field(2).kind, FieldKind::Picture);
}

TEST_F(AddressAndBitmapFields, KeepTheirValuesThroughTheRecordTable) {
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    m_email->setText("me@example.org");
    m_web->setText("www.example.org");
    // A picture that came from elsewhere is the record's to store.
    m_bitmap->loadCopiedField(imaging::toStoredBitmap(picture));
    // A new record is appended before storing. Columns 2 and 3 then hold the texts, and column 4
    // holds the picture.
    m_cursor.append();
    storeCard();
    EXPECT_EQ(m_cursor.text(2), "me@example.org");
    EXPECT_EQ(m_cursor.text(3), "www.example.org");
    EXPECT_FALSE(m_cursor.isEmpty(kPictureColumn));

    // Clearing touches only the editors, so the later load from the first record proves that the
    // values came from the table.
    forEachField([](const auto& field, int) { FieldStorage::clear(field); });
    EXPECT_EQ(m_email->text(), "");
    EXPECT_TRUE(m_bitmap->isEmpty());
    EXPECT_FALSE(cardHoldsValues());

    m_cursor.first();
    loadCard();
    EXPECT_EQ(m_email->text(), "me@example.org");
    EXPECT_EQ(m_web->text(), "www.example.org");
    EXPECT_EQ(m_bitmap->picture().size(), QSize(7, 5));
    EXPECT_EQ(m_bitmap->picture().pixelColor(3, 2), QColor(Qt::darkCyan));
    EXPECT_TRUE(FieldStorage::holdsValue(m_fields.field(2)));

    // Emptied by the user, the picture empties its field.
    m_bitmap->clearPicture();
    EXPECT_FALSE(FieldStorage::holdsValue(m_fields.field(2)));
    m_cursor.edit();
    storeCard();
    EXPECT_TRUE(m_cursor.isEmpty(kPictureColumn));
}

// A valid red picture is shown first. Loading bytes that start with "BM" but are no bitmap must
// throw DamagedField and leave the editor empty, with no trace of the red picture.
TEST_F(AddressAndBitmapFields, ADamagedBitmapIsReportedAndNotShown) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    m_bitmap->loadFromField(imaging::toStoredBitmap(picture));
    m_cursor.append();
    m_cursor.setBytes(kPictureColumn, "BM this is no bitmap");
    m_cursor.post();
    m_cursor.first();
    EXPECT_THROW(FieldStorage::load(m_fields.field(2), m_cursor, kPictureColumn),
                 FieldStorage::DamagedField);
    EXPECT_TRUE(m_bitmap->isEmpty());
}

// The choosers are swapped for recorders that cancel, so nothing is changed. Both address editors
// must open with fonts[1]'s face and the single-line colour choice, never fonts[2]. The captions
// and the settings directory are reset so earlier tests do not leak in.
TEST_F(AddressAndBitmapFields, KeepTheirOwnMenusWhoseFontAndColourAreTheSingleLineOnes) {
    TempDir settings;
    directories().settingsDirectory = QString::fromStdString(settings.path().string());
    generalOptions() = GeneralOptions();
    generalOptions().fonts[1].name = "Single Line Face";
    generalOptions().fonts[2].name = "Multi Line Face";
    fieldCaptions().clear();
    ColorScheme colors;
    QWidget window;
    CardDecorations decorations(m_fields, {&m_page}, colors, {}, &window);
    QStringList fontsAsked;
    QStringList colorsAsked;
    decorations.setFontChooser([&fontsAsked](const QFont& initial) {
        fontsAsked << initial.family();
        return std::optional<QFont>();
    });
    decorations.setColorChooser(
        [&colorsAsked](ColorScheme&, const CardDecorations::ColorChoice& choice) {
            colorsAsked << choice.title;
            return false;
        });

    for (AddressEdit* editor : std::initializer_list<AddressEdit*>{m_email, m_web}) {
        EXPECT_EQ(editor->contextMenuPolicy(), Qt::DefaultContextMenu);
        menuItem(*editor->popupMenu(), "Set Font...")->trigger();
        menuItem(*editor->popupMenu(), "Set Color...")->trigger();
    }
    EXPECT_EQ(fontsAsked, (QStringList{"Single Line Face", "Single Line Face"}));
    EXPECT_EQ(colorsAsked, (QStringList{"Single-Line Fields", "Single-Line Fields"}));
    EXPECT_EQ(m_bitmap->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST(FieldModel, FindsTheProductsFieldsWithTheirKindsPagesAndCaptions) {
    fieldCaptions().clear();
    TForm3 form;
    const FieldModel& fields = form.fields();
    // 22 fields over four pages of 9, 11, 1 and 1 editors.
    ASSERT_EQ(fields.count(), 22);
    EXPECT_EQ(fields.pageEditorCounts(), (QList<int>{9, 11, 1, 1}));
    const QStringList captions = fields.layoutCaptions();
    EXPECT_EQ(captions.first(), "Item Name:");
    EXPECT_EQ(captions.at(6), "Purchase Date:");
    EXPECT_EQ(captions.last(), "Picture:");

    // The numbers are 1-based, hence number - 1 below.
    const std::pair<int, FieldKind> kinds[] = {
        {1, FieldKind::Text},        {2, FieldKind::ListText}, {7, FieldKind::Date},
        {9, FieldKind::Picture},     {10, FieldKind::Amount},  {12, FieldKind::CalculatedAmount},
        {19, FieldKind::Attachment}, {20, FieldKind::Phone},   {21, FieldKind::MultiLineText},
        {22, FieldKind::Picture},
    };
    for (auto [number, kind] : kinds)
        EXPECT_EQ(fields.field(number - 1).kind, kind) << "field " << number;
    // Index 20 is the 21st field, the first after the 9 + 11 on pages 0 and 1, so it sits on page
    // 2.
    EXPECT_EQ(fields.field(20).page, 2);
    EXPECT_EQ(FieldModel::columnOf(0), 2);
}

TEST(FieldModel, PacksFieldNumbersAndDropsEmptyPages) {
    fieldCaptions().clear();
    SparseForm form;
    const FieldModel& fields = form.fields();
    ASSERT_EQ(fields.count(), 3);
    EXPECT_EQ(fields.layoutCaptions(), (QStringList{"One:", "Two:", "Four:"}));
    EXPECT_EQ(fields.field(2).kind, FieldKind::MultiLineText);
    EXPECT_EQ(FieldModel::columnOf(2), 4);  // table field 4: fields 0 and 1 are the system's
    EXPECT_EQ(form.notebook()->count(), 2); // pages 3 and 4 hold nothing
}
