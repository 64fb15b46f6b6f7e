/*
 * Builds and runs the attributes dialog for one page level of the HTML report. The constructor
 * builds a stack of five pages: page attributes, header or footer, body, group index, and a menu
 * editor. It shows only the page that matches the kind. loadControls copies the dialog's page data
 * and body settings into every control, and updateVisibility hides or disables the controls that
 * depend on other choices. OK writes all pages back through storeControls. The menu page is
 * reached only through Create/Edit Menu and works on m_menus: each list action first collects the
 * edited item through storedItem, then redraws through showMenuItems. While that page is shown, OK
 * and Cancel return to the kind's page instead of closing the dialog.
 */
#include "_htmldlg.h"

#include "HtmlControls.h"
#include "_MemoWnd.h"
#include "_html1.h"
#include "_img.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using html::ColorBox;
using html::PageKind;
using html::PictureBox;
using html::TextAttributesEditor;

namespace {

// Longest text that a one-line box made by newLineEdit accepts, whether it is typed or set; a
// longer stored title or file name is cut to 255 characters when it is loaded.
constexpr int kStringLimit = 255;

QLineEdit* newLineEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(kStringLimit);
    return edit;
}

// The range also clamps values set from the stored data, so a loaded value outside it is changed
// on screen and written back changed on OK. The width is capped so the box does not stretch across
// a form row.
QSpinBox* newSpinBox(int minimum, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setMaximumWidth(90);
    return box;
}

// The hint serves as both the tooltip and the placeholder, so it stays readable once the box holds
// text. The height is fixed at 64 pixels, a few lines.
QPlainTextEdit* newLinesBox(const QString& hint, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setToolTip(hint);
    box->setPlaceholderText(hint);
    box->setFixedHeight(64);
    return box;
}

// Splits on newlines only. Empty text gives an empty list rather than one empty string, so
// clearing a box stores no lines. For example, "a\nb" gives two lines, while "a\n" gives "a" and
// an empty last line.
QStringList linesOf(const QPlainTextEdit* box) {
    const QString text = box->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// Radio buttons in a row (or column), numbered in order.
QButtonGroup* radioGroup(const QStringList& texts, QBoxLayout* layout, QWidget* parent) {
    // Ids start at 0 in the order of the texts. The load and store code casts these ids straight
    // to and from the stored enum values, so the order of the texts must match the enums.
    auto* group = new QButtonGroup(parent);
    int id = 0;
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text, parent);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return group;
}

// An id that has no button does nothing and leaves the group's current state. If no button was
// checked before, checkedId stays -1, which storeControls maps to 0.
void check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

// Puts a check box and its colour box side by side with zero margins, so the row lines up with the
// other rows of the table form.
QWidget* colorRow(QCheckBox* use, ColorBox* color, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(use);
    layout->addWidget(color);
    layout->addStretch();
    return row;
}

} // namespace

// m_menus is given m_page, so m_page must be declared before it and therefore initialised first;
// m_stack and the three buttons are parented to the dialog here.
THtmlAttributesDlg::THtmlAttributesDlg(const THtmlData& setup, const TPageData& page,
                                       html::PageLevel level, PageKind kind,
                                       const QString& reportDirectory, QWidget* parent)
    : QDialog(parent), m_setup(setup), m_page(page), m_kind(kind),
      m_reportDirectory(reportDirectory), m_menus(m_page), m_stack(new QStackedWidget(this)),
      m_ok(new QPushButton(tr("&OK"), this)), m_cancel(new QPushButton(tr("&Cancel"), this)),
      m_help(new QPushButton(tr("&Help"), this)) {
    // The caption depends only on the level; the kind picks which page is shown below it.
    setWindowTitle(html::HtmlWizardModel::defineCaption(level));

    // Every page is built and loaded, so that OK stores them all; only the kind's is shown.
    QWidget* attributes = createAttributesPage();
    QWidget* header = createHeaderPage();
    QWidget* body = createBodyPage();
    QWidget* groupIndex = createGroupIndexPage();
    m_menuPage = createMenuPage();
    // The pages are later found by pointer rather than by stack index, so their order here only
    // fixes the layout of the stack.
    for (QWidget* each : {attributes, header, body, groupIndex, m_menuPage})
        m_stack->addWidget(each);
    // Header and Footer share one page. createHeaderPage picks its captions from m_kind, and
    // headerOrFooter picks which data block it edits.
    switch (kind) {
    case PageKind::Attributes:
        m_kindPage = attributes;
        break;
    case PageKind::Header:
    case PageKind::Footer:
        m_kindPage = header;
        break;
    case PageKind::Body:
        m_kindPage = body;
        break;
    case PageKind::GroupIndex:
        m_kindPage = groupIndex;
        break;
    }
    // The menu page is never shown first; showMenuPage brings it up later.
    m_stack->setCurrentWidget(m_kindPage);

    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* each : {m_ok, m_cancel, m_help})
        buttons->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &THtmlAttributesDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &THtmlAttributesDlg::reject);
    // The topic is read when Help or F1 is pressed, not when the dialog is built, so pressing them
    // on the menu page gives the menu topic.
    const auto showHelp = [this] { platform::help().showTopic(helpTopic()); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    // Loading must come before updateVisibility, because visibility reads the checked ids and the
    // spin box values. Before loading, the groups have nothing checked and report -1.
    loadControls();
    updateVisibility();
}

