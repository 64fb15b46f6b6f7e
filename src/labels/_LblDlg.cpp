/*
 * Builds the label printing dialog. Six tab pages of widgets edit a LabelDialogModel that works on
 * a copy of the current label definition, while a LabelDialogActions object supplies the secondary
 * dialogs, printer choice and label run. Every user edit goes to the model first, and then
 * showModel pushes the whole model back into the widgets. m_showing is set while widgets are being
 * filled, so that their change signals are not fed back into the model. The model is written to
 * currentLabel() before a print, preview, printer choice, template save or close. Many widgets are
 * found again by object name, so the names given at creation must match those lookups.
 */
#include "_LblDlg.h"

#include "LabelTemplates.h"
#include "ReportPage.h"
#include "SheetPicture.h"
#include "_lblload.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The label dialog's page in the help.
constexpr int kHelpTopic = 117;
// Dynamic property marking line edits that hold label counts, so eventFilter tests keys with
// isCountKey instead of isNumberKey.
constexpr const char* kCountBox = "countBox";

using Length = LabelDialogModel::Length;
using Count = LabelDialogModel::Count;

QGroupBox* group(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

// Packs the font's flags into the TLabelRec style bits; fontOf below turns such bits back into a
// QFont.
std::uint8_t styleOf(const QFont& font) {
    std::uint8_t style = 0;
    style |= font.bold() ? TLabelRec::Bold : 0;
    style |= font.italic() ? TLabelRec::Italic : 0;
    style |= font.underline() ? TLabelRec::Underline : 0;
    style |= font.strikeOut() ? TLabelRec::StrikeOut : 0;
    return style;
}

// Stored sizes below 1 are raised to 1 because Qt point sizes must be positive.
QFont fontOf(const QString& name, std::uint8_t style, std::int32_t size) {
    QFont font(name);
    font.setPointSize(std::max(1, size));
    font.setBold(style & TLabelRec::Bold);
    font.setItalic(style & TLabelRec::Italic);
    font.setUnderline(style & TLabelRec::Underline);
    font.setStrikeOut(style & TLabelRec::StrikeOut);
    return font;
}

// Label rows of a form: a caption and its box.
void addRows(QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& rows, int column = 0) {
    // Row i of `rows` goes to grid row i: the caption in `column` and the box beside it. The buddy
    // lets the caption's mnemonic move focus to the box.
    for (int i = 0; i < rows.size(); ++i) {
        auto* caption = new QLabel(rows[i].first);
        caption->setBuddy(rows[i].second);
        grid->addWidget(caption, i, column);
        grid->addWidget(rows[i].second, i, column + 1);
    }
}

} // namespace

