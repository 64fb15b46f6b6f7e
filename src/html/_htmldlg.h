/*
 * Declares a QDialog that edits its own copies of a report set-up and of one level's page data.
 * The copies are value members, so the caller's objects stay unchanged while the dialog runs, and
 * the caller reads the results back through setupCopy and pageCopy. A QStackedWidget switches
 * between a kind page and the menu page, and each page's controls live in pointer members grouped
 * by page. Public getters expose single controls so tests and the help button can reach them.
 */
#pragma once

#include "HtmlWizardModel.h"
#include "PageAttributesModel.h"
#include "_htmlhlp.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class THtmlTextBox;

namespace html {
class ColorBox;
class PictureBox;
class TextAttributesEditor;
} // namespace html

// "Define Attributes": the look of one page level, one page of it per opening (page
// attributes, header, footer, body or group index); the menu page is reached from the page
// attributes. It works on copies of the set-up and of the level's page data, which only OK
// hands back.
class THtmlAttributesDlg : public QDialog {
    Q_OBJECT
public:
    // Takes the set-up and page by const reference and edits the separate value members m_setup
    // and m_page instead. The level has no member of its own, unlike kind and reportDirectory.
    THtmlAttributesDlg(const THtmlData& setup, const TPageData& page, html::PageLevel level,
                       html::PageKind kind, const QString& reportDirectory,
                       QWidget* parent = nullptr);

    // Both return references into the dialog object, so a caller must copy the result before the
    // dialog is destroyed.
    const THtmlData& setupCopy() const { return m_setup; }
    const TPageData& pageCopy() const { return m_page; }

    // The shown page: one of the kinds, or the menu page.
    bool menuPageShown() const;
    // "Create/Edit Menu".
    void showMenuPage();

    // Overriding both sends every close through this class, including QDialog's Escape-key path,
    // which calls reject().
    void accept() override;
    void reject() override;

    // The controls, for tests and the help button.
    QPushButton* okButton() const { return m_ok; }
    QPushButton* createMenuButton() const { return m_createMenu; }
    QLineEdit* pageTitle() const { return m_title; }
    html::ColorBox* backgroundColor() const { return m_background; }
    QCheckBox* embedInTable() const { return m_embed; }
    QButtonGroup* pageMenu() const { return m_pageMenu; }
    QLineEdit* headerTitle() const { return m_hfTitle; }
    THtmlTextBox* headerText() const { return m_hfText; }
    QRadioButton* menuVertical() const { return m_menuVertical; }
    QListWidget* menuItems() const { return m_items; }
    QLineEdit* itemText() const { return m_itemText; }
    QPushButton* addItemButton() const { return m_addItem; }
    QSpinBox* indexColumns() const { return m_columns; }
    QGroupBox* groupHeaderBox() const { return m_groupHeaderBox; }

private:
    QWidget* createAttributesPage();
    QWidget* createHeaderPage();
    QWidget* createBodyPage();
    QWidget* createGroupIndexPage();
    QWidget* createMenuPage();
    void loadControls();
    void storeControls();
    // Returns a non-const reference, so assignments made through it change the referenced THFData
    // in place rather than a copy.
    THFData& headerOrFooter();
    QString resolved(const QString& path) const;
    void updateVisibility();
    int helpTopic() const;

    // The menu page.
    THtmlMenuItem storedItem();
    void showMenuItems();
    void showCurrentItem();
    void leaveMenuPage(bool store);

    // The objects the dialog actually edits. They are separate from the constructor's arguments
    // and are what setupCopy and pageCopy return.
    THtmlData m_setup;
    TPageData m_page;
    html::PageKind m_kind;
    QString m_reportDirectory;
    html::MenuEditModel m_menus;

    // Unlike every pointer below, these four have no default initializer, so the constructor must
    // assign them before any member function reads them.
    QStackedWidget* m_stack;
    // Start as nullptr, so a page that has not been created reads as null.
    QWidget* m_kindPage = nullptr;
    QWidget* m_menuPage = nullptr;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;

    // Page attributes.
    html::ColorBox* m_background = nullptr;
    QLineEdit* m_title = nullptr;
    html::PictureBox* m_backgroundPicture = nullptr;
    QPlainTextEdit* m_keywords = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QCheckBox* m_prolog = nullptr;
    html::ColorBox* m_link = nullptr;
    html::ColorBox* m_visitedLink = nullptr;
    html::ColorBox* m_activeLink = nullptr;
    QCheckBox* m_embed = nullptr;
    QGroupBox* m_tableBox = nullptr;
    QSpinBox* m_leftMargin = nullptr;
    QSpinBox* m_topMargin = nullptr;
    QButtonGroup* m_pageMenu = nullptr;
    QCheckBox* m_useLeftColor = nullptr;
    html::ColorBox* m_leftColor = nullptr;
    QCheckBox* m_useTopColor = nullptr;
    html::ColorBox* m_topColor = nullptr;
    QPushButton* m_createMenu = nullptr;

    // Header or footer.
    QButtonGroup* m_source = nullptr;
    QWidget* m_fileControls = nullptr;
    QWidget* m_definedControls = nullptr;
    QLineEdit* m_htmlFile = nullptr;
    QLineEdit* m_hfTitle = nullptr;
    html::TextAttributesEditor* m_titleAttributes = nullptr;
    html::PictureBox* m_hfPicture = nullptr;
    QButtonGroup* m_alignment = nullptr;
    THtmlTextBox* m_hfText = nullptr;
    html::TextAttributesEditor* m_textAttributes = nullptr;

    // Body.
    QButtonGroup* m_format = nullptr;
    QGroupBox* m_tableOptions = nullptr;
    QGroupBox* m_plainOptions = nullptr;
    QSpinBox* m_border = nullptr;
    QCheckBox* m_columnHeaders = nullptr;
    QButtonGroup* m_widthMode = nullptr;
    QSpinBox* m_widthPercent = nullptr;
    QSpinBox* m_widthPixels = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_centered = nullptr;
    QCheckBox* m_alternate = nullptr;
    QCheckBox* m_labels = nullptr;
    QCheckBox* m_rule = nullptr;
    QGroupBox* m_groupHeaderBox = nullptr;
    html::TextAttributesEditor* m_groupHeader = nullptr;
    QCheckBox* m_displayGroupHeader = nullptr;

    // Group index.
    QSpinBox* m_columns = nullptr;
    QCheckBox* m_indexTransparent = nullptr;
    QWidget* m_indexColorRow = nullptr;
    html::ColorBox* m_indexColor = nullptr;
    html::TextAttributesEditor* m_indexAttributes = nullptr;

    // Menu.
    QRadioButton* m_menuHorizontal = nullptr;
    QRadioButton* m_menuVertical = nullptr;
    QListWidget* m_items = nullptr;
    QLineEdit* m_itemText = nullptr;
    QLineEdit* m_itemHint = nullptr;
    QLineEdit* m_itemLink = nullptr;
    html::PictureBox* m_itemPicture = nullptr;
    QCheckBox* m_hideItemText = nullptr;
    html::TextAttributesEditor* m_menuAttributes = nullptr;
    QPushButton* m_addItem = nullptr;
    QPushButton* m_deleteItem = nullptr;
    QPushButton* m_itemUp = nullptr;
    QPushButton* m_itemDown = nullptr;
};