// The group box has no parent until m_stack->addWidget adopts it in the constructor.
QWidget* THtmlAttributesDlg::createAttributesPage() {
    auto* box = new QGroupBox(tr("Page Attributes:"));
    m_background = new ColorBox(box);
    m_title = newLineEdit(box);
    m_backgroundPicture = new PictureBox(box);
    m_keywords = newLinesBox(tr("Enter One Keyword per Line"), box);
    m_description = newLinesBox(tr("Enter a description of your Web Page here"), box);
    m_prolog = new QCheckBox(tr("Include HTML Prolog/Epilog (<HTML>,<HEAD>,<TITLE>)"), box);

    auto* left = new QFormLayout;
    left->addRow(tr("Background Color:"), m_background);
    left->addRow(tr("HTML Page Title:"), m_title);
    left->addRow(tr("Background Graphic:"), m_backgroundPicture);
    left->addRow(tr("Keywords META TAG:"), m_keywords);
    left->addRow(tr("Description META TAG:"), m_description);
    left->addRow(m_prolog);

    auto* links = new QGroupBox(tr("URL Link Colors"), box);
    m_link = new ColorBox(links);
    m_visitedLink = new ColorBox(links);
    m_activeLink = new ColorBox(links);
    auto* linkLayout = new QFormLayout(links);
    linkLayout->addRow(tr("Link:"), m_link);
    linkLayout->addRow(tr("Visited Link:"), m_visitedLink);
    linkLayout->addRow(tr("Active Link:"), m_activeLink);

    m_embed = new QCheckBox(tr("Embed Page In Table (check if you want to create Menu)"), box);
    // Margins, page menu choice, margin colours and the menu button are grouped here, so
    // updateVisibility can hide them all together when Embed is unchecked.
    m_tableBox = new QGroupBox(box);
    m_leftMargin = newSpinBox(0, 9999, m_tableBox);
    m_topMargin = newSpinBox(0, 9999, m_tableBox);
    auto* menuBox = new QGroupBox(tr("Page Menu:"), m_tableBox);
    auto* menuLayout = new QVBoxLayout(menuBox);
    // Ids 0 to 3 are cast to TPageMenu. Only ids above 0 enable Create/Edit Menu, and only the
    // Vertical id opens the vertical menu first.
    m_pageMenu =
        radioGroup({tr("No Menu"), tr("Horizontal Menu"), tr("Vertical Menu"), tr("Both Menus")},
                   menuLayout, menuBox);
    m_useLeftColor = new QCheckBox(tr("Left Margin Color:"), m_tableBox);
    m_leftColor = new ColorBox(m_tableBox);
    m_useTopColor = new QCheckBox(tr("Top Margin Color:"), m_tableBox);
    m_topColor = new ColorBox(m_tableBox);
    m_createMenu = new QPushButton(tr("Create/Edit Menu"), m_tableBox);
    auto* tableLayout = new QFormLayout(m_tableBox);
    tableLayout->addRow(tr("Page Left Margin (pixels):"), m_leftMargin);
    tableLayout->addRow(tr("Page Top Margin (pixels):"), m_topMargin);
    tableLayout->addRow(menuBox);
    tableLayout->addRow(colorRow(m_useLeftColor, m_leftColor, m_tableBox));
    tableLayout->addRow(colorRow(m_useTopColor, m_topColor, m_tableBox));
    tableLayout->addRow(m_createMenu);

    auto* right = new QVBoxLayout;
    right->addWidget(links);
    right->addWidget(m_embed);
    right->addWidget(m_tableBox);
    right->addStretch();

    auto* layout = new QHBoxLayout(box);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    // Each of these changes can show or hide other controls, so every one reruns updateVisibility.
    connect(m_embed, &QCheckBox::toggled, this, &THtmlAttributesDlg::updateVisibility);
    connect(m_pageMenu, &QButtonGroup::idToggled, this, &THtmlAttributesDlg::updateVisibility);
    // The button leaves the attributes page for the menu editor inside the same dialog; it does
    // not open a new window.
    connect(m_createMenu, &QPushButton::clicked, this, &THtmlAttributesDlg::showMenuPage);
    return box;
}

