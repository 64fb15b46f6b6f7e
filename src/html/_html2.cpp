/*
 * Builds the HTML report wizard, its template load/save dialog, and the function that opens the
 * wizard over a browse cursor. THtmlRepDlg holds a model that owns the setup. Control signals call
 * the model and then a show method redraws from it. storeControls copies the controls the handlers
 * do not track back into the setup before any step that needs all of it: defining attributes,
 * saving a template, Go and closing. THtmlDlg edits the template list and hands a chosen template
 * back to the wizard. openHtmlWizard runs the wizard in its own event loop so the wizard can hide
 * while child dialogs or the report run.
 */
#include "_html2.h"

#include "Directories.h"
#include "HtmlControls.h"
#include "HtmlSetupFiles.h"
#include "_DirEd.h"
#include "_detail.h"
#include "_htmldlg.h"
#include "_wait.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using html::AttributeSet;
using html::PageGroup;
using html::PageLevel;

namespace {

// Kept for the run of the program, like the user's other choices of this session.
bool viewInBrowserChoice = false;

// One help topic per wizard tab, in tab order; helpTopic picks the entry by the current tab index.
constexpr std::array<int, 4> kPageHelpTopics = {218, 219, 220, 221};
// THtmlDlg shows this topic in Load mode and the next one in Save mode.
constexpr int kLoadHelpTopic = 229;
constexpr int kSaveHelpTopic = 230;

// Sets the tooltip and returns the same button, so a button can be made and hinted in one
// expression.
QPushButton* hinted(QPushButton* button, const QString& hint) {
    button->setToolTip(hint);
    return button;
}

// m_levels is filled through this index but read by plain positions 0..2 in showSetup and
// storeControls, so the enum must run Main, Level2, Level3 from zero.
int levelIndex(PageLevel level) {
    return static_cast<int>(level);
}

// Indexes the include and define arrays. showSetup and storeControls treat positions 0..3 as
// attributes, header, body and footer, the order createLevelBox titles its boxes.
int groupIndex(PageGroup group) {
    return static_cast<int>(group);
}

// A small drawing of the pages a report type makes: a main page, and the pages each level
// below it links to.
QPixmap reportTypePicture(TReportType type) {
    // Same size as the fixed size of m_typePicture, so the label shows the whole drawing.
    QPixmap picture(170, 92);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize page(22, 28);
    // A page is 22 by 28 with grey text lines every 5 pixels, from 7 below the top while more than
    // 3 above the bottom edge. For a frame whose top is y, that gives four lines: y+7, y+12, y+17
    // and y+22. The frame is returned so the caller can join pages with lines.
    const auto drawPage = [&](QPoint at, QColor colour) {
        const QRect frame(at, page);
        painter.setPen(QPen(QColor(70, 70, 70), 1));
        painter.setBrush(colour);
        painter.drawRect(frame);
        painter.setPen(QColor(150, 150, 150));
        for (int y = frame.top() + 7; y < frame.bottom() - 3; y += 5)
            painter.drawLine(frame.left() + 4, y, frame.right() - 4, y);
        return frame;
    };
    // The main page spans x 74 to 95, roughly centred in the 170-pixel width.
    const QRect main = drawPage({74, 2}, QColor(255, 250, 205));
    if (type == TReportType::OneLevel)
        return picture;
    // The report type's value counts the levels below the main page: 1 for two levels, 2 for
    // three, matching the button ids 0..2 on the elements page.
    const int levels = static_cast<int>(type);
    // Two levels draw three second-level pages 44 pixels apart. Three levels draw two of them so
    // each has room for two children at ±16. From x 40 the children land at 24 and 56, and from
    // 108 at 92 and 124, so none of the 22-wide pages overlap.
    const QList<int> columns = levels == 1 ? QList<int>{30, 74, 118} : QList<int>{40, 108};
    for (int x : columns) {
        const QRect second = drawPage({x, 34}, QColor(210, 230, 255));
        painter.setPen(QColor(70, 70, 70));
        // Joins the main page's bottom centre to the top centre of this second-level page.
        painter.drawLine(main.center().x(), main.bottom(), second.center().x(), second.top());
        if (levels < 2)
            continue;
        for (int dx : {-16, 16}) {
            const QRect third = drawPage({x + dx, 64}, QColor(215, 245, 215));
            painter.setPen(QColor(70, 70, 70));
            painter.drawLine(second.center().x(), second.bottom(), third.center().x(), third.top());
        }
    }
    return picture;
}

// Shown or hidden as the choices go, without the page around it jumping.
void keepPlaceWhenHidden(QWidget* widget) {
    // The layout keeps the hidden widget's space, so the controls below it stay where they are.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Combo box used for field choices. The stylesheet makes the popup a scrolling list, where Qt
// honours the 14-item limit in every style. The width comes from 16 characters rather than the
// longest field name.
QComboBox* newChoiceBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setMaxVisibleItems(14);
    box->setStyleSheet("combobox-popup: 0;");
    box->setMinimumContentsLength(16);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

} // namespace

// Builds all four tabs, then loads the last saved setup into the model and shows it. The model
// gets one column class per caption.
THtmlRepDlg::THtmlRepDlg(html::HtmlRecordSet& records, const QStringList& captions,
                         const QString& settingsDirectory, QWidget* parent)
    : QDialog(parent), m_records(records), m_settingsDirectory(settingsDirectory),
      m_model(
          captions,
          [&] {
              // Caption p belongs to record column p + 2; the first two columns have no caption,
              // and openHtmlWizard also starts at column 2.
              QList<html::ColumnClass> classes;
              for (int p = 0; p < captions.size(); ++p)
                  classes << records.columnClass(p + 2);
              return classes;
          }(),
          settingsDirectory) {
    setWindowTitle(tr("HTML Report Wizard"));
    // Removes the title-bar "?" button; help comes from the Help button and F1.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The tab order sets the help topic and the Previous/Next stepping, which both work by tab
    // index.
    m_pages = new QTabWidget(this);
    m_pages->addTab(createGeneralPage(), tr("General Settings"));
    m_pages->addTab(createDataPage(), tr("Data"));
    m_pages->addTab(createElementsPage(), tr("Report Elements"));
    m_pages->addTab(createHyperlinksPage(), tr("Hyperlinks"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(createButtons());
    // Connected after the tabs exist, so the change to tab 0 while adding them is not seen here.
    connect(m_pages, &QTabWidget::currentChanged, this, &THtmlRepDlg::updatePageButtons);

    // Every control must exist before showSetup, which writes to all four pages, and the model
    // must hold the loaded setup before it is shown.
    m_model.showSetup(html::LoadCurrentSetup(settingsDirectory));
    showSetup();
    // The View in Browser box follows the session choice, not the saved setup.
    m_view->setChecked(viewInBrowserChoice);
    // Sets Previous/Next for the first tab, since no currentChanged arrives for it.
    updatePageButtons();
}

THtmlRepDlg::~THtmlRepDlg() = default;

QWidget* THtmlRepDlg::createGeneralPage() {
    auto* page = new QWidget;
    auto* box = new QGroupBox(tr("General Settings:"), page);
    m_directory = new TDirEdit(box);
    // The directory is made when the report is written, so a new one may be typed.
    m_directory->setCheckOnExit(false);
    m_directory->setMinimumWidth(380);

    auto* formatBox = new QGroupBox(tr("Images Format:"), box);
    auto* formatLayout = new QVBoxLayout(formatBox);
    m_imageFormat = new QButtonGroup(formatBox);
    auto* gif = new QRadioButton(tr("Convert To GIF"), formatBox);
    auto* jpeg = new QRadioButton(tr("Convert To JPEG"), formatBox);
    // Ids 0 and 1 are what showSetup checks and storeControls reads back; id 1 means JPEG, any
    // other GIF.
    m_imageFormat->addButton(gif, 0);
    m_imageFormat->addButton(jpeg, 1);
    formatLayout->addWidget(gif);
    formatLayout->addWidget(jpeg);

    auto* filesBox = new QGroupBox(tr("Image Files:"), box);
    auto* filesLayout = new QVBoxLayout(filesBox);
    m_imageFiles = new QButtonGroup(filesBox);
    auto* generate = new QRadioButton(tr("Generate Image Files"), filesBox);
    auto* skip = new QRadioButton(tr("Do Not Generate Image Files"), filesBox);
    // storeControls treats every id but 1 as "generate", so with no button checked (id -1) image
    // files are generated.
    m_imageFiles->addButton(generate, 0);
    m_imageFiles->addButton(skip, 1);
    filesLayout->addWidget(generate);
    filesLayout->addWidget(skip);

    m_imageLetter = new html::LetterEdit(box);

    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(formatBox);
    imageRow->addWidget(filesBox);
    imageRow->addStretch();
    auto* letterRow = new QHBoxLayout;
    letterRow->addWidget(new QLabel(tr("Start Image Names With (a..z):"), box));
    letterRow->addWidget(m_imageLetter);
    letterRow->addStretch();

    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLabel(tr("Generate HTML Report in this directory:"), box));
    boxLayout->addWidget(m_directory);
    boxLayout->addSpacing(10);
    boxLayout->addLayout(imageRow);
    boxLayout->addSpacing(6);
    boxLayout->addLayout(letterRow);
    boxLayout->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    return page;
}

QWidget* THtmlRepDlg::createDataPage() {
    auto* page = new QWidget;
    auto* box = new QGroupBox(tr("Data:"), page);
    m_allFields = new QListWidget(box);
    m_allFields->setToolTip(tr("List Of All Data Fields"));
    m_selectedFields = new QListWidget(box);
    m_selectedFields->setToolTip(tr("Data Fields Selected For Report"));
    for (QListWidget* list : {m_allFields, m_selectedFields})
        list->setMinimumWidth(150);

    m_include = hinted(new QPushButton(QStringLiteral(">"), box), tr("Include Selected Field"));
    m_includeAll = hinted(new QPushButton(QStringLiteral(">>"), box), tr("Include All Fields"));
    m_exclude = hinted(new QPushButton(QStringLiteral("<"), box), tr("Exclude Selected Field"));
    m_excludeAll = hinted(new QPushButton(QStringLiteral("<<"), box), tr("Exclude All Fields"));
    m_moveUp = hinted(new QPushButton(tr("Up"), box), tr("Move Up"));
    m_moveDown = hinted(new QPushButton(tr("Down"), box), tr("Move Down"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* each :
         {m_include, m_includeAll, m_exclude, m_excludeAll, m_moveUp, m_moveDown}) {
        each->setFixedWidth(52);
        moves->addWidget(each);
    }
    moves->addStretch();

    m_groupBy1 = newChoiceBox(box);
    m_groupBy2 = newChoiceBox(box);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(tr("All Data Fields:"), box), 0, 0);
    lists->addWidget(m_allFields, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(new QLabel(tr("Selected Fields:"), box), 0, 2);
    lists->addWidget(m_selectedFields, 1, 2);
    auto* grouping = new QFormLayout;
    grouping->addRow(tr("Group By (1st Level):"), m_groupBy1);
    grouping->addRow(tr("Group By (2nd Level):"), m_groupBy2);
    lists->addLayout(grouping, 2, 0, 1, 3);

    m_fieldBox = new QGroupBox(tr("Field Attributes:"), box);
    m_fieldLabel = new QLineEdit(m_fieldBox);
    // The field label is capped at 255 characters.
    m_fieldLabel->setMaxLength(255);
    m_fieldWidth = new QLineEdit(m_fieldBox);
    m_fieldWidth->setMaximumWidth(70);
    m_individual = new QCheckBox(tr("Use Individual Field Attributes"), m_fieldBox);
    m_labelSet = new QRadioButton(tr("Label Attributes"), m_fieldBox);
    m_dataSet = new QRadioButton(tr("Data Attributes"), m_fieldBox);
    // The label set is shown first; only this button's toggled signal is handled, and it fires on
    // both check and uncheck.
    m_labelSet->setChecked(true);
    // Starts empty; showField loads the current field's attributes into it.
    m_fieldAttributes = new html::TextAttributesEditor({}, m_fieldBox);
    m_tableColorRow = new QWidget(m_fieldBox);
    m_tableColor = new html::ColorBox(m_tableColorRow);
    auto* colorRow = new QHBoxLayout(m_tableColorRow);
    colorRow->setContentsMargins(0, 0, 0, 0);
    colorRow->addWidget(new QLabel(tr("Table Bgnd Color:"), m_tableColorRow));
    colorRow->addWidget(m_tableColor);
    colorRow->addStretch();
    m_numberBox = new QGroupBox(tr("Numeric Field Attributes:"), m_fieldBox);
    m_digits = new QSpinBox(m_numberBox);
    // 0 to 9 digits after the decimal point.
    m_digits->setRange(0, 9);
    m_total = new QCheckBox(tr("Calculate Total"), m_numberBox);
    auto* numberLayout = new QHBoxLayout(m_numberBox);
    numberLayout->addWidget(new QLabel(tr("Digits After Decimal Point:"), m_numberBox));
    numberLayout->addWidget(m_digits);
    numberLayout->addSpacing(12);
    numberLayout->addWidget(m_total);
    numberLayout->addStretch();

    // showField hides these depending on the field and body format, and they keep their space when
    // hidden.
    for (QWidget* each :
         {static_cast<QWidget*>(m_fieldBox), m_tableColorRow, static_cast<QWidget*>(m_numberBox)})
        keepPlaceWhenHidden(each);
    auto* fieldForm = new QFormLayout;
    fieldForm->addRow(tr("Name:"), m_fieldLabel);
    fieldForm->addRow(tr("Width in Pixels (0 - Browser Decides):"), m_fieldWidth);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(m_labelSet);
    setRow->addWidget(m_dataSet);
    setRow->addStretch();
    auto* fieldLayout = new QVBoxLayout(m_fieldBox);
    fieldLayout->addLayout(fieldForm);
    fieldLayout->addWidget(m_individual);
    fieldLayout->addLayout(setRow);
    fieldLayout->addWidget(m_fieldAttributes);
    fieldLayout->addWidget(m_tableColorRow);
    fieldLayout->addWidget(m_numberBox);
    fieldLayout->addStretch();

    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addLayout(lists, 1);
    boxLayout->addWidget(m_fieldBox, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);

    // The edits on screen are stored first, because showFieldLists redraws the field from the
    // model. include returns the row to select next in the all-fields list.
    connect(m_include, &QPushButton::clicked, this, [this] {
        storeField();
        const int next = m_model.include(m_allFields->currentRow());
        showFieldLists();
        m_allFields->setCurrentRow(next);
    });
    connect(m_includeAll, &QPushButton::clicked, this, [this] {
        m_model.includeAll();
        showFieldLists();
    });
    connect(m_exclude, &QPushButton::clicked, this, [this] {
        m_model.exclude();
        showFieldLists();
    });
    connect(m_excludeAll, &QPushButton::clicked, this, [this] {
        m_model.excludeAll();
        showFieldLists();
    });
    // Edits are stored before the move, since the list and the field controls are redrawn from the
    // model afterwards.
    connect(m_moveUp, &QPushButton::clicked, this, [this] {
        storeField();
        m_model.moveUp();
        showFieldLists();
    });
    connect(m_moveDown, &QPushButton::clicked, this, [this] {
        storeField();
        m_model.moveDown();
        showFieldLists();
    });
    // A double-click makes that item current and then runs Include on it.
    connect(m_allFields, &QListWidget::itemDoubleClicked, m_include, &QPushButton::click);
    // Row -1 comes from an emptied list. The model's own current row needs no switch. Otherwise
    // the old field's edits are stored before the model moves to the new field, which is then
    // shown.
    connect(m_selectedFields, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == m_model.currentField())
            return;
        storeField();
        m_model.chooseField(row);
        showField();
    });
    // Hands the model the new set together with the values now on screen, then reloads the
    // controls from the model for the chosen set.
    connect(m_labelSet, &QRadioButton::toggled, this, [this](bool label) {
        m_model.chooseAttributeSet(label ? AttributeSet::Label : AttributeSet::Data, shownField());
        showField();
    });
    // The model gets the new state with the values on screen; the controls are not reloaded.
    connect(m_individual, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setIndividualAttributes(on, shownField()); });
    // The field is stored first so the model holds the chosen colour before tableColorChosen runs.
    connect(m_tableColor, &html::ColorBox::colorChosen, this, [this] {
        storeField();
        m_model.tableColorChosen();
    });
    // activated fires only on a user choice, so showGrouping setting the index does not come back
    // here. The whole grouping area is redrawn because the model may change other grouping values
    // after a choice.
    connect(m_groupBy1, &QComboBox::activated, this, [this](int item) {
        m_model.chooseGroupBy1(item);
        showGrouping();
    });
    connect(m_groupBy2, &QComboBox::activated, this, [this](int item) {
        m_model.chooseGroupBy2(item);
        showGrouping();
    });
    return page;
}