// Tabs are added in the order Previous and Next step through. The page builders also create the
// widgets that showModel later looks up, so every page must exist before the first showModel call.
TLabelDlg::TLabelDlg(const QList<ReportFieldChoice>& fields, LabelDialogActions& actions,
                     const QString& settingsDirectory, const QString& programDirectory,
                     bool oneRecord, QWidget* parent)
    : QDialog(parent), m_model(fields, programDirectory), m_actions(actions),
      m_settingsDirectory(settingsDirectory) {
    setObjectName("LabelDlg");
    setWindowTitle(oneRecord ? tr("Print Labels - One Record") : tr("Print Labels"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("Pages");
    m_pages->addTab(createFieldsPage(), tr("Fields"));
    m_pages->addTab(createPagePage(), tr("Page"));
    m_pages->addTab(createLabelsPage(), tr("Labels"));
    m_pages->addTab(createBodyPage(), tr("Body"));
    m_pages->addTab(createHeaderPage(), tr("Header/Footer"));
    m_pages->addTab(createLogoPage(), tr("Logo"));

    // Every command button is made by commandButton, with auto-default turned off so pressing
    // Enter in an edit box does not click a focused button.
    m_previous = commandButton("Previous", tr("<< P&revious"));
    m_next = commandButton("Next", tr("&Next >>"));
    auto* steps = new QHBoxLayout;
    steps->addWidget(m_previous);
    steps->addStretch();
    steps->addWidget(m_next);

    QPushButton* print =
        commandButton("Print", tr("&Print"), tr("Print Report On Selected Printer"));
    QPushButton* preview = commandButton("Preview", tr("Pre&view"), tr("Preview Report On Screen"));
    QPushButton* select = commandButton("Select", tr("S&elect"), tr("Select Printer"));
    QPushButton* load =
        commandButton("Load", tr("&Load"), tr("Load Report Template From Disk File"));
    QPushButton* save = commandButton("Save", tr("&Save"), tr("Save Report Template To Disk File"));
    QPushButton* close = commandButton("Close", tr("&Close"));
    QPushButton* help = commandButton("Help", tr("Help"));
    auto* commands = new QVBoxLayout;
    for (QPushButton* each : {print, preview, select, load, save})
        commands->addWidget(each);
    commands->addStretch();
    commands->addWidget(close);
    commands->addWidget(help);

    auto* body = new QVBoxLayout;
    body->addWidget(m_pages, 1);
    body->addLayout(steps);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(commands);

    // Each tab change, by the user or by Previous and Next, updates which step buttons are shown.
    connect(m_pages, &QTabWidget::currentChanged, this, &TLabelDlg::showPage);
    // showPage hides Previous on the first tab and Next on the last, so these steps stay within
    // the tab range.
    connect(m_previous, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(m_pages->currentIndex() - 1); });
    connect(m_next, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(m_pages->currentIndex() + 1); });
    connect(print, &QPushButton::clicked, this,
            [this] { runLabels(reports::ReportOutput::Printer); });
    connect(preview, &QPushButton::clicked, this,
            [this] { runLabels(reports::ReportOutput::Preview); });
    // The model is stored first, so the printer choice sees the page settings as currently edited.
    connect(select, &QPushButton::clicked, this, [this] {
        storeIntoCurrent();
        m_actions.selectPrinter(currentLabel());
    });
    connect(load, &QPushButton::clicked, this, &TLabelDlg::loadTemplate);
    connect(save, &QPushButton::clicked, this, &TLabelDlg::saveTemplate);
    // Close accepts the dialog; done() stores the model either way.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { platform::help().showTopic(kHelpTopic); });

    // The model is loaded from the current label before any widget is filled from it.
    m_model.load(currentLabel());
    // Filled before showModel so its line comparison finds the header text already equal. This
    // textChanged runs with m_showing clear and passes the same text back to the model.
    m_headerText->setPlainText(m_model.headerText());
    showModel();
    // Called directly because currentChanged is not emitted for tab 0, which is already current.
    showPage(0);
}

// Buttons are children of the dialog, so button() can find them by `objectName`. An empty `hint`
// leaves no tooltip.
QPushButton* TLabelDlg::commandButton(const QString& objectName, const QString& text,
                                      const QString& hint) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

// These lookups return null when no child has that name. Callers such as showModel and
// showFieldLists use the result directly, so each name they pass must have been created.
QPushButton* TLabelDlg::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

QLineEdit* TLabelDlg::edit(const QString& objectName) const {
    return findChild<QLineEdit*>(objectName);
}

QSpinBox* TLabelDlg::counter(const QString& objectName) const {
    return findChild<QSpinBox*>(objectName);
}

QLabel* TLabelDlg::fontLabel(const QString& objectName) const {
    return findChild<QLabel*>(objectName);
}

// `position` is the id choiceGroup gave the button, i.e. its index in the texts. The result is
// null when the group or id does not exist.
QAbstractButton* TLabelDlg::choice(const QString& name, int position) const {
    const auto* buttons = findChild<QButtonGroup*>(name);
    return buttons ? buttons->button(position) : nullptr;
}

// Button ids are the indexes of `texts`, and showModel checks buttons by those ids. After
// `choose`, every widget is refreshed from the model because one choice can change values shown
// elsewhere.
QButtonGroup* TLabelDlg::choiceGroup(const QString& name, const QStringList& texts, QLayout* into,
                                     std::function<void(int)> choose) {
    auto* buttons = new QButtonGroup(this);
    buttons->setObjectName(name);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i]);
        buttons->addButton(radio, i);
        into->addWidget(radio);
    }
    // idClicked comes from clicks, not from the setChecked calls in showModel, so this handler
    // needs no m_showing guard.
    connect(buttons, &QButtonGroup::idClicked, this, [this, choose = std::move(choose)](int id) {
        choose(id);
        showModel();
    });
    return buttons;
}

// The box is registered in m_lengthBoxes so showModel can fill it and set its editability.
// textEdited is emitted only for user edits, not setText, so model updates never loop back. Typed
// keys are screened by eventFilter.
QLineEdit* TLabelDlg::lengthBox(Length length, const QString& objectName) {
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setMaximumWidth(90);
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(this);
    m_lengthBoxes.append({length, box});
    connect(box, &QLineEdit::textEdited, this, [this, length](const QString& text) {
        m_model.setLength(length, text);
        showModel();
    });
    return box;
}