// Serves both header and footer. Only the captions differ, chosen by m_kind, while the data block
// comes from headerOrFooter.
QWidget* THtmlAttributesDlg::createHeaderPage() {
    const bool footer = m_kind == PageKind::Footer;
    auto* box = new QGroupBox(footer ? tr("Page Footer:") : tr("Page Header:"));
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(new QLabel(tr("Source:"), box));
    // Id 0 is Defined Attributes and id 1 is HTML File, which is what loadControls and
    // storeControls compare against.
    m_source = radioGroup({tr("Defined Attributes"), tr("HTML File")}, sourceRow, box);
    sourceRow->addStretch();

    m_fileControls = new QWidget(box);
    m_htmlFile = newLineEdit(m_fileControls);
    auto* select = new QPushButton(tr("Select"), m_fileControls);
    auto* fileRow = new QHBoxLayout(m_fileControls);
    fileRow->setContentsMargins(0, 0, 0, 0);
    fileRow->addWidget(new QLabel(tr("HTML File Name:"), m_fileControls));
    fileRow->addWidget(m_htmlFile, 1);
    fileRow->addWidget(select);
    // The dialog starts from the path already typed. When it is cancelled it returns an empty
    // string, so the field keeps its text.
    connect(select, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("HTML File Name"), m_htmlFile->text(), tr("HTML Files (*.htm *.html)"));
        if (!path.isEmpty())
            m_htmlFile->setText(path);
    });

    // Exactly one of m_fileControls and m_definedControls is visible, decided by the source choice
    // in updateVisibility.
    m_definedControls = new QWidget(box);
    m_hfTitle = newLineEdit(m_definedControls);
    TextAttributesEditor::Options titleOptions;
    titleOptions.prefix = tr("Title ");
    titleOptions.fontNameCaption = tr("Font Name:");
    titleOptions.attributesCaption = tr("Attributes:");
    m_titleAttributes = new TextAttributesEditor(titleOptions, m_definedControls);
    m_hfPicture = new PictureBox(m_definedControls);
    auto* alignmentBox = new QGroupBox(tr("Picture Alignment:"), m_definedControls);
    auto* alignmentLayout = new QVBoxLayout(alignmentBox);
    // Ids 0 to 3 are cast to and from TPictureAlignment, so the order of these texts must follow
    // that enum.
    m_alignment = radioGroup({tr("Left"), tr("Right"), tr("Above Title"), tr("Below Title")},
                             alignmentLayout, alignmentBox);
    alignmentLayout->addStretch();
    m_hfText = new THtmlTextBox(footer ? tr("Expanded Footer") : tr("Expanded Header"), false,
                                m_definedControls);
    TextAttributesEditor::Options textOptions;
    textOptions.prefix = tr("Text ");
    textOptions.attributesCaption = tr("Attributes:");
    m_textAttributes = new TextAttributesEditor(textOptions, m_definedControls);

    auto* titleRow = new QFormLayout;
    titleRow->addRow(tr("Title:"), m_hfTitle);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_hfPicture, 1);
    pictureRow->addWidget(alignmentBox);
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addLayout(titleRow);
    leftColumn->addWidget(m_titleAttributes);
    leftColumn->addWidget(new QLabel(tr("Picture:"), m_definedControls));
    leftColumn->addLayout(pictureRow);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(new QLabel(tr("Text:"), m_definedControls));
    rightColumn->addWidget(m_hfText, 1);
    rightColumn->addWidget(m_textAttributes);
    auto* defined = new QHBoxLayout(m_definedControls);
    defined->setContentsMargins(0, 0, 0, 0);
    defined->addLayout(leftColumn, 1);
    defined->addLayout(rightColumn, 1);

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(sourceRow);
    layout->addWidget(m_fileControls);
    layout->addWidget(m_definedControls, 1);
    layout->addStretch(0);
    connect(m_source, &QButtonGroup::idToggled, this, &THtmlAttributesDlg::updateVisibility);
    return box;
}