// Builds the controls of one page level into its m_levels entry: a template file, a letter edit
// for levels below the main page, and four groups of Include and Define.
QWidget* THtmlRepDlg::createLevelBox(PageLevel level, const QString& title) {
    LevelControls& controls = m_levels[levelIndex(level)];
    // Created without a parent; it gets one when createElementsPage adds it to its layout.
    controls.box = new QGroupBox(title);
    controls.templateFile = new QLineEdit(controls.box);
    controls.templateFile->setMaxLength(255);
    auto* select = new QPushButton(tr("Select"), controls.box);
    // controls refers to an element of the dialog's own array, so the reference stays valid as
    // long as the dialog and its buttons.
    connect(select, &QPushButton::clicked, this, [this, &controls] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Insert into this HTML Page"),
                                                          controls.templateFile->text(),
                                                          tr("HTML Files (*.htm *.html)"));
        // Cancel returns an empty path, which leaves the text as it was.
        if (!path.isEmpty())
            controls.templateFile->setText(path);
    });
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(tr("Insert into this HTML Page:"), controls.box));
    templateRow->addWidget(controls.templateFile, 1);
    templateRow->addWidget(select);
    // Only levels 2 and 3 get a letter edit, and only m_levels[1] and m_levels[2] letters are read
    // elsewhere.
    if (level != PageLevel::Main) {
        controls.letter = new html::LetterEdit(controls.box);
        templateRow->addSpacing(12);
        templateRow->addWidget(new QLabel(tr("Start File Names With (a..z):"), controls.box));
        templateRow->addWidget(controls.letter);
    }

    const QStringList groupTitles = {tr("Page Attributes:"), tr("Page Header:"), tr("Page Body:"),
                                     tr("Page Footer:")};
    auto* groups = new QHBoxLayout;
    for (int g = 0; g < 4; ++g) {
        auto* groupBox = new QGroupBox(groupTitles[g], controls.box);
        controls.include[g] = new QCheckBox(tr("Include"), groupBox);
        controls.define[g] = new QPushButton(tr("Define"), groupBox);
        auto* groupLayout = new QHBoxLayout(groupBox);
        groupLayout->setContentsMargins(8, 4, 8, 4);
        groupLayout->addWidget(controls.include[g]);
        groupLayout->addWidget(controls.define[g]);
        groups->addWidget(groupBox);
        const auto group = static_cast<PageGroup>(g);
        // Any Include change re-evaluates every Define button.
        connect(controls.include[g], &QCheckBox::toggled, this, &THtmlRepDlg::updateDefineButtons);
        connect(controls.define[g], &QPushButton::clicked, this,
                [this, level, group] { defineAttributes(level, group); });
    }
    // showGrouping hides the lower levels' boxes; their space is kept.
    keepPlaceWhenHidden(controls.box);
    auto* layout = new QVBoxLayout(controls.box);
    layout->setSpacing(4);
    layout->addLayout(templateRow);
    layout->addLayout(groups);
    return controls.box;
}