// Same as lengthBox, but the box is listed in m_countBoxes and marked with kCountBox so
// eventFilter applies the count key test.
QLineEdit* TLabelDlg::countBox(Count count, const QString& objectName) {
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setMaximumWidth(90);
    box->setAlignment(Qt::AlignRight);
    box->setProperty(kCountBox, true);
    box->installEventFilter(this);
    m_countBoxes.append({count, box});
    connect(box, &QLineEdit::textEdited, this, [this, count](const QString& text) {
        m_model.setCount(count, text);
        showModel();
    });
    return box;
}

// The range starts at 1, so no counter can show 0. valueChanged also fires when showModel calls
// setValue, hence the m_showing guard.
QSpinBox* TLabelDlg::counterBox(const QString& objectName, int maximum,
                                std::function<void(int)> set) {
    auto* box = new QSpinBox(this);
    box->setObjectName(objectName);
    box->setRange(1, maximum);
    box->setMaximumWidth(90);
    box->setAlignment(Qt::AlignRight);
    connect(box, &QSpinBox::valueChanged, this, [this, set = std::move(set)](int value) {
        if (m_showing)
            return;
        set(value);
        showModel();
    });
    return box;
}

// Swallows and beeps at a printable key that the box's test rejects, e.g. a letter typed into a
// length box when isNumberKey refuses it. Keys with Ctrl or Alt, keys with no text and
// non-printable keys such as Backspace pass through, so shortcuts and editing keep working.
bool TLabelDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const bool count = watched->property(kCountBox).toBool();
        if (!command && !text.isEmpty() && text.at(0).isPrint() &&
            !(count ? LabelDialogModel::isCountKey(text.at(0))
                    : ReportDialogModel::isNumberKey(text.at(0)))) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Puts a bold heading above `content` and gives the content all the spare height.
QWidget* TLabelDlg::pageWithHeading(const QString& heading, QLayout* content) {
    auto* page = new QWidget;
    auto* title = new QLabel(heading, page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addLayout(content, 1);
    return page;
}

QWidget* TLabelDlg::createFieldsPage() {
    m_allFields = new QListWidget(this);
    m_allFields->setObjectName("AllFields");
    m_allFields->setToolTip(tr("List Of All Data Fields"));
    m_included = new QListWidget(this);
    m_included->setObjectName("IncludedFields");
    m_included->setToolTip(tr("Data Fields Selected For Report"));
    auto* allLabel = new QLabel(tr("All Fields:"), this);
    allLabel->setBuddy(m_allFields);
    auto* includedLabel = new QLabel(tr("Included Fields:"), this);
    includedLabel->setBuddy(m_included);

    auto* commands = new QVBoxLayout;
    commands->addStretch();
    // Each field command calls one LabelDialogModel member through a member pointer and then
    // refreshes the whole dialog.
    struct Command {
        const char* name;
        QString text;
        void (LabelDialogModel::*apply)();
    };
    const Command fieldCommands[] = {
        {"Include", tr("&Include Selected Field"), &LabelDialogModel::include},
        {"IncludeInLine", tr("Include In &The Same Line"), &LabelDialogModel::includeInSameLine},
        {"IncludeAll", tr("Include &All Fields"), &LabelDialogModel::includeAll},
        {"Exclude", tr("E&xclude Selected Field"), &LabelDialogModel::exclude},
        {"ExcludeAll", tr("Excl&ude All Fields"), &LabelDialogModel::excludeAll},
        {"MoveUp", tr("&Move Up"), &LabelDialogModel::moveUp},
        {"MoveDown", tr("Move &Down"), &LabelDialogModel::moveDown},
    };
    for (const Command& command : fieldCommands) {
        QPushButton* each = commandButton(command.name, command.text);
        commands->addWidget(each);
        connect(each, &QPushButton::clicked, this, [this, apply = command.apply] {
            (m_model.*apply)();
            showModel();
        });
        // Adds a gap after Exclude All, setting the two move buttons apart from the include and
        // exclude group.
        if (QString(command.name) == "ExcludeAll")
            commands->addSpacing(12);
    }
    commands->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(allLabel, 0, 0);
    grid->addWidget(m_allFields, 1, 0);
    grid->addLayout(commands, 1, 1);
    grid->addWidget(includedLabel, 0, 2);
    grid->addWidget(m_included, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // currentRowChanged also fires while showFieldLists refills and selects rows, so those changes
    // are ignored through m_showing. A user selection only needs the field lists and buttons
    // redrawn.
    connect(m_allFields, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) {
            m_model.selectField(row);
            showFieldLists();
        }
    });
    // Double-clicking a field includes the selected field, like the Include button.
    connect(m_allFields, &QListWidget::itemDoubleClicked, this, [this] {
        m_model.include();
        showModel();
    });
    connect(m_included, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) {
            m_model.selectIncluded(row);
            showFieldLists();
        }
    });
    return pageWithHeading(tr("Data Fields:"), grid);
}