// Id 0 is Plain and id 1 is Tabular; updateVisibility shows the table options for any id other
// than 0 and the plain options only for id 0.
QWidget* THtmlAttributesDlg::createBodyPage() {
    auto* box = new QGroupBox(tr("Page Body:"));
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(tr("Body Format:"), box));
    m_format = radioGroup({tr("Plain"), tr("Tabular")}, formatRow, box);
    formatRow->addStretch();

    m_tableOptions = new QGroupBox(tr("Table Options:"), box);
    m_border = newSpinBox(0, 9, m_tableOptions);
    m_border->setSuffix(tr(" pixels"));
    m_columnHeaders = new QCheckBox(tr("Column Headers"), m_tableOptions);
    auto* widthBox = new QGroupBox(tr("Table Width:"), m_tableOptions);
    widthBox->setToolTip(tr("Browsers respect Table Width attribute ONLY if Possible"));
    auto* widthLayout = new QGridLayout(widthBox);
    m_widthMode = new QButtonGroup(widthBox);
    const QStringList widthTexts = {tr("As Needed"), tr("% Of Screen Width"), tr("In Pixels")};
    // Rows 0 to 2 of the grid hold the three modes. The percent and pixel boxes sit in column 1
    // beside rows 1 and 2, which are the ids that updateVisibility checks to show them.
    for (int id = 0; id < widthTexts.size(); ++id) {
        auto* button = new QRadioButton(widthTexts[id], widthBox);
        m_widthMode->addButton(button, id);
        widthLayout->addWidget(button, id, 0);
    }
    // A stored width below these minimums is raised when loaded; for example, a stored percent of
    // 0 shows as 10 and is saved as 10 on OK.
    m_widthPercent = newSpinBox(10, 100, widthBox);
    m_widthPixels = newSpinBox(20, 10000, widthBox);
    widthLayout->addWidget(m_widthPercent, 1, 1);
    widthLayout->addWidget(m_widthPixels, 2, 1);
    m_transparent = new QCheckBox(tr("Transparent Table"), m_tableOptions);
    m_centered = new QCheckBox(tr("Table Centered"), m_tableOptions);
    m_alternate = new QCheckBox(tr("Alternate Row Colors"), m_tableOptions);
    auto* tableLayout = new QFormLayout(m_tableOptions);
    tableLayout->addRow(tr("Border Width:"), m_border);
    tableLayout->addRow(m_columnHeaders);
    tableLayout->addRow(widthBox);
    tableLayout->addRow(m_transparent);
    tableLayout->addRow(m_centered);
    tableLayout->addRow(m_alternate);

    m_plainOptions = new QGroupBox(tr("Options:"), box);
    m_labels = new QCheckBox(tr("Include Headers/Field Labels"), m_plainOptions);
    m_rule = new QCheckBox(tr("Separate Records With Rule"), m_plainOptions);
    auto* plainLayout = new QVBoxLayout(m_plainOptions);
    plainLayout->addWidget(m_labels);
    plainLayout->addWidget(m_rule);
    plainLayout->addStretch();

    // The group header settings apply only when a first grouping field is chosen, so loadControls
    // shows this box only when groupBy1 is not 0.
    m_groupHeaderBox = new QGroupBox(tr("Group Header Attributes:"), box);
    m_groupHeader = new TextAttributesEditor({}, m_groupHeaderBox);
    m_displayGroupHeader = new QCheckBox(tr("Display Group Header"), m_groupHeaderBox);
    auto* groupLayout = new QVBoxLayout(m_groupHeaderBox);
    groupLayout->addWidget(m_groupHeader);
    groupLayout->addWidget(m_displayGroupHeader);
    groupLayout->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addWidget(m_tableOptions);
    columns->addWidget(m_plainOptions);
    columns->addWidget(m_groupHeaderBox);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(formatRow);
    layout->addLayout(columns);
    connect(m_format, &QButtonGroup::idToggled, this, &THtmlAttributesDlg::updateVisibility);
    connect(m_widthMode, &QButtonGroup::idToggled, this, &THtmlAttributesDlg::updateVisibility);
    return box;
}

QWidget* THtmlAttributesDlg::createGroupIndexPage() {
    auto* box = new QGroupBox(tr("Group Page Body:"));
    // A value above 0 shows the transparency and background colour controls. The maximum of 99
    // keeps the uint8_t cast in storeControls lossless.
    m_columns = newSpinBox(0, 99, box);
    m_columns->setToolTip(tr("If > 0 then Index will have a Tabular Format"));
    m_indexTransparent = new QCheckBox(tr("Transparent Table"), box);
    m_indexColorRow = new QWidget(box);
    m_indexColor = new ColorBox(m_indexColorRow);
    auto* colorLayout = new QHBoxLayout(m_indexColorRow);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->addWidget(new QLabel(tr("Table Background Color:"), m_indexColorRow));
    colorLayout->addWidget(m_indexColor);
    colorLayout->addStretch();
    // Colour and underline are hidden because the group index block has no such fields; only
    // style, size, face, bold, italic and centered are copied to and from it.
    TextAttributesEditor::Options options;
    options.color = false;
    options.underline = false;
    options.fontNameCaption = tr("Body Font Name:");
    m_indexAttributes = new TextAttributesEditor(options, box);

    auto* form = new QFormLayout;
    form->addRow(tr("Number Of Columns:"), m_columns);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(form);
    layout->addWidget(m_indexTransparent);
    layout->addWidget(m_indexColorRow);
    layout->addWidget(m_indexAttributes);
    layout->addStretch();
    connect(m_columns, &QSpinBox::valueChanged, this, &THtmlAttributesDlg::updateVisibility);
    return box;
}