QWidget* THtmlRepDlg::createElementsPage() {
    auto* page = new QWidget;
    auto* box = new QGroupBox(tr("Report Elements:"), page);
    auto* typeBox = new QGroupBox(tr("Report Type:"), box);
    auto* typeLayout = new QVBoxLayout(typeBox);
    m_reportType = new QButtonGroup(typeBox);
    const QStringList types = {tr("1- Level"), tr("2- Level"), tr("3- Level")};
    for (int id = 0; id < types.size(); ++id) {
        auto* button = new QRadioButton(types[id], typeBox);
        // The button id is cast straight to TReportType, so ids 0, 1 and 2 stand for 1, 2 and 3
        // levels.
        m_reportType->addButton(button, id);
        typeLayout->addWidget(button);
    }
    m_typePicture = new QLabel(box);
    m_typePicture->setFixedSize(170, 92);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(typeBox);
    typeRow->addWidget(m_typePicture);
    typeRow->addStretch();

    auto* layout = new QVBoxLayout(box);
    layout->addLayout(typeRow);
    layout->addWidget(createLevelBox(PageLevel::Main, tr("Main Page:")));
    layout->addWidget(createLevelBox(PageLevel::Level2, tr("2nd Level Pages:")));
    layout->addWidget(createLevelBox(PageLevel::Level3, tr("3rd Level Pages:")));
    layout->addStretch();
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(box);

    // The report type decides the level boxes, the picture and what the model allows in grouping,
    // so showGrouping redraws all of it.
    connect(m_reportType, &QButtonGroup::idClicked, this, [this](int id) {
        m_model.chooseReportType(static_cast<TReportType>(id));
        showGrouping();
    });
    return page;
}

