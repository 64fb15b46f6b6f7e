#pragma once

#include "HtmlRecordSet.h"
#include "_htmlhlp.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rules of the HTML report wizard, without its widgets: the fields of the report and their
// attributes, grouping and the report type that grouping allows, hyperlink pairs, and which
// attribute page each level's "Define" opens. The wizard's controls read from and write to the
// set-up it holds.
namespace html {

enum class AttributeSet { Label, Data };
enum class PageLevel { Main, Level2, Level3 };
enum class PageGroup { Attributes, Header, Body, Footer };
// The pages of the attribute dialog.
enum class PageKind { Attributes = 0, Header = 1, Footer = 2, Body = 3, GroupIndex = 4 };

// What the "Field Attributes:" group shows of the current field: its own entries and one
// attribute set, its own or the shared one.
struct FieldControls {
    QString label;
    QString widthText;
    int digits = 2;
    bool calculateTotal = false;
    TTextAttributes attributes;
    TColor tableColor = kSilver;

    bool operator==(const FieldControls&) const = default;
};

// Every field of `from` except the image-files choice, which stays as `into` has it: a saved
// template never decides whether the pictures of the user's run are written.
void copySetup(THtmlData& into, const THtmlData& from);

class HtmlWizardModel {
public:
    // `classes` is the class of each field's column, by position in the caption list.
    HtmlWizardModel(QStringList captions, QList<ColumnClass> classes, QString settingsDirectory);

    const THtmlData& setup() const { return m_setup; }
    THtmlData& setup() { return m_setup; }
    const QStringList& captions() const { return m_captions; }

    // Takes `setup` as the current one and puts it in order: the default report directory
    // for none, fields and links whose caption is gone dropped, and a report type the
    // grouping does not allow turned into 1 level, all without a word.
    void showSetup(const THtmlData& setup);
    // Clear: after the question, a new default set-up. False when the user said No.
    bool clear();
    // Load: the template without its description, the image-files choice kept.
    void loadTemplate(const THtmlData& templateSetup);

    // The report directory Delete works on: as it was when the set-up was last shown or its
    // controls were last stored.
    const QString& storedReportDirectory() const { return m_storedDirectory; }
    void controlsStored() { m_storedDirectory = m_setup.reportDirectory; }

    // The selected fields.
    QStringList selectedFields() const;
    int currentField() const { return m_current; }
    bool currentIsNumber() const;
    bool canInclude() const { return !m_captions.isEmpty(); }
    bool canExclude() const { return !m_setup.fields.isEmpty(); }
    // Each of these first needs the shown controls stored with storeField().
    // Includes the caption at `allIndex` unless it is already selected; answers the line of
    // "All Data Fields:" to select next.
    int include(int allIndex);
    void includeAll();
    void exclude();
    void excludeAll();
    void moveUp();
    void moveDown();
    void chooseField(int index);

    // The current field's controls; nothing to show without a current field.
    FieldControls fieldControls() const;
    void storeField(const FieldControls& shown);
    AttributeSet attributeSet() const { return m_attributeSet; }
    // Stores the shown controls into the set they came from, then shows the other set.
    void chooseAttributeSet(AttributeSet set, const FieldControls& shown);
    // The shown attributes go into the set the new state selects; the controls stay as they are.
    void setIndividualAttributes(bool on, const FieldControls& shown);
    // A data table colour chosen by the user: the data table is no longer transparent.
    void tableColorChosen();

    // "NONE" and then the text, number and date fields, in field order.
    QStringList groupItems() const;
    void chooseGroupBy1(int item);
    void chooseGroupBy2(int item);
    bool groupBy2Enabled() const { return m_setup.groupBy1 != 0; }

    // Refuses a type that the grouping does not allow, with a message; answers the type in force.
    TReportType chooseReportType(TReportType type);

    static PageKind defineKind(TReportType type, PageLevel level, PageGroup group);
    // "Define Attributes" and the level.
    static QString defineCaption(PageLevel level);
    TPageData& page(PageLevel level);
    // The attribute dialog's copies, after it ended with OK.
    void acceptAttributes(const THtmlData& setupCopy, PageLevel level, const TPageData& pageCopy);

    // "NONE", then every field except memo fields.
    QStringList linkFieldItems() const;
    // "NONE", then the text fields.
    QStringList linkTargetItems() const;
    // Adds the pair when both items name a field; a field already linked is refused with a
    // warning. True when the pair was added.
    bool addLink(int fieldItem, int targetItem);
    // After the question; false when the user said No or there is no such pair.
    bool deleteLink(int index);

    // A one-character letter box: its character, or 0 (none) when it is empty.
    static char letterOf(const QString& text);
    static QString letterText(char letter);
    // A width box: a whole number, or 0 for anything else.
    static std::int32_t widthOf(const QString& text);

private:
    TDataField* current();
    const TDataField* current() const;
    // The attribute set the controls show: the field's own or the shared one.
    std::pair<TTextAttributes*, TColor*> shownSet();
    QList<int> groupFieldPositions() const;
    QList<int> positionsOf(bool (*accepts)(ColumnClass)) const;
    void applyGroupRule();

    QStringList m_captions;
    QList<ColumnClass> m_classes;
    QString m_settingsDirectory;
    THtmlData m_setup;
    QString m_storedDirectory;
    int m_current = -1;
    AttributeSet m_attributeSet = AttributeSet::Label;
};

} // namespace html