// Edits one of the page's two menus through m_menus, which keeps the chosen menu and its current
// item index (-1 when there is none).
QWidget* THtmlAttributesDlg::createMenuPage() {
    auto* box = new QGroupBox(tr("Page Menu:"));
    auto* whichRow = new QHBoxLayout;
    whichRow->addWidget(new QLabel(tr("Menu:"), box));
    m_menuHorizontal = new QRadioButton(tr("Horizontal"), box);
    m_menuVertical = new QRadioButton(tr("Vertical"), box);
    whichRow->addWidget(m_menuHorizontal);
    whichRow->addWidget(m_menuVertical);
    whichRow->addStretch();

    m_items = new QListWidget(box);
    m_addItem = new QPushButton(tr("Add"), box);
    m_deleteItem = new QPushButton(tr("Delete"), box);
    m_itemUp = new QPushButton(tr("Move Up"), box);
    m_itemDown = new QPushButton(tr("Move Down"), box);
    auto* itemButtons = new QVBoxLayout;
    for (QPushButton* each : {m_addItem, m_deleteItem, m_itemUp, m_itemDown})
        itemButtons->addWidget(each);
    itemButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_items, 1);
    listRow->addLayout(itemButtons);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(tr("Menu Items:"), box));
    listColumn->addLayout(listRow);

    m_itemText = newLineEdit(box);
    m_itemHint = newLineEdit(box);
    m_itemLink = newLineEdit(box);
    m_itemPicture = new PictureBox(box);
    m_hideItemText = new QCheckBox(tr("Do not display Item Text"), box);
    auto* itemForm = new QFormLayout;
    itemForm->addRow(tr("Item Text:"), m_itemText);
    itemForm->addRow(tr("Item Hint:"), m_itemHint);
    itemForm->addRow(tr("Item URL Link (e.g. A.HTM):"), m_itemLink);
    itemForm->addRow(tr("Item Picture:"), m_itemPicture);
    itemForm->addRow(m_hideItemText);

    auto* attributesBox = new QGroupBox(tr("Menu Text Attributes:"), box);
    TextAttributesEditor::Options options;
    options.prefix = tr("Text ");
    options.centered = false;
    options.attributesCaption = tr("Attributes:");
    m_menuAttributes = new TextAttributesEditor(options, attributesBox);
    (new QVBoxLayout(attributesBox))->addWidget(m_menuAttributes);

    auto* top = new QHBoxLayout;
    top->addLayout(listColumn, 1);
    top->addLayout(itemForm, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(whichRow);
    layout->addLayout(top);
    layout->addWidget(attributesBox);

    // A row of -1 comes from clearing the list and is ignored. The current row is ignored too,
    // because showMenuItems reselects it. Otherwise the edits to the old item are passed to
    // chooseItem before the switch.
    connect(m_items, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == m_menus.current())
            return;
        m_menus.chooseItem(row, storedItem());
        showMenuItems();
    });
    // storedItem runs before the add, so edits to the current item are kept rather than lost when
    // the selection moves.
    connect(m_addItem, &QPushButton::clicked, this, [this] {
        m_menus.addItem(storedItem());
        showMenuItems();
    });
    // Nothing happens when no item is current or the user declines the question.
    connect(m_deleteItem, &QPushButton::clicked, this, [this] {
        if (m_menus.current() < 0 || !platform::confirm(tr("Delete Selected Menu Item?")))
            return;
        m_menus.deleteItem();
        showMenuItems();
    });
    connect(m_itemUp, &QPushButton::clicked, this, [this] {
        m_menus.moveUp(storedItem());
        showMenuItems();
    });
    connect(m_itemDown, &QPushButton::clicked, this, [this] {
        m_menus.moveDown(storedItem());
        showMenuItems();
    });
    // toggled fires on this button both when it is checked and when it is unchecked, so this one
    // handler covers both directions. The attribute editor is written into a copy of the old
    // menu's attributes and handed to switchMenu with the edited item, and then the new menu's
    // attributes are loaded.
    connect(m_menuVertical, &QRadioButton::toggled, this, [this](bool vertical) {
        TTextAttributes attributes = m_menus.menu().attributes;
        m_menuAttributes->store(attributes);
        m_menus.switchMenu(vertical ? html::MenuKind::Vertical : html::MenuKind::Horizontal,
                           attributes, storedItem());
        m_menuAttributes->load(m_menus.menu().attributes);
        showMenuItems();
    });
    return box;
}