QWidget* THtmlRepDlg::createHyperlinksPage() {
    auto* page = new QWidget;
    auto* box = new QGroupBox(tr("Hyperlinks:"), page);
    m_linkField = newChoiceBox(box);
    m_linkTarget = newChoiceBox(box);
    m_addLink = new QPushButton(tr("Add"), box);
    m_deleteLink = new QPushButton(tr("Delete"), box);
    m_linkFields = new QListWidget(box);
    m_linkTargets = new QListWidget(box);
    auto* explanation = new QLabel(tr("To create a URL link select a pair of Fields (URL Link and "
                                      "URL Target) and click on Add button."),
                                   box);
    explanation->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Use As a URL Link:"), box), 0, 0);
    grid->addWidget(new QLabel(tr("Target for URL Link:"), box), 0, 1);
    grid->addWidget(m_linkField, 1, 0);
    grid->addWidget(m_linkTarget, 1, 1);
    grid->addWidget(m_addLink, 1, 2);
    grid->addWidget(m_linkFields, 2, 0);
    grid->addWidget(m_linkTargets, 2, 1);
    grid->addWidget(m_deleteLink, 2, 2, Qt::AlignTop);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(explanation);
    layout->addLayout(grid);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(box);

    // The two halves of a pair are chosen together.
    connect(m_linkFields, &QListWidget::currentRowChanged, m_linkTargets,
            [this](int row) { m_linkTargets->setCurrentRow(row); });
    // The two lists keep the same current row. setCurrentRow emits nothing when the row is already
    // current, so the mirrored pair of connections stops after one step.
    connect(m_linkTargets, &QListWidget::currentRowChanged, m_linkFields,
            [this](int row) { m_linkFields->setCurrentRow(row); });
    // The indexes are positions in the item lists showSetup filled from linkFieldItems and
    // linkTargetItems; the lists are redrawn only when the model accepts the pair.
    connect(m_addLink, &QPushButton::clicked, this, [this] {
        if (m_model.addLink(m_linkField->currentIndex(), m_linkTarget->currentIndex()))
            showLinks();
    });
    connect(m_deleteLink, &QPushButton::clicked, this, [this] {
        // Both lists share one current row, so the field list's row names the pair to delete.
        if (m_model.deleteLink(m_linkFields->currentRow()))
            showLinks();
    });
    return page;
}