QWidget* TLabelDlg::createPagePage() {
    QGroupBox* orientation = group(tr("Page Orientation"), this);
    // Id 0 is portrait and 1 is landscape, matching the check in showModel.
    choiceGroup("Orientation", {tr("Portrait"), tr("Landscape")}, new QVBoxLayout(orientation),
                [this](int id) { m_model.setOrientation(id); });
    QGroupBox* unit = group(tr("Units Of Measure"), this);
    // Id 0 is inches and 1 is centimetres, matching label.inCentimetres() in showModel.
    choiceGroup("Unit", {tr("inches"), tr("centimeters")}, new QVBoxLayout(unit),
                [this](int id) { m_model.setUnit(static_cast<std::uint8_t>(id)); });

    QGroupBox* size = group(tr("Page Size in Units"), this);
    size->setToolTip(tr("Some Page Sizes may not be accepted by your Printer"));
    auto* sizeChoices = new QVBoxLayout;
    // Ids 0 to 3 must equal the stored pageSize values, because showModel checks label.pageSize
    // directly.
    choiceGroup("Size", {tr("Letter"), tr("Legal"), tr("A4"), tr("Custom")}, sizeChoices,
                [this](int id) { m_model.setPageSize(id); });
    auto* lengths = new QGridLayout;
    addRows(lengths, {{tr("Width:"), lengthBox(Length::PageWidth, "PageWidth")},
                      {tr("Height:"), lengthBox(Length::PageHeight, "PageHeight")}});
    lengths->setRowStretch(2, 1);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->addLayout(sizeChoices);
    sizeLayout->addSpacing(16);
    sizeLayout->addLayout(lengths);

    auto* grid = new QGridLayout;
    grid->addWidget(orientation, 0, 0);
    grid->addWidget(unit, 1, 0);
    grid->addWidget(size, 0, 1, 2, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    return pageWithHeading(tr("Page Settings:"), grid);
}

QWidget* TLabelDlg::createLabelsPage() {
    QGroupBox* type = group(tr("LabelType"), this);
    // Ids 0 to 2 must equal the stored labelType values that showModel checks.
    choiceGroup("LabelType", {tr("Avery (North America)"), tr("Avery (Europe)"), tr("Custom")},
                new QVBoxLayout(type), [this](int id) { m_model.setLabelType(id); });
    m_stockList = new QListWidget(this);
    m_stockList->setObjectName("StockList");
    m_stockList->setToolTip(tr("AVERY Label Type"));
    // Clearing the list reports row -1, which is skipped along with changes made while the model
    // is being shown.
    connect(m_stockList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0) {
            m_model.chooseStock(row);
            showModel();
        }
    });
    QGroupBox* shape = group(tr("Shape"), this);
    // Ids 0 to 2 must equal the stored shape values that showModel checks.
    choiceGroup("Shape", {tr("Round Rect."), tr("Rectangle"), tr("Round")}, new QHBoxLayout(shape),
                [this](int id) { m_model.setShape(id); });

    auto* left = new QVBoxLayout;
    left->addWidget(type);
    left->addWidget(m_stockList, 1);
    left->addWidget(shape);
    // Takes the list's room while a custom label hides it.
    left->addStretch();

    const auto twoRows = [this](const QString& title, QWidget* first, const QString& firstText,
                                QWidget* second, const QString& secondText) {
        QGroupBox* box = group(title, this);
        auto* grid = new QGridLayout(box);
        addRows(grid, {{firstText, first}, {secondText, second}});
        return box;
    };
    QGroupBox* size =
        twoRows(tr("Label Size [Units]"), lengthBox(Length::LabelWidth, "LabelWidth"), tr("Width:"),
                lengthBox(Length::LabelHeight, "LabelHeight"), tr("Height:"));
    QGroupBox* count =
        twoRows(tr("Number Of Labels On One Page"), countBox(Count::Across, "Across"),
                tr("Across:"), countBox(Count::Down, "Down"), tr("Down:"));
    QGroupBox* pitch = twoRows(tr("Label Pitch [Units] (size+gap)"),
                               lengthBox(Length::HorizontalPitch, "HorizontalPitch"), tr("Horiz.:"),
                               lengthBox(Length::VerticalPitch, "VerticalPitch"), tr("Vert.:"));
    QGroupBox* first =
        twoRows(tr("First Label [Units]"), lengthBox(Length::LeftOffset, "LeftOffset"), tr("Left:"),
                lengthBox(Length::TopOffset, "TopOffset"), tr("Top:"));
    // Each counter's upper limit comes from the matching TLabelRec maximum; all start at 1.
    QSpinBox* copies = counterBox("Copies", TLabelRec::MaximumCopies,
                                  [this](int value) { m_model.setCopies(value); });
    copies->setToolTip(tr("Number Of Copies Of Each Label"));
    auto* counters = new QGridLayout;
    addRows(counters, {{tr("Print From Label #:"),
                        counterBox("FirstLabel", TLabelRec::MaximumFirstLabel,
                                   [this](int value) { m_model.setFirstLabel(value); })},
                       {tr("Copies:"), copies},
                       {tr("Records Per Label:"),
                        counterBox("RecordsPerLabel", TLabelRec::MaximumRecordsPerLabel,
                                   [this](int value) { m_model.setRecordsPerLabel(value); })}});

    // The sheet picture is given a fresh job by every showModel.
    m_sheet = new SheetPicture(this);
    m_sheet->setObjectName("Sheet");
    auto* grid = new QGridLayout;
    grid->addWidget(size, 0, 0);
    grid->addWidget(count, 0, 1);
    grid->addWidget(pitch, 1, 0);
    grid->addWidget(first, 1, 1);
    grid->addLayout(counters, 2, 0);
    grid->addWidget(m_sheet, 2, 1, Qt::AlignCenter);
    grid->setRowStretch(3, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(grid);
    return pageWithHeading(tr("Label Settings:"), columns);
}

