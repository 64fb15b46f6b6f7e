/*
 * Holds the wizard's working set-up and the current item of its field list. showSetup is how every
 * new set-up enters. It fills in the default directory, drops fields whose captions are gone,
 * clears group-bys past the group-field list and lowers report types whose group-bys are missing.
 * fieldControls copies the current field's values out and storeField writes them back. shownSet
 * decides which attribute set the controls edit, so every switch of set first stores the shown
 * controls. Group-by and link choices are item indices into lists that start with "NONE", followed
 * by captions filtered by column class.
 */
#include "HtmlWizardModel.h"

#include "HtmlSetupFiles.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace html {
namespace {

// Item 0 of every choice list, so index 0 means no choice, as groupBy value 0 does.
const QString kNone = QStringLiteral("NONE");

// The classes offered in the group-by lists.
bool isGroupField(ColumnClass kind) {
    return kind == ColumnClass::Text || kind == ColumnClass::Number || kind == ColumnClass::Date;
}

// Every class except memo can carry a link.
bool isLinkField(ColumnClass kind) {
    return kind != ColumnClass::Memo;
}

// Only text fields are offered as link addresses.
bool isTextField(ColumnClass kind) {
    return kind == ColumnClass::Text;
}

// Captions are matched ignoring case throughout the model.
bool sameCaption(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Everything is copied except generateImageFiles, which keeps the value `into` already had.
// Loading a template, accepting attributes and saving a template all go through this.
void copySetup(THtmlData& into, const THtmlData& from) {
    const bool generateImageFiles = into.generateImageFiles;
    into = from;
    into.generateImageFiles = generateImageFiles;
}

HtmlWizardModel::HtmlWizardModel(QStringList captions, QList<ColumnClass> classes,
                                 QString settingsDirectory)
    : m_captions(std::move(captions)), m_classes(std::move(classes)),
      m_settingsDirectory(std::move(settingsDirectory)) {}

// m_storedDirectory records the directory as shown, after any default has been filled in.
void HtmlWizardModel::showSetup(const THtmlData& setup) {
    m_setup = setup;
    if (m_setup.reportDirectory.isEmpty())
        m_setup.reportDirectory = defaultReportDirectory(m_settingsDirectory);
    m_storedDirectory = m_setup.reportDirectory;
    dropMissingFields(m_setup, m_captions);
    // A group-by past the end of the list names no field (a set-up of another layout).
    const auto groupFields = groupFieldPositions().size();
    if (m_setup.groupBy1 > groupFields)
        m_setup.groupBy1 = 0;
    if (m_setup.groupBy2 > groupFields)
        m_setup.groupBy2 = 0;
    // TwoLevel needs groupBy1, ThreeLevel needs groupBy2, and a type whose value is past
    // ThreeLevel is unknown. Each of these falls back to OneLevel before applyGroupRule runs.
    const bool refused =
        (m_setup.reportType == TReportType::TwoLevel && m_setup.groupBy1 == 0) ||
        (m_setup.reportType == TReportType::ThreeLevel && m_setup.groupBy2 == 0) ||
        static_cast<int>(m_setup.reportType) > static_cast<int>(TReportType::ThreeLevel);
    if (refused)
        m_setup.reportType = TReportType::OneLevel;
    applyGroupRule();
    // The first field becomes current, or none when there are no fields.
    m_current = m_setup.fields.isEmpty() ? -1 : 0;
}

// After the question, the model starts again from a default THtmlData through showSetup, which
// fills in the default directory again.
bool HtmlWizardModel::clear() {
    if (!platform::confirm(QCoreApplication::translate(
            "THtmlRepDlg", "Are you sure you want to Clear all current settings?")))
        return false;
    showSetup(THtmlData());
    return true;
}

void HtmlWizardModel::loadTemplate(const THtmlData& templateSetup) {
    // Starting from the current set-up means copySetup keeps the current generateImageFiles. The
    // template's description is dropped.
    THtmlData setup = m_setup;
    copySetup(setup, templateSetup);
    setup.description.clear();
    showSetup(setup);
}

QStringList HtmlWizardModel::selectedFields() const {
    QStringList captions;
    for (const TDataField& field : m_setup.fields)
        captions << field.caption;
    return captions;
}

// An index of -1, or one past the list, gives null. The const overload reuses this one.
TDataField* HtmlWizardModel::current() {
    return m_current >= 0 && m_current < m_setup.fields.size() ? &m_setup.fields[m_current]
                                                               : nullptr;
}

const TDataField* HtmlWizardModel::current() const {
    return const_cast<HtmlWizardModel*>(this)->current();
}

// The class is taken at the first caption that matches the field's caption. A caption that is
// gone, or a position with no class (read as Other), gives false.
bool HtmlWizardModel::currentIsNumber() const {
    const TDataField* field = current();
    if (!field)
        return false;
    for (qsizetype p = 0; p < m_captions.size(); ++p)
        if (sameCaption(m_captions[p], field->caption))
            return m_classes.value(p, ColumnClass::Other) == ColumnClass::Number;
    return false;
}

// Adds the caption at this index of the full list unless it is already selected, and makes it
// current. Returns the next index in the full list, stopping at the last one: with 5 captions, 1
// gives 2 and 4 gives 4. An index out of range is returned unchanged. A caption already selected
// adds nothing but still advances.
int HtmlWizardModel::include(int allIndex) {
    if (allIndex < 0 || allIndex >= m_captions.size())
        return allIndex;
    const QString& caption = m_captions[allIndex];
    const bool selected =
        std::any_of(m_setup.fields.cbegin(), m_setup.fields.cend(),
                    [&](const auto& f) { return sameCaption(f.caption, caption); });
    if (!selected) {
        m_setup.fields << TDataField(caption);
        m_current = static_cast<int>(m_setup.fields.size()) - 1;
    }
    return std::min(allIndex + 1, static_cast<int>(m_captions.size()) - 1);
}

// The list is rebuilt in caption order with fresh TDataField entries, so fields already chosen
// lose their own settings.
void HtmlWizardModel::includeAll() {
    m_setup.fields.clear();
    for (const QString& caption : m_captions)
        m_setup.fields << TDataField(caption);
    m_current = m_setup.fields.isEmpty() ? -1 : 0;
}

// The next field takes the removed field's place as current. Removing the last field selects the
// new last one, and removing the only field gives min(0, -1) = -1.
void HtmlWizardModel::exclude() {
    if (!current())
        return;
    m_setup.fields.removeAt(m_current);
    m_current = std::min(m_current, static_cast<int>(m_setup.fields.size()) - 1);
}

void HtmlWizardModel::excludeAll() {
    m_setup.fields.clear();
    m_current = -1;
}

void HtmlWizardModel::moveUp() {
    // Nothing happens when the first field, or no field, is current.
    if (m_current <= 0 || !current())
        return;
    m_setup.fields.swapItemsAt(m_current, m_current - 1);
    --m_current;
}

void HtmlWizardModel::moveDown() {
    // Nothing happens when the last field, or no field, is current.
    if (!current() || m_current + 1 >= m_setup.fields.size())
        return;
    m_setup.fields.swapItemsAt(m_current, m_current + 1);
    ++m_current;
}

void HtmlWizardModel::chooseField(int index) {
    if (index >= 0 && index < m_setup.fields.size())
        m_current = index;
}

// Returns pointers into m_setup. They point to the current field's own attributes and colour when
// individual attributes are on and a field is current, and to the body's shared ones otherwise.
// m_attributeSet chooses between label and data.
std::pair<TTextAttributes*, TColor*> HtmlWizardModel::shownSet() {
    TBodySettings& body = m_setup.body;
    TDataField* field = current();
    const bool own = body.individualAttributes && field;
    if (m_attributeSet == AttributeSet::Label)
        return own ? std::pair{&field->labelAttributes, &field->labelTableColor}
                   : std::pair{&body.label, &body.labelTableColor};
    return own ? std::pair{&field->dataAttributes, &field->dataTableColor}
               : std::pair{&body.data, &body.dataTableColor};
}

FieldControls HtmlWizardModel::fieldControls() const {
    const TDataField* field = current();
    // With no current field, default controls are returned. The const_cast lets shownSet be
    // reused, and shownSet only takes addresses.
    if (!field)
        return {};
    FieldControls shown;
    shown.label = field->label;
    shown.widthText = QString::number(field->width);
    shown.digits = field->digits;
    shown.calculateTotal = field->calculateTotal;
    const auto [attributes, tableColor] = const_cast<HtmlWizardModel*>(this)->shownSet();
    shown.attributes = *attributes;
    shown.tableColor = *tableColor;
    return shown;
}

void HtmlWizardModel::storeField(const FieldControls& shown) {
    TDataField* field = current();
    if (!field)
        return;
    field->label = shown.label;
    // The width text goes through widthOf. The digits are clamped before narrowing, so 12 gives 9
    // and -3 gives 0.
    field->width = widthOf(shown.widthText);
    field->digits = static_cast<std::uint8_t>(std::clamp(shown.digits, 0, 9));
    field->calculateTotal = shown.calculateTotal;
    const auto [attributes, tableColor] = shownSet();
    *attributes = shown.attributes;
    *tableColor = shown.tableColor;
}

void HtmlWizardModel::chooseAttributeSet(AttributeSet set, const FieldControls& shown) {
    // The shown values are stored before the switch, so edits land in the set in which they were
    // made.
    storeField(shown);
    m_attributeSet = set;
}

// The flag changes first, so the shown values are stored into the set the new flag selects.
// Turning it on copies the shown body values into the current field's own set.
void HtmlWizardModel::setIndividualAttributes(bool on, const FieldControls& shown) {
    m_setup.body.individualAttributes = on;
    storeField(shown);
}

// Only a data table colour turns the transparent table off. A label colour leaves it as it is.
void HtmlWizardModel::tableColorChosen() {
    if (m_attributeSet == AttributeSet::Data)
        m_setup.body.transparentTable = false;
}

// Positions in the caption list. A position with no class counts as Other.
QList<int> HtmlWizardModel::positionsOf(bool (*accepts)(ColumnClass)) const {
    QList<int> positions;
    for (int p = 0; p < m_captions.size(); ++p)
        if (accepts(m_classes.value(p, ColumnClass::Other)))
            positions << p;
    return positions;
}

QList<int> HtmlWizardModel::groupFieldPositions() const {
    return positionsOf(isGroupField);
}

QStringList HtmlWizardModel::groupItems() const {
    QStringList items{kNone};
    for (int p : groupFieldPositions())
        items << m_captions[p];
    return items;
}

void HtmlWizardModel::chooseGroupBy1(int item) {
    // A negative item, meaning no selection, is stored as 0.
    m_setup.groupBy1 = static_cast<std::uint8_t>(std::max(item, 0));
    applyGroupRule();
}

void HtmlWizardModel::chooseGroupBy2(int item) {
    // groupBy2 is forced to 0 while groupBy1 is none.
    m_setup.groupBy2 = static_cast<std::uint8_t>(m_setup.groupBy1 == 0 ? 0 : std::max(item, 0));
    applyGroupRule();
}

// Without groupBy1 there is no groupBy2 and only OneLevel. A missing groupBy2 lowers only
// ThreeLevel, and only to TwoLevel.
void HtmlWizardModel::applyGroupRule() {
    if (m_setup.groupBy1 == 0) {
        m_setup.groupBy2 = 0;
        m_setup.reportType = TReportType::OneLevel;
    } else if (m_setup.groupBy2 == 0 && m_setup.reportType == TReportType::ThreeLevel) {
        m_setup.reportType = TReportType::TwoLevel;
    }
}

// A refused type gives a message and returns the previous type, so the caller can put its control
// back.
TReportType HtmlWizardModel::chooseReportType(TReportType type) {
    if (type == TReportType::TwoLevel && m_setup.groupBy1 == 0) {
        platform::error(QCoreApplication::translate(
            "THtmlRepDlg", "You must select \"GroupBy (1st Level)\" on Data page first!"));
        return m_setup.reportType;
    }
    if (type == TReportType::ThreeLevel && m_setup.groupBy2 == 0) {
        platform::error(QCoreApplication::translate("THtmlRepDlg",
                                                    "You must select \"GroupBy (1st Level)\" and "
                                                    "\"GroupBy (2nd Level)\" on Data page first!"));
        return m_setup.reportType;
    }
    m_setup.reportType = type;
    return type;
}

PageKind HtmlWizardModel::defineKind(TReportType type, PageLevel level, PageGroup group) {
    switch (group) {
    case PageGroup::Attributes:
        return PageKind::Attributes;
    case PageGroup::Header:
        return PageKind::Header;
    case PageGroup::Footer:
        return PageKind::Footer;
    case PageGroup::Body:
        break;
    }
    // The deepest level lists the records; a level above it lists the groups below.
    const int deepest = static_cast<int>(type);
    return static_cast<int>(level) >= deepest ? PageKind::Body : PageKind::GroupIndex;
}

// Level3, and any level not listed above, gets the 3rd-level caption.
QString HtmlWizardModel::defineCaption(PageLevel level) {
    const QString base = QCoreApplication::translate("THtmlAttributesDlg", "Define Attributes");
    switch (level) {
    case PageLevel::Main:
        return base + QCoreApplication::translate("THtmlAttributesDlg", " - Main Page");
    case PageLevel::Level2:
        return base + QCoreApplication::translate("THtmlAttributesDlg", " - 2nd Level Pages");
    case PageLevel::Level3:
        break;
    }
    return base + QCoreApplication::translate("THtmlAttributesDlg", " - 3rd Level Pages");
}

// Level3, and any level not listed above, gives the level-3 page.
TPageData& HtmlWizardModel::page(PageLevel level) {
    switch (level) {
    case PageLevel::Main:
        return m_setup.mainPage;
    case PageLevel::Level2:
        return m_setup.level2Page;
    case PageLevel::Level3:
        break;
    }
    return m_setup.level3Page;
}

void HtmlWizardModel::acceptAttributes(const THtmlData& setupCopy, PageLevel level,
                                       const TPageData& pageCopy) {
    // copySetup keeps m_setup's generateImageFiles. Then the dialog's copy of this level's page
    // replaces whatever page came with setupCopy.
    copySetup(m_setup, setupCopy);
    page(level) = pageCopy;
}

QStringList HtmlWizardModel::linkFieldItems() const {
    QStringList items{kNone};
    for (int p : positionsOf(isLinkField))
        items << m_captions[p];
    return items;
}

QStringList HtmlWizardModel::linkTargetItems() const {
    QStringList items{kNone};
    for (int p : positionsOf(isTextField))
        items << m_captions[p];
    return items;
}

bool HtmlWizardModel::addLink(int fieldItem, int targetItem) {
    const QStringList fields = linkFieldItems();
    const QStringList targets = linkTargetItems();
    // "NONE" (item 0) and items out of range are refused without a message.
    if (fieldItem <= 0 || fieldItem >= fields.size() || targetItem <= 0 ||
        targetItem >= targets.size())
        return false;
    const QString& field = fields[fieldItem];
    // A field already linked, in any letter case, is refused with a warning.
    if (m_setup.linkFields.contains(field, Qt::CaseInsensitive)) {
        platform::warning(QCoreApplication::translate(
            "THtmlRepDlg", "This field is already selected as a URL Link!"));
        return false;
    }
    // The field and its target are appended together, so both lists keep the same index for each
    // pair.
    m_setup.linkFields << field;
    m_setup.linkTargets << targets[targetItem];
    return true;
}

bool HtmlWizardModel::deleteLink(int index) {
    if (index < 0 || index >= m_setup.linkFields.size())
        return false;
    if (!platform::confirm(QCoreApplication::translate(
            "THtmlRepDlg", "Are you sure you want to delete the selected Pair of Fields?")))
        return false;
    m_setup.linkFields.removeAt(index);
    // The target is removed only when that index exists, so a shorter target list is never indexed
    // past its end.
    if (index < m_setup.linkTargets.size())
        m_setup.linkTargets.removeAt(index);
    return true;
}

// Only an ASCII first character (up to 0x7f) becomes the letter. An empty or non-ASCII text gives
// 0, which letterText turns back into an empty text.
char HtmlWizardModel::letterOf(const QString& text) {
    if (text.isEmpty() || text[0].unicode() > 0x7f)
        return 0;
    return static_cast<char>(text[0].unicode());
}

QString HtmlWizardModel::letterText(char letter) {
    return letter == 0 ? QString() : QString(QChar::fromLatin1(letter));
}

// Surrounding spaces are trimmed. " 120 " gives 120, while "abc", "0" and "-5" all give 0.
std::int32_t HtmlWizardModel::widthOf(const QString& text) {
    bool ok = false;
    const int width = text.trimmed().toInt(&ok);
    return ok && width > 0 ? width : 0;
}

} // namespace html