QLayout* THtmlRepDlg::createButtons() {
    m_previous = new QPushButton(tr("<< &Previous"), this);
    m_next = new QPushButton(tr("&Next >>"), this);
    auto* load =
        hinted(new QPushButton(tr("&Load"), this), tr("Load Report Template From Disk File"));
    auto* save =
        hinted(new QPushButton(tr("&Save"), this), tr("Save Report Template To Disk File"));
    auto* remove =
        hinted(new QPushButton(tr("&Delete"), this), tr("Delete All Files in HTML directory"));
    auto* clear = hinted(new QPushButton(tr("Cl&ear"), this), tr("Clear All Options"));
    auto* go = hinted(new QPushButton(tr("&Go"), this), tr("Generate HTML Report"));
    auto* close = hinted(new QPushButton(tr("&Close"), this), tr("Cancel HTML Report"));
    auto* help = new QPushButton(tr("&Help"), this);
    m_view = new QCheckBox(tr("View in Browser"), this);
    m_view->setToolTip(tr("Load HTML Report Into Web Browser - after Go"));
    // Enter runs Go.
    go->setDefault(true);

    auto* top = new QHBoxLayout;
    for (QPushButton* each : {load, save, remove, clear})
        top->addWidget(each);
    top->addStretch();
    top->addWidget(m_previous);
    top->addWidget(m_next);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_view);
    bottom->addStretch();
    for (QPushButton* each : {go, close, help})
        bottom->addWidget(each);
    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addLayout(bottom);

    // updatePageButtons hides Previous on the first tab and Next on the last, so these steps stay
    // inside the tab range.
    connect(m_previous, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(m_pages->currentIndex() - 1); });
    connect(m_next, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(m_pages->currentIndex() + 1); });
    connect(load, &QPushButton::clicked, this,
            [this] { openTemplates(html::HtmlTemplateModel::Mode::Load); });
    connect(save, &QPushButton::clicked, this,
            [this] { openTemplates(html::HtmlTemplateModel::Mode::Save); });
    connect(remove, &QPushButton::clicked, this, &THtmlRepDlg::deleteReportFiles);
    connect(clear, &QPushButton::clicked, this, &THtmlRepDlg::clearSetup);
    connect(go, &QPushButton::clicked, this, &THtmlRepDlg::go);
    // reject ends in the overridden done, so Close also stores and saves the current setup.
    connect(close, &QPushButton::clicked, this, &THtmlRepDlg::reject);
    // The topic follows whichever tab is current when help is asked for.
    const auto showHelp = [this] { platform::help().showTopic(helpTopic()); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);
    return layout;
}

QPushButton* THtmlRepDlg::defineButton(PageLevel level, PageGroup group) const {
    return m_levels[levelIndex(level)].define[groupIndex(group)];
}

QCheckBox* THtmlRepDlg::includeBox(PageLevel level, PageGroup group) const {
    return m_levels[levelIndex(level)].include[groupIndex(group)];
}

int THtmlRepDlg::helpTopic() const {
    // The clamp keeps at() from throwing; with no current tab (-1) the first tab's topic is used.
    return kPageHelpTopics.at(std::clamp(m_pages->currentIndex(), 0, 3));
}

void THtmlRepDlg::updatePageButtons() {
    const int page = m_pages->currentIndex();
    m_previous->setVisible(page > 0);
    m_next->setVisible(page < m_pages->count() - 1);
}