// Turns a stored picture name into a path based on the report directory. The picture boxes receive
// it alongside the name as stored.
QString THtmlAttributesDlg::resolved(const QString& path) const {
    return html::SetupFiles(m_reportDirectory).resolve(path);
}

// Only the Footer kind edits the footer. Every other kind, including Attributes and Body, loads
// and stores the header block, and that round trip leaves it as it was.
THFData& THtmlAttributesDlg::headerOrFooter() {
    return m_kind == PageKind::Footer ? m_page.footer : m_page.header;
}

// Fills the controls of every page, not only the shown one, because storeControls reads them all
// back on OK.
void THtmlAttributesDlg::loadControls() {
    const TPageBlock& block = m_page.page;
    m_background->setColor(block.backgroundColor);
    m_title->setText(block.title);
    m_backgroundPicture->setFile(block.backgroundPicture, resolved(block.backgroundPicture));
    m_keywords->setPlainText(m_page.keywords.join('\n'));
    m_description->setPlainText(m_page.description.join('\n'));
    m_prolog->setChecked(block.includeProlog);
    m_link->setColor(block.linkColor);
    m_visitedLink->setColor(block.visitedLinkColor);
    m_activeLink->setColor(block.activeLinkColor);
    m_embed->setChecked(block.embedInTable);
    m_leftMargin->setValue(block.leftMargin);
    m_topMargin->setValue(block.topMargin);
    // The stored enum is clamped to the button ids, so an out-of-range value such as 7 checks the
    // last button (3) rather than none.
    check(m_pageMenu, std::clamp(static_cast<int>(block.menu), 0, 3));
    m_useLeftColor->setChecked(block.useLeftMarginColor);
    m_leftColor->setColor(block.leftMarginColor);
    m_useTopColor->setChecked(block.useTopMarginColor);
    m_topColor->setColor(block.topMarginColor);

    const THFData& part = headerOrFooter();
    // Any source other than HtmlFile shows as Defined Attributes.
    check(m_source, part.source == THFSource::HtmlFile ? 1 : 0);
    m_htmlFile->setText(part.htmlFile);
    m_hfTitle->setText(part.title);
    m_titleAttributes->load(part.titleAttributes);
    m_hfPicture->setFile(part.picture, resolved(part.picture));
    check(m_alignment, std::clamp(static_cast<int>(part.pictureAlignment), 0, 3));
    m_hfText->setLines(part.lines);
    m_textAttributes->load(part.textAttributes);

    const TBodySettings& body = m_setup.body;
    check(m_format, body.format == TBodyFormat::Plain ? 0 : 1);
    m_border->setValue(body.borderWidth);
    m_columnHeaders->setChecked(body.columnHeaders);
    check(m_widthMode, std::clamp(static_cast<int>(body.widthMode), 0, 2));
    m_widthPercent->setValue(body.widthPercent);
    m_widthPixels->setValue(body.widthPixels);
    m_transparent->setChecked(body.transparentTable);
    m_centered->setChecked(body.tableCentered);
    m_alternate->setChecked(body.alternateRowColors);
    m_labels->setChecked(body.includeFieldLabels);
    m_rule->setChecked(body.separateWithRule);
    m_groupHeader->load(body.groupHeader);
    m_displayGroupHeader->setChecked(body.displayGroupHeader);
    m_groupHeaderBox->setVisible(m_setup.groupBy1 != 0);

    const TGroupIndexBlock& index = m_page.groupIndex;
    m_columns->setValue(index.columns);
    m_indexTransparent->setChecked(index.transparentTable);
    m_indexColor->setColor(index.tableColor);
    // The index block keeps its text settings as separate fields. They are gathered into a default
    // TTextAttributes so the shared editor can show them, and every other member keeps its
    // default.
    TTextAttributes indexAttributes;
    indexAttributes.style = index.style;
    indexAttributes.size = index.size;
    indexAttributes.face = index.face;
    indexAttributes.bold = index.bold;
    indexAttributes.italic = index.italic;
    indexAttributes.centered = index.centered;
    m_indexAttributes->load(indexAttributes);
}