// `role` selects which FontLabels set is filled and the object name prefix. The name, style and
// size labels are display only; showFont fills them from the model, and the two buttons open the
// font and colour choosers.
QWidget* TLabelDlg::fontGroup(const QString& title, FontRole role) {
    FontLabels& labels = role == FontRole::Body ? m_bodyFont : m_headerFont;
    const QString prefix = role == FontRole::Body ? "Body" : "Header";
    QGroupBox* font = group(title, this);
    auto* grid = new QGridLayout(font);
    labels.name = new QLabel(font);
    labels.style = new QLabel(font);
    labels.size = new QLabel(font);
    labels.name->setObjectName(prefix + "FontName");
    labels.style->setObjectName(prefix + "FontStyle");
    labels.size->setObjectName(prefix + "FontSize");
    const QList<std::pair<QString, QLabel*>> rows = {
        {tr("Font:"), labels.name}, {tr("Style:"), labels.style}, {tr("Size:"), labels.size}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first, font), i, 0);
        rows[i].second->setFrameShape(QFrame::StyledPanel);
        rows[i].second->setMinimumWidth(160);
        grid->addWidget(rows[i].second, i, 1);
    }
    // Sample text shown in the chosen font, size and colour on a white background.
    labels.sample = new QLabel(tr("AaBbYyZz 1,234.50"), font);
    labels.sample->setObjectName(prefix + "FontSample");
    labels.sample->setAlignment(Qt::AlignCenter);
    labels.sample->setFrameShape(QFrame::StyledPanel);
    labels.sample->setMinimumHeight(48);
    labels.sample->setAutoFillBackground(true);
    grid->addWidget(labels.sample, 3, 0, 1, 2);
    QPushButton* change = commandButton(prefix + "ChangeFont", tr("Change &Font..."));
    QPushButton* color = commandButton(prefix + "ChangeColor", tr("Change C&olor..."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(change);
    buttons->addWidget(color);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(change, &QPushButton::clicked, this, [this, role] { changeFont(role); });
    connect(color, &QPushButton::clicked, this, [this, role] { changeColor(role); });
    return font;
}

QWidget* TLabelDlg::createBodyPage() {
    QGroupBox* position = group(tr("Body Position [Units]"), this);
    auto* positionGrid = new QGridLayout(position);
    addRows(positionGrid, {{tr("Left:"), lengthBox(Length::BodyLeft, "BodyLeft")},
                           {tr("Top:"), lengthBox(Length::BodyTop, "BodyTop")}});
    auto* layout = new QVBoxLayout;
    layout->addWidget(position, 0, Qt::AlignLeft);
    layout->addWidget(fontGroup(tr("Text Font"), FontRole::Body));
    layout->addStretch();
    return pageWithHeading(tr("Label Body:"), layout);
}

QWidget* TLabelDlg::createHeaderPage() {
    m_headerText = new QPlainTextEdit(this);
    m_headerText->setObjectName("HeaderText");
    m_headerText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_headerText->setMaximumHeight(90);
    auto* textLabel = new QLabel(tr("Header/Footer Text:"), this);
    textLabel->setBuddy(m_headerText);
    connect(m_headerText, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_model.setHeaderText(m_headerText->toPlainText());
    });
    QGroupBox* position = group(tr("Header/Footer Position [Units]"), this);
    auto* positionGrid = new QGridLayout(position);
    addRows(positionGrid, {{tr("Left:"), lengthBox(Length::HeaderLeft, "HeaderLeft")},
                           {tr("Top:"), lengthBox(Length::HeaderTop, "HeaderTop")}});
    auto* layout = new QVBoxLayout;
    layout->addWidget(textLabel);
    layout->addWidget(m_headerText);
    layout->addWidget(position, 0, Qt::AlignLeft);
    layout->addWidget(fontGroup(tr("Header/Footer Font"), FontRole::Header));
    layout->addStretch();
    return pageWithHeading(tr("Label Header/Footer:"), layout);
}