// Redraws every control from the model's setup, used at start, after loading a template and after
// clearing. Signal blockers stop the refill from running the change handlers.
void THtmlRepDlg::showSetup() {
    const THtmlData& setup = m_model.setup();
    m_directory->setText(setup.reportDirectory);
    m_imageFormat->button(setup.imageFormat == TImageFormat::Jpeg ? 1 : 0)->setChecked(true);
    m_imageFiles->button(setup.generateImageFiles ? 0 : 1)->setChecked(true);
    m_imageLetter->setLetter(setup.imageLetter);

    {
        const QSignalBlocker block(m_allFields);
        m_allFields->clear();
        m_allFields->addItems(m_model.captions());
        // Row 0 is selected, or none when there are no captions.
        m_allFields->setCurrentRow(m_model.captions().isEmpty() ? -1 : 0);
    }
    for (QComboBox* box : {m_groupBy1, m_groupBy2}) {
        const QSignalBlocker block(box);
        box->clear();
        // Only the items are set here; showGrouping selects the current choices.
        box->addItems(m_model.groupItems());
    }
    {
        // Blocked so the toggled handler does not pass this new state to the model along with
        // stale field values.
        const QSignalBlocker block(m_individual);
        m_individual->setChecked(setup.body.individualAttributes);
    }
    showFieldLists();

    // Positions 0..2 pair with m_levels entries for main, level 2 and level 3.
    const std::array<const TPageData*, 3> pages = {&setup.mainPage, &setup.level2Page,
                                                   &setup.level3Page};
    for (int l = 0; l < 3; ++l) {
        LevelControls& controls = m_levels[l];
        const TPageData& page = *pages[l];
        controls.templateFile->setText(page.templateFile);
        // Same order as the four group boxes: attributes, header, body, footer.
        const std::array<bool, 4> included = {page.includeAttributes, page.includeHeader,
                                              page.includeBody, page.includeFooter};
        for (int g = 0; g < 4; ++g)
            controls.include[g]->setChecked(included[g]);
    }
    m_levels[1].letter->setLetter(setup.level2Letter);
    m_levels[2].letter->setLetter(setup.level3Letter);
    // Called after the Include boxes are set, since it enables the Define buttons from them.
    showGrouping();

    for (QComboBox* box : {m_linkField, m_linkTarget}) {
        box->clear();
        box->addItems(box == m_linkField ? m_model.linkFieldItems() : m_model.linkTargetItems());
    }
    showLinks();
}

// Copies the controls the handlers do not track into the setup; fields, grouping, report type and
// links are already in the model. The directory is trimmed of surrounding spaces. The model is
// told when the copy is complete.
void THtmlRepDlg::storeControls() {
    storeField();
    THtmlData& setup = m_model.setup();
    setup.reportDirectory = m_directory->text().trimmed();
    setup.imageFormat = m_imageFormat->checkedId() == 1 ? TImageFormat::Jpeg : TImageFormat::Gif;
    setup.generateImageFiles = m_imageFiles->checkedId() != 1;
    setup.imageLetter = m_imageLetter->letter();
    setup.level2Letter = m_levels[1].letter->letter();
    setup.level3Letter = m_levels[2].letter->letter();
    const std::array<TPageData*, 3> pages = {&setup.mainPage, &setup.level2Page, &setup.level3Page};
    for (int l = 0; l < 3; ++l) {
        const LevelControls& controls = m_levels[l];
        TPageData& page = *pages[l];
        page.templateFile = controls.templateFile->text();
        page.includeAttributes = controls.include[0]->isChecked();
        page.includeHeader = controls.include[1]->isChecked();
        page.includeBody = controls.include[2]->isChecked();
        page.includeFooter = controls.include[3]->isChecked();
    }
    m_model.controlsStored();
}

void THtmlRepDlg::showFieldLists() {
    {
        // Blocked so rebuilding the list does not run the row handler, which would store fields
        // and move the model's current field.
        const QSignalBlocker block(m_selectedFields);
        m_selectedFields->clear();
        m_selectedFields->addItems(m_model.selectedFields());
        m_selectedFields->setCurrentRow(m_model.currentField());
    }
    showField();
    updateFieldButtons();
}

// Include and Include All follow canInclude; Exclude, Exclude All, Up and Down all follow
// canExclude.
void THtmlRepDlg::updateFieldButtons() {
    for (QPushButton* each : {m_include, m_includeAll})
        each->setEnabled(m_model.canInclude());
    for (QPushButton* each : {m_exclude, m_excludeAll, m_moveUp, m_moveDown})
        each->setEnabled(m_model.canExclude());
}

// With no current field (-1) the attribute box is hidden and left as it was. Otherwise it is
// loaded from the model. The table colour row shows only for a tabular body and the numeric box
// only for a number field.
void THtmlRepDlg::showField() {
    const bool any = m_model.currentField() >= 0;
    m_fieldBox->setVisible(any);
    if (!any)
        return;
    const html::FieldControls shown = m_model.fieldControls();
    m_fieldLabel->setText(shown.label);
    m_fieldWidth->setText(shown.widthText);
    m_digits->setValue(shown.digits);
    m_total->setChecked(shown.calculateTotal);
    m_fieldAttributes->load(shown.attributes);
    m_tableColor->setColor(shown.tableColor);
    m_tableColorRow->setVisible(m_model.setup().body.format == TBodyFormat::Tabular);
    m_numberBox->setVisible(m_model.currentIsNumber());
}

html::FieldControls THtmlRepDlg::shownField() const {
    // Starts from the model's copy so members with no control keep their values, then takes every
    // value on screen.
    html::FieldControls shown = m_model.fieldControls();
    shown.label = m_fieldLabel->text();
    shown.widthText = m_fieldWidth->text();
    shown.digits = m_digits->value();
    shown.calculateTotal = m_total->isChecked();
    m_fieldAttributes->store(shown.attributes);
    shown.tableColor = m_tableColor->color();
    return shown;
}

void THtmlRepDlg::storeField() {
    // Nothing to store when no field is selected.
    if (m_model.currentField() >= 0)
        m_model.storeField(shownField());
}