// Writes back every page, including the hidden ones, so their loaded values return unchanged. The
// two picture names are not stored here; accept sets them after offering to save the pictures.
void THtmlAttributesDlg::storeControls() {
    TPageBlock& block = m_page.page;
    block.backgroundColor = m_background->color();
    block.title = m_title->text();
    m_page.keywords = linesOf(m_keywords);
    m_page.description = linesOf(m_description);
    block.includeProlog = m_prolog->isChecked();
    block.linkColor = m_link->color();
    block.visitedLinkColor = m_visitedLink->color();
    block.activeLinkColor = m_activeLink->color();
    block.embedInTable = m_embed->isChecked();
    block.leftMargin = m_leftMargin->value();
    block.topMargin = m_topMargin->value();
    // checkedId is -1 when no button is checked; std::max turns that into 0, the first enum value.
    block.menu = static_cast<TPageMenu>(std::max(m_pageMenu->checkedId(), 0));
    block.useLeftMarginColor = m_useLeftColor->isChecked();
    block.leftMarginColor = m_leftColor->color();
    block.useTopMarginColor = m_useTopColor->isChecked();
    block.topMarginColor = m_topColor->color();

    THFData& part = headerOrFooter();
    // Only id 1 counts as HTML File; 0 or -1 store DefinedAttributes.
    part.source = m_source->checkedId() == 1 ? THFSource::HtmlFile : THFSource::DefinedAttributes;
    part.htmlFile = m_htmlFile->text();
    part.title = m_hfTitle->text();
    m_titleAttributes->store(part.titleAttributes);
    part.pictureAlignment = static_cast<TPictureAlignment>(std::max(m_alignment->checkedId(), 0));
    part.lines = m_hfText->lines();
    m_textAttributes->store(part.textAttributes);

    TBodySettings& body = m_setup.body;
    body.format = m_format->checkedId() == 0 ? TBodyFormat::Plain : TBodyFormat::Tabular;
    body.borderWidth = m_border->value();
    body.columnHeaders = m_columnHeaders->isChecked();
    body.widthMode = static_cast<TTableWidth>(std::max(m_widthMode->checkedId(), 0));
    body.widthPercent = m_widthPercent->value();
    body.widthPixels = m_widthPixels->value();
    body.transparentTable = m_transparent->isChecked();
    body.tableCentered = m_centered->isChecked();
    body.alternateRowColors = m_alternate->isChecked();
    body.includeFieldLabels = m_labels->isChecked();
    body.separateWithRule = m_rule->isChecked();
    m_groupHeader->store(body.groupHeader);
    body.displayGroupHeader = m_displayGroupHeader->isChecked();

    TGroupIndexBlock& index = m_page.groupIndex;
    // The spin box limit of 99 keeps this narrowing cast exact.
    index.columns = static_cast<std::uint8_t>(m_columns->value());
    index.transparentTable = m_indexTransparent->isChecked();
    index.tableColor = m_indexColor->color();
    // Only the six fields the index block holds are copied back from the editor; the rest of this
    // temporary is dropped.
    TTextAttributes indexAttributes;
    m_indexAttributes->store(indexAttributes);
    index.style = indexAttributes.style;
    index.size = indexAttributes.size;
    index.face = indexAttributes.face;
    index.bold = indexAttributes.bold;
    index.italic = indexAttributes.italic;
    index.centered = indexAttributes.centered;
}

// Reads every group, whichever page is shown, because all pages stay loaded in the stack.
void THtmlAttributesDlg::updateVisibility() {
    m_tableBox->setVisible(m_embed->isChecked());
    // With No Menu (0) or no choice (-1), there is no menu to edit.
    m_createMenu->setEnabled(m_pageMenu->checkedId() > 0);
    const bool fromFile = m_source->checkedId() == 1;
    m_fileControls->setVisible(fromFile);
    m_definedControls->setVisible(!fromFile);
    const bool tabular = m_format->checkedId() != 0;
    m_tableOptions->setVisible(tabular);
    m_plainOptions->setVisible(!tabular);
    m_widthPercent->setVisible(m_widthMode->checkedId() == 1);
    m_widthPixels->setVisible(m_widthMode->checkedId() == 2);
    const bool table = m_columns->value() > 0;
    m_indexTransparent->setVisible(table);
    m_indexColorRow->setVisible(table);
}

// The menu page takes precedence over the kind. GroupIndex breaks out of the switch to the final
// return, and so would any kind not listed.
int THtmlAttributesDlg::helpTopic() const {
    if (menuPageShown())
        return 227;
    switch (m_kind) {
    case PageKind::Attributes:
        return 222;
    case PageKind::Header:
        return 223;
    case PageKind::Footer:
        return 224;
    case PageKind::Body:
        return 225;
    case PageKind::GroupIndex:
        break;
    }
    return 226;
}