QWidget* TLabelDlg::createLogoPage() {
    QGroupBox* position = group(tr("Logo Position [Units]"), this);
    auto* positionGrid = new QGridLayout(position);
    addRows(positionGrid, {{tr("Left:"), lengthBox(Length::LogoLeft, "LogoLeft")},
                           {tr("Top:"), lengthBox(Length::LogoTop, "LogoTop")}});
    auto* file = new QLineEdit(this);
    file->setObjectName("LogoFile");
    auto* fileLabel = new QLabel(tr("Logo File Name (BMP):"), this);
    fileLabel->setBuddy(file);
    connect(file, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setLogoFile(text); });
    QPushButton* select = commandButton("SelectLogo", tr("Select"));
    connect(select, &QPushButton::clicked, this, &TLabelDlg::selectLogo);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file, 1);
    fileRow->addWidget(select);
    auto* layout = new QVBoxLayout;
    layout->addWidget(position, 0, Qt::AlignLeft);
    layout->addWidget(fileLabel);
    layout->addLayout(fileRow);
    layout->addStretch();
    return pageWithHeading(tr("Logo Settings:"), layout);
}

// The all-fields list is rebuilt only when its count differs from the model; the included list is
// rebuilt every time. Both are filled under m_showing so their row signals are ignored.
void TLabelDlg::showFieldLists() {
    m_showing = true;
    if (m_allFields->count() != m_model.allFields().size()) {
        m_allFields->clear();
        m_allFields->addItems(m_model.allFields());
    }
    m_allFields->setCurrentRow(m_model.allSelection());
    m_included->clear();
    m_included->addItems(m_model.includedLines());
    m_included->setCurrentRow(m_model.includedSelection());
    m_showing = false;

    // Exclude, moving, Print, Preview and Save all need at least one included field. Include All
    // is enabled by the same test as Include.
    const bool included = m_model.hasIncluded();
    button("Include")->setEnabled(m_model.canInclude());
    button("IncludeAll")->setEnabled(m_model.canInclude());
    button("IncludeInLine")->setEnabled(m_model.canIncludeInSameLine());
    for (const char* name :
         {"Exclude", "ExcludeAll", "MoveUp", "MoveDown", "Print", "Preview", "Save"})
        button(name)->setEnabled(included);
}

void TLabelDlg::showFont(FontRole role) {
    const TLabelRec& label = m_model.label();
    const bool body = role == FontRole::Body;
    const FontLabels& labels = body ? m_bodyFont : m_headerFont;
    const std::uint8_t style = body ? label.bodyFontStyle : label.headerFontStyle;
    const std::int32_t size = body ? label.bodyFontSize : label.headerFontSize;
    labels.name->setText(body ? label.bodyFontName : label.headerFontName);
    labels.style->setText(ReportDialogModel::styleText(style));
    labels.size->setText(QString::number(size));
    QFont sample = currentFont(role);
    sample.setPointSize(std::clamp(size, 6, 28));
    labels.sample->setFont(sample);
    QPalette palette = labels.sample->palette();
    palette.setColor(QPalette::WindowText,
                     reports::colorFromStored(body ? label.bodyFontColor : label.headerFontColor));
    palette.setColor(QPalette::Window, Qt::white);
    labels.sample->setPalette(palette);
}