// Shows the grouping choices, report type, picture and level boxes from the setup. For type 0 only
// the main box shows; type 1 adds the level 2 box; type 2 shows all three.
void THtmlRepDlg::showGrouping() {
    const THtmlData& setup = m_model.setup();
    {
        const QSignalBlocker block1(m_groupBy1);
        const QSignalBlocker block2(m_groupBy2);
        m_groupBy1->setCurrentIndex(setup.groupBy1);
        m_groupBy2->setCurrentIndex(setup.groupBy2);
    }
    m_groupBy2->setEnabled(m_model.groupBy2Enabled());
    const int type = static_cast<int>(setup.reportType);
    m_reportType->button(type)->setChecked(true);
    m_typePicture->setPixmap(reportTypePicture(setup.reportType));
    m_levels[1].box->setVisible(type >= 1);
    m_levels[2].box->setVisible(type >= 2);
    updateDefineButtons();
}

// Define is enabled exactly when its Include box is checked, on every level, hidden ones included.
void THtmlRepDlg::updateDefineButtons() {
    for (LevelControls& controls : m_levels)
        for (int g = 0; g < 4; ++g)
            controls.define[g]->setEnabled(controls.include[g]->isChecked());
}

void THtmlRepDlg::showLinks() {
    const THtmlData& setup = m_model.setup();
    m_linkFields->clear();
    m_linkTargets->clear();
    m_linkFields->addItems(setup.linkFields);
    m_linkTargets->addItems(setup.linkTargets);
    // Selects the first pair, which the row-mirroring also applies to the target list; with no
    // pairs Delete is disabled.
    m_linkFields->setCurrentRow(setup.linkFields.isEmpty() ? -1 : 0);
    m_deleteLink->setEnabled(!setup.linkFields.isEmpty());
}

// Stores the controls first so the attributes dialog starts from the current setup. That dialog
// works on copies and is parented to the wizard's parent because the wizard hides while it runs.
// On OK the model takes both copies. The table colour row is re-checked because the body format
// may have changed.
void THtmlRepDlg::defineAttributes(PageLevel level, PageGroup group) {
    storeControls();
    const html::PageKind kind =
        html::HtmlWizardModel::defineKind(m_model.setup().reportType, level, group);
    THtmlAttributesDlg dialog(m_model.setup(), m_model.page(level), level, kind,
                              m_model.setup().reportDirectory, parentWidget());
    hide();
    if (dialog.exec() == QDialog::Accepted) {
        m_model.acceptAttributes(dialog.setupCopy(), level, dialog.pageCopy());
        m_tableColorRow->setVisible(m_model.setup().body.format == TBodyFormat::Tabular);
    }
    show();
}

// Saving stores the controls first so the template matches the screen. The setup is redrawn only
// when the dialog was accepted and returned a loaded template.
void THtmlRepDlg::openTemplates(html::HtmlTemplateModel::Mode mode) {
    if (mode == html::HtmlTemplateModel::Mode::Save)
        storeControls();
    THtmlDlg dialog(m_model.setup(), mode, m_settingsDirectory, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.loaded())
        return;
    m_model.loadTemplate(*dialog.loaded());
    showSetup();
}

void THtmlRepDlg::clearSetup() {
    // The controls are redrawn only when the model reports that it cleared the setup.
    if (m_model.clear())
        showSetup();
}

void THtmlRepDlg::deleteReportFiles() {
    // Passes the model's stored report directory; the directory text on screen is not stored
    // first.
    html::deleteReportFiles(m_model.storedReportDirectory(), directories().programDirectory,
                            m_settingsDirectory);
}

void THtmlRepDlg::go() {
    // The setup is stored and the view choice kept for the session before the report runs.
    storeControls();
    viewInBrowserChoice = m_view->isChecked();
    html::runHtmlReport(m_model.setup(), m_records, m_model.captions(), m_view->isChecked(), *this);
}

// The wait dialog is made once and reused. Moving it by the difference of the two centres lines up
// its middle with the wizard's. For a wizard centred at (600, 400) and a 200-by-100 wait dialog,
// whose rect centre is (99, 49), it moves to (501, 351). The wizard hides only after that, while
// its geometry is still current.
void THtmlRepDlg::beginWaiting() {
    if (!m_wait)
        m_wait = std::make_unique<TWaitDlg>();
    m_wait->adjustSize();
    m_wait->move(geometry().center() - m_wait->rect().center());
    hide();
    m_wait->showNow();
}

// Expects beginWaiting to have run, since m_wait is used without a check.
void THtmlRepDlg::endWaiting() {
    m_wait->finish();
    show();
}