bool THtmlAttributesDlg::menuPageShown() const {
    return m_stack->currentWidget() == m_menuPage;
}

// Only the Vertical choice opens the vertical menu. Horizontal and Both Menus open the horizontal
// one, and the radio buttons switch between the two later.
void THtmlAttributesDlg::showMenuPage() {
    const bool vertical = m_pageMenu->checkedId() == static_cast<int>(TPageMenu::Vertical);
    {
        // Blocking both buttons keeps the vertical toggle handler from firing here, which would
        // call switchMenu and store the editor's attributes into a menu before it is shown.
        const QSignalBlocker blockH(m_menuHorizontal);
        const QSignalBlocker blockV(m_menuVertical);
        (vertical ? m_menuVertical : m_menuHorizontal)->setChecked(true);
    }
    m_menus.showMenu(vertical ? html::MenuKind::Vertical : html::MenuKind::Horizontal);
    m_menuAttributes->load(m_menus.menu().attributes);
    showMenuItems();
    m_stack->setCurrentWidget(m_menuPage);
}

// With no current item, the unchanged item from m_menus is returned and the controls are not read,
// since they are disabled then. The picture is offered for saving before its file name is read, so
// the name returned reflects that step.
THtmlMenuItem THtmlAttributesDlg::storedItem() {
    THtmlMenuItem item = m_menus.currentItem();
    if (m_menus.current() < 0)
        return item;
    m_itemPicture->offerToSave(tr("Menu Item"));
    item.text = m_itemText->text();
    item.hint = m_itemHint->text();
    item.link = m_itemLink->text();
    item.picture = m_itemPicture->file();
    item.displayText = !m_hideItemText->isChecked();
    return item;
}

// Signals are blocked so that clearing and reselecting do not fire currentRowChanged, which would
// store the controls' old values into another item. A current index of -1 leaves no row selected.
void THtmlAttributesDlg::showMenuItems() {
    const QSignalBlocker block(m_items);
    m_items->clear();
    m_items->addItems(m_menus.itemTexts());
    m_items->setCurrentRow(m_menus.current());
    showCurrentItem();
}

void THtmlAttributesDlg::showCurrentItem() {
    const THtmlMenuItem item = m_menus.currentItem();
    m_itemText->setText(item.text);
    m_itemHint->setText(item.hint);
    m_itemLink->setText(item.link);
    m_itemPicture->setFile(item.picture, resolved(item.picture));
    m_hideItemText->setChecked(!item.displayText);
    // With no item, every item control and Delete and the moves are disabled; Add stays enabled so
    // a first item can be made.
    const bool any = m_menus.current() >= 0;
    // A picture box is locked rather than disabled: disabling locks it for good.
    m_itemPicture->editor()->setLocked(!any);
    for (QWidget* each : {static_cast<QWidget*>(m_itemText), static_cast<QWidget*>(m_itemHint),
                          static_cast<QWidget*>(m_itemLink), static_cast<QWidget*>(m_hideItemText),
                          static_cast<QWidget*>(m_deleteItem), static_cast<QWidget*>(m_itemUp),
                          static_cast<QWidget*>(m_itemDown)})
        each->setEnabled(any);
}

// With store true, the editor writes into the menu's attributes by reference and the current item
// is stored. With store false, edits already handed to m_menus by Add, Delete, the moves or
// choosing another item are kept.
void THtmlAttributesDlg::leaveMenuPage(bool store) {
    if (store) {
        TTextAttributes& attributes = m_menus.menu().attributes;
        m_menuAttributes->store(attributes);
        m_menus.storeItem(storedItem());
    }
    m_stack->setCurrentWidget(m_kindPage);
}

// On the menu page, OK only commits the menu and goes back. Otherwise all controls are stored,
// then each picture is offered for saving before its name is taken, and only after that does the
// dialog close as accepted.
void THtmlAttributesDlg::accept() {
    if (menuPageShown()) {
        leaveMenuPage(true);
        return;
    }
    storeControls();
    m_backgroundPicture->offerToSave(tr("Background"));
    m_page.page.backgroundPicture = m_backgroundPicture->file();
    m_hfPicture->offerToSave(m_kind == PageKind::Footer ? tr("Footer") : tr("Header"));
    headerOrFooter().picture = m_hfPicture->file();
    QDialog::accept();
}

// Cancel on the menu page drops only the unsaved menu edits and returns to the kind's page; it
// closes the dialog only from the other pages.
void THtmlAttributesDlg::reject() {
    if (menuPageShown()) {
        leaveMenuPage(false);
        return;
    }
    QDialog::reject();
}