// Pushes the whole model into the widgets. It runs under m_showing so spin box and list signals
// are not fed back, then ends with showFieldLists to refresh the field lists and buttons.
void TLabelDlg::showModel() {
    m_showing = true;
    const TLabelRec& label = m_model.label();
    const auto check = [this](const char* name, int position) {
        if (QAbstractButton* radio = choice(name, position))
            radio->setChecked(true);
    };
    check("Orientation", label.orientation == TLabelRec::Landscape ? 1 : 0);
    check("Unit", label.inCentimetres() ? 1 : 0);
    check("Size", label.pageSize);
    check("LabelType", label.labelType);
    check("Shape", label.shape);
    // All three shape buttons are enabled or disabled together, as the model decides.
    for (int i = 0; i < 3; ++i)
        choice("Shape", i)->setEnabled(m_model.shapeEnabled());

    // The stock list is shown only while the model has a stock chosen. Its items are replaced only
    // when the names differ, so the current row is not lost on every refresh.
    m_stockList->setVisible(m_model.stockChosen());
    QStringList shownNames;
    for (int i = 0; i < m_stockList->count(); ++i)
        shownNames << m_stockList->item(i)->text();
    if (shownNames != m_model.stockNames()) {
        m_stockList->clear();
        m_stockList->addItems(m_model.stockNames());
    }
    m_stockList->setCurrentRow(m_model.stockIndex());

    // Text is set only when it differs, because setText moves the cursor and would disturb a box
    // the user is typing in. Page width and height are disabled when not editable; other lengths
    // become read-only instead.
    for (const auto& [length, box] : m_lengthBoxes) {
        if (box->text() != m_model.length(length))
            box->setText(m_model.length(length));
        const bool editable = m_model.lengthEditable(length);
        if (length == Length::PageWidth || length == Length::PageHeight)
            box->setEnabled(editable);
        else
            box->setReadOnly(!editable);
    }
    for (const auto& [count, box] : m_countBoxes) {
        if (box->text() != m_model.count(count))
            box->setText(m_model.count(count));
        // Counts come from the stock while one is chosen, so they cannot be typed then.
        box->setReadOnly(m_model.stockChosen());
    }
    counter("FirstLabel")->setValue(m_model.firstLabel());
    counter("Copies")->setValue(m_model.copies());
    counter("RecordsPerLabel")->setValue(m_model.recordsPerLabel());
    // The header text is replaced only when its lines differ from the model's, so ordinary typing
    // is not overwritten.
    if (LabelDialogModel::headerLinesOf(m_headerText->toPlainText()) != label.headerLines)
        m_headerText->setPlainText(m_model.headerText());
    if (edit("LogoFile")->text() != label.logoFile)
        edit("LogoFile")->setText(label.logoFile);
    showFont(FontRole::Body);
    showFont(FontRole::Header);
    // The preview job is built from a fresh record filled by the model, so currentLabel() is not
    // changed merely by showing.
    TLabelRec shown;
    m_model.store(shown);
    m_sheet->setJob(labels::LabelJob::of(shown, m_model.copies()));
    // Cleared before showFieldLists, which sets and clears m_showing itself.
    m_showing = false;
    showFieldLists();
}

// Focus goes to Next, or to Previous on the last page, so the keyboard can keep stepping.
void TLabelDlg::showPage(int index) {
    m_previous->setVisible(index > 0);
    m_next->setVisible(index + 1 < m_pages->count());
    (index + 1 < m_pages->count() ? m_next : m_previous)->setFocus();
}

// Writes the model into currentLabel(), the record that printing, printer choice and template
// saving all read.
void TLabelDlg::storeIntoCurrent() {
    m_model.store(currentLabel());
}

// Covers every way the dialog ends, including Escape and the window's close button, which reject
// through done(), so edits are kept in all cases.
void TLabelDlg::done(int result) {
    storeIntoCurrent();
    QDialog::done(result);
}

void TLabelDlg::runLabels(reports::ReportOutput output) {
    storeIntoCurrent();
    m_actions.runLabels(output, currentLabel(), m_model.copies());
}

// The result is ignored; saveLabelTemplate reports a failed write itself, and a cancelled name
// changes nothing.
void TLabelDlg::saveTemplate() {
    storeIntoCurrent();
    labels::saveLabelTemplate(currentLabel(), m_settingsDirectory,
                              [this] { return m_actions.askTemplateName(); });
}

// A chosen template replaces the current label wholesale. The model is reloaded from it and the
// dialog returns to the first page; cancelling leaves everything as it was.
void TLabelDlg::loadTemplate() {
    TLabelList templates;
    labels::loadLabelTemplates(templates, m_settingsDirectory);
    if (const auto chosen = m_actions.chooseTemplate(templates, m_settingsDirectory)) {
        currentLabel() = *chosen;
        m_model.load(currentLabel());
        showModel();
        m_pages->setCurrentIndex(0);
    }
}

QFont TLabelDlg::currentFont(FontRole role) const {
    const TLabelRec& label = m_model.label();
    return role == FontRole::Body
               ? fontOf(label.bodyFontName, label.bodyFontStyle, label.bodyFontSize)
               : fontOf(label.headerFontName, label.headerFontStyle, label.headerFontSize);
}