std::optional<QString> THtmlRepDlg::askMainFile(const QString& reportDirectory) {
    // When m_askMainFile is set it answers in place of the file dialog.
    if (m_askMainFile)
        return m_askMainFile(reportDirectory);
    // Parented to the wait dialog because the wizard is hidden by then. It offers index.htm in the
    // report directory; Cancel gives an empty name and so no file.
    const QString chosen = QFileDialog::getSaveFileName(
        m_wait.get(), tr("Save HTML Report As"), reportDirectory + QStringLiteral("/index.htm"),
        tr("HTML Files (*.htm *.html)"));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

// Every way of closing ends here, so the controls are stored, the setup written and the view
// choice kept. QDialog::done then emits finished, which ends openHtmlWizard's loop.
void THtmlRepDlg::done(int result) {
    storeControls();
    html::SaveCurrentSetup(m_settingsDirectory, m_model.setup());
    viewInBrowserChoice = m_view->isChecked();
    QDialog::done(result);
}

// Loads the template list from the settings directory into a model that runs in Load or Save mode.
// In Load mode the name and description are read-only, shown on a grey background.
THtmlDlg::THtmlDlg(const THtmlData& current, html::HtmlTemplateModel::Mode mode,
                   const QString& settingsDirectory, QWidget* parent)
    : QDialog(parent), m_current(current), m_settingsDirectory(settingsDirectory),
      m_model(html::LoadTemplates(settingsDirectory), mode), m_list(new QListWidget(this)),
      m_name(new QLineEdit(this)), m_description(new QPlainTextEdit(this)),
      m_delete(hinted(new QPushButton(tr("&Delete"), this), tr("Delete Selected Template"))) {
    const bool loading = mode == html::HtmlTemplateModel::Mode::Load;
    setWindowTitle(loading ? tr("Load Template") : tr("Save Template"));
    m_name->setToolTip(tr("Enter New Or Existing Template Name"));
    m_name->setMaxLength(255);
    if (loading) {
        m_name->setReadOnly(true);
        m_name->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
        m_description->setReadOnly(true);
    }
    auto* ok = new QPushButton(tr("&OK"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    auto* details = hinted(new QPushButton(tr("&Details"), this), tr("View Template Details"));
    auto* help = new QPushButton(tr("&Help"), this);
    ok->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Existing Templates:"), this));
    left->addWidget(m_list);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Template Name:"), this));
    right->addWidget(m_name);
    right->addWidget(new QLabel(tr("Template Description:"), this));
    right->addWidget(m_description);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addWidget(details);
    buttons->addStretch();
    for (QPushButton* each : {ok, cancel, help})
        buttons->addWidget(each);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(560, 340);

    // Each row change updates the model's chosen template and shows it.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.choose(row);
        showChosen();
    });
    connect(ok, &QPushButton::clicked, this, &THtmlDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &THtmlDlg::reject);
    connect(m_delete, &QPushButton::clicked, this, &THtmlDlg::deleteTemplate);
    connect(details, &QPushButton::clicked, this, &THtmlDlg::showDetails);
    const int topic = loading ? kLoadHelpTopic : kSaveHelpTopic;
    connect(help, &QPushButton::clicked, this, [topic] { platform::help().showTopic(topic); });
    // Fills the list and shows the model's starting choice.
    showTemplates();
}

void THtmlDlg::showTemplates() {
    {
        // Blocked so setting the current row does not call choose again; showChosen is run
        // directly instead.
        const QSignalBlocker block(m_list);
        m_list->clear();
        m_list->addItems(m_model.names());
        m_list->setCurrentRow(m_model.chosen());
    }
    showChosen();
}

void THtmlDlg::showChosen() {
    const THtmlData* chosen = m_model.chosenTemplate();
    // Without a chosen template, Delete is disabled and the name and description are cleared.
    m_delete->setEnabled(chosen != nullptr);
    if (!chosen) {
        m_name->clear();
        m_description->clear();
        return;
    }
    m_name->setText(chosen->name);
    // The description is kept as a list of lines; accept splits the text back at newlines.
    m_description->setPlainText(chosen->description.join('\n'));
}

void THtmlDlg::deleteTemplate() {
    // The list is redrawn only when the model reports a deletion.
    if (m_model.deleteChosen())
        showTemplates();
}

void THtmlDlg::showDetails() {
    if (const THtmlData* chosen = m_model.chosenTemplate()) {
        TDetailsDlg details(*chosen, this);
        details.exec();
    }
}

void THtmlDlg::accept() {
    // Saving an empty description gives an empty list, not one empty line. When saveAs refuses,
    // the dialog stays open. Loading copies the chosen template; with none chosen nothing is
    // marked loaded. In both modes the whole template list, with any deletions made through the
    // model, is written before closing.
    if (m_model.mode() == html::HtmlTemplateModel::Mode::Save) {
        const QString text = m_description->toPlainText();
        if (!m_model.saveAs(m_current, m_name->text(),
                            text.isEmpty() ? QStringList() : text.split('\n')))
            return;
    } else if (const THtmlData* chosen = m_model.chosenTemplate()) {
        m_loadedTemplate = *chosen;
        m_loaded = true;
    }
    // A list that cannot be written keeps the dialog open, so nothing the user did is lost.
    if (!html::SaveTemplates(m_settingsDirectory, m_model.templates()))
        return;
    QDialog::accept();
}

// Opens the wizard over a browse cursor and returns when it closes. Each date column gets its own
// date layout for the records.
void openHtmlWizard(QWidget* parent, dbase::Cursor& browse, const QStringList& captions,
                    const QList<int>& dateFormats, const QString& settingsDirectory) {
    // Date fields are counted in column order, each with its own format.
    QHash<int, DateLayout> layouts;
    int dateField = 0;
    // Starts at column 2, the column of the first caption. Date columns take format codes in their
    // own order; a missing code gives 0. With a date in columns 3 and 5, column 3 takes
    // dateFormats[0] and column 5 dateFormats[1].
    for (int column = 2; column < browse.columnCount(); ++column)
        if (browse.columns().at(column).kind == dbase::ColumnKind::Date)
            layouts.insert(column, DateLayout::fromCode(dateFormats.value(dateField++, 0)));
    html::BrowseRecordSet records(browse, layouts);
    THtmlRepDlg wizard(records, captions, settingsDirectory, parent);
    // Not exec(): a dialog hidden while its exec() runs ends it, and the wizard hides while the
    // attribute dialog is open and while the report is written. With the window hidden too, the
    // closing of a message box would otherwise count as the last window closed.
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    QEventLoop loop;
    // finished is emitted from done, however the wizard closes, and stops the loop.
    QObject::connect(&wizard, &QDialog::finished, &loop, &QEventLoop::quit);
    // Application-modal, since show() is used rather than exec().
    wizard.setWindowModality(Qt::ApplicationModal);
    wizard.show();
    loop.exec();
    // Restores the application's own setting once the wizard has closed.
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);
}