void TLabelDlg::changeFont(FontRole role) {
    const auto chosen = m_actions.chooseFont(
        currentFont(role), role == FontRole::Body ? tr("Text Font") : tr("Header/Footer Font"));
    if (!chosen)
        return;
    // pointSize() is -1 for a font sized in pixels. The fallback and std::max(1, …) keep the
    // stored size at least 1.
    const int size = chosen->pointSize() > 0 ? chosen->pointSize() : qRound(chosen->pointSizeF());
    if (role == FontRole::Body)
        m_model.setBodyFont(chosen->family(), styleOf(*chosen), std::max(1, size));
    else
        m_model.setHeaderFont(chosen->family(), styleOf(*chosen), std::max(1, size));
    showModel();
}

// The colour is converted from and back to the stored form, and the sample shows it through
// showFont.
void TLabelDlg::changeColor(FontRole role) {
    const TLabelRec& label = m_model.label();
    const auto chosen = m_actions.chooseColor(reports::colorFromStored(
        role == FontRole::Body ? label.bodyFontColor : label.headerFontColor));
    if (!chosen)
        return;
    if (role == FontRole::Body)
        m_model.setBodyColor(reports::storedColor(*chosen));
    else
        m_model.setHeaderColor(reports::storedColor(*chosen));
    showModel();
}

void TLabelDlg::selectLogo() {
    if (const auto chosen = m_actions.chooseLogoFile(m_model.label().logoFile)) {
        m_model.setLogoFile(*chosen);
        showModel();
    }
}

// The output chooser is created with the same parent as the other dialogs. setParent replaces it
// so later printer dialogs use the new parent too.
StandardLabelDialogActions::StandardLabelDialogActions(QWidget* parent,
                                                       labels::LabelRecords& records)
    : m_parent(parent), m_records(records),
      m_chooser(std::make_unique<reportengine::DialogOutputChooser>(parent)) {}

StandardLabelDialogActions::~StandardLabelDialogActions() = default;

void StandardLabelDialogActions::setParent(QWidget* parent) {
    m_parent = parent;
    m_chooser = std::make_unique<reportengine::DialogOutputChooser>(parent);
}

std::optional<QString> StandardLabelDialogActions::askTemplateName() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(m_parent, QObject::tr("Save Report Template"),
                              QObject::tr("Enter Report Name:"), QLineEdit::Normal, {}, &ok);
    // Cancel gives no name. An accepted empty name is returned as is and left to the caller's name
    // check.
    return ok ? std::optional<QString>(name) : std::nullopt;
}

std::optional<TLabelRec>
StandardLabelDialogActions::chooseTemplate(const TLabelList& templates,
                                           const QString& settingsDirectory) {
    TLblLoadDlg dialog(templates, settingsDirectory, m_parent);
    // A rejected dialog or one with no row chosen gives nothing. Otherwise the index refers to the
    // dialog's own template list.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenIndex() < 0)
        return std::nullopt;
    return dialog.templates().at(dialog.chosenIndex());
}

std::optional<QFont> StandardLabelDialogActions::chooseFont(const QFont& current,
                                                            const QString& title) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, m_parent, title);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> StandardLabelDialogActions::chooseColor(const QColor& current) {
    const QColor color = QColorDialog::getColor(current, m_parent, QObject::tr("Font Color"));
    // QColorDialog returns an invalid colour when cancelled, which becomes nothing.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

std::optional<QString> StandardLabelDialogActions::chooseLogoFile(const QString& current) {
    // Opens in the folder of the current logo; a cancelled dialog returns an empty path, which
    // becomes nothing.
    const QString path = QFileDialog::getOpenFileName(
        m_parent, QObject::tr("Select Logo File"), QFileInfo(current).absolutePath(),
        QObject::tr("Bitmap files (*.bmp);;Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.pcx);;"
                    "All files (*)"));
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

void StandardLabelDialogActions::selectPrinter(const TLabelRec& label) {
    // With no printer installed, the user is only warned and no printer dialog opens.
    if (!m_chooser->printerInstalled()) {
        platform::warning(QObject::tr("No printers installed on your system!\rPrint will offer "
                                      "to save the labels as a PDF file instead."));
        return;
    }
    // A one-copy job is built just to take its page settings for the printer dialog.
    m_chooser->selectPrinter(labels::LabelJob::of(label, 1).page);
}

void StandardLabelDialogActions::runLabels(reports::ReportOutput output, const TLabelRec& label,
                                           int copies) {
    // A LabelRun is made for each run, sharing this object's chooser and records.
    labels::LabelRun(m_parent, *m_chooser).run(output, label, copies, m_records);
}
