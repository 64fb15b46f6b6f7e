/*
 * Builds the report dialog: five tabbed pages (fields, options, page, fonts, title) and a column
 * of command buttons, all bound to a `ReportDialogModel` that holds the definition being edited.
 * Widget signals change the model, and `showModel` or `showFieldLists` then copy the model's whole
 * state back into the widgets, which they find by object name. The model is loaded from
 * `currentReport()` once all pages exist. It is stored back before print, preview, template save
 * and every close. `StandardReportDialogActions` supplies the outside steps: the name, template,
 * font and colour prompts, printer selection and the report run.
 */
#include "_RepDlg.h"

#include "ReportPage.h"
#include "ReportTemplates.h"
#include "_RepLoad.h"
#include "_RptPrev.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The report dialog's page in the help.
constexpr int kHelpTopic = 116;

} // namespace

// A small picture of the chosen page: its proportions and orientation.
class PageShape : public QWidget {
public:
    explicit PageShape(QWidget* parent) : QWidget(parent) { setFixedSize(72, 72); }
    void setPage(QSizeF page) {
        m_page = page;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // A zero or negative page size leaves the picture blank instead of scaling by zero.
        if (m_page.width() <= 0 || m_page.height() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The page is fitted into the widget less 6 pixels on each side, keeping its proportions.
        // For example, an 8.5 × 11 page in the 60 × 60 area becomes about 46.4 × 60, centred
        // horizontally.
        const QSizeF shape =
            m_page.scaled(QSizeF(width() - 12, height() - 12), Qt::KeepAspectRatio);
        const QRectF page(QPointF((width() - shape.width()) / 2, (height() - shape.height()) / 2),
                          shape);
        // The mid-tone copy, offset by 3 pixels, is drawn first, so the white page then covers it
        // except along the right and bottom edges, which show as a shadow.
        painter.fillRect(page.translated(3, 3), palette().color(QPalette::Mid));
        painter.fillRect(page, Qt::white);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(page);
        // A few lines of text, to show which way the page is read.
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        // The lines are 5 pixels apart and span the page's width, so a landscape page shows fewer,
        // longer lines than a portrait one.
        for (double y = page.top() + 6; y < page.bottom() - 4; y += 5)
            painter.drawLine(QPointF(page.left() + 5, y), QPointF(page.right() - 5, y));
    }

private:
    QSizeF m_page;
};

namespace {

QGroupBox* group(const QString& title, QWidget* parent) {
    return new QGroupBox(title, parent);
}

} // namespace

TReportDlg::TReportDlg(const QList<ReportFieldChoice>& fields, ReportDialogActions& actions,
                       const QString& settingsDirectory, bool oneRecord, QWidget* parent)
    : QDialog(parent), m_model(fields), m_actions(actions), m_settingsDirectory(settingsDirectory) {
    setObjectName("ReportDlg");
    setWindowTitle(oneRecord ? tr("Print Report - One Record") : tr("Print Report"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("Pages");
    m_pages->addTab(createFieldsPage(), tr("Fields"));
    m_pages->addTab(createOptionsPage(), tr("Options"));
    m_pages->addTab(createPagePage(), tr("Page"));
    m_pages->addTab(createFontsPage(), tr("Fonts"));
    m_pages->addTab(createTitlePage(), tr("Title"));

    m_previous = commandButton("Previous", tr("<< P&revious"));
    m_next = commandButton("Next", tr("&Next >>"));
    auto* steps = new QHBoxLayout;
    steps->addWidget(m_previous);
    steps->addStretch();
    steps->addWidget(m_next);

    auto* commands = new QVBoxLayout;
    QPushButton* print =
        commandButton("Print", tr("&Print"), tr("Print Report On Selected Printer"));
    QPushButton* select = commandButton("Select", tr("S&elect"), tr("Select Printer"));
    QPushButton* preview = commandButton("Preview", tr("Pre&view"), tr("Preview Report On Screen"));
    QPushButton* load =
        commandButton("Load", tr("&Load"), tr("Load Report Template From Disk File"));
    QPushButton* save = commandButton("Save", tr("&Save"), tr("Save Report Template To Disk File"));
    QPushButton* close = commandButton("Close", tr("&Close"));
    QPushButton* help = commandButton("Help", tr("Help"));
    for (QPushButton* each : {print, select, preview, load, save})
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

    connect(m_pages, &QTabWidget::currentChanged, this, &TReportDlg::showPage);
    connect(m_previous, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(m_pages->currentIndex() - 1); });
    connect(m_next, &QPushButton::clicked, this,
            [this] { m_pages->setCurrentIndex(m_pages->currentIndex() + 1); });
    connect(print, &QPushButton::clicked, this,
            [this] { runReport(reports::ReportOutput::Printer); });
    connect(preview, &QPushButton::clicked, this,
            [this] { runReport(reports::ReportOutput::Preview); });
    connect(select, &QPushButton::clicked, this, [this] { m_actions.selectPrinter(); });
    connect(load, &QPushButton::clicked, this, &TReportDlg::loadTemplate);
    connect(save, &QPushButton::clicked, this, &TReportDlg::saveTemplate);
    // Close accepts, and the overridden `done` still stores the edits into the current report.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { platform::help().showTopic(kHelpTopic); });

    // The model is loaded only after every page exists, because `showModel` looks widgets up by
    // object name and dereferences the results without checks.
    m_model.load(currentReport());
    showModel();
    // Called directly because the first tab became current before `currentChanged` was connected,
    // so no signal set the step buttons for it.
    showPage(0);
}

// No button is auto-default, so Return in a number box or the title does not press whichever
// button last had focus.
QPushButton* TReportDlg::commandButton(const QString& objectName, const QString& text,
                                       const QString& hint) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

// Returns null when no child has that name. The callers here dereference the result, so the names
// used must match those given in the create methods.
QPushButton* TReportDlg::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

QLineEdit* TReportDlg::edit(const QString& objectName) const {
    return findChild<QLineEdit*>(objectName);
}

// Finds the radio group by object name and the button by id, the id being its position in the
// texts passed to `choiceGroup`. Null when either is missing.
QAbstractButton* TReportDlg::choice(const QString& name, int position) const {
    const auto* buttons = findChild<QButtonGroup*>(name);
    return buttons ? buttons->button(position) : nullptr;
}

QButtonGroup* TReportDlg::choiceGroup(const QString& name, const QStringList& texts,
                                      QLayout* into) {
    auto* buttons = new QButtonGroup(this);
    buttons->setObjectName(name);
    // Ids are the positions 0, 1, 2…, so the model setters receive the index of the chosen text,
    // and `showModel` checks a button by that same index.
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i]);
        buttons->addButton(radio, i);
        into->addWidget(radio);
    }
    return buttons;
}

QLineEdit* TReportDlg::numberBox(const QString& objectName) {
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setMaximumWidth(90);
    box->setAlignment(Qt::AlignRight);
    // The dialog filters the keys of each number box; see `eventFilter`.
    box->installEventFilter(this);
    return box;
}

// Only printable keys without Ctrl or Alt are tested, so Backspace, arrows, clipboard shortcuts
// and Alt accelerators still reach the box. A key that `isNumberKey` refuses beeps and is eaten,
// for example a typed letter. Accepted keys still pass through any validator on the box.
bool TReportDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint() &&
            !ReportDialogModel::isNumberKey(text.at(0))) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* TReportDlg::createFieldsPage() {
    auto* page = new QWidget;
    m_allFields = new QListWidget(page);
    m_allFields->setObjectName("AllFields");
    m_allFields->setToolTip(tr("List Of All Data Fields"));
    m_included = new QListWidget(page);
    m_included->setObjectName("IncludedFields");
    m_included->setToolTip(tr("Data Fields Selected For Report"));
    auto* allLabel = new QLabel(tr("All Fields:"), page);
    allLabel->setBuddy(m_allFields);
    auto* includedLabel = new QLabel(tr("Included Fields:"), page);
    includedLabel->setBuddy(m_included);

    auto* commands = new QVBoxLayout;
    commands->addStretch();
    // Each command calls one model member through a member-function pointer, then redraws both
    // lists so the selections and the enabled buttons follow the change.
    struct Command {
        const char* name;
        QString text;
        void (ReportDialogModel::*apply)();
    };
    const Command fieldCommands[] = {
        {"Include", tr("&Include"), &ReportDialogModel::include},
        {"IncludeInLine", tr("Include In &The Same Line"), &ReportDialogModel::includeInSameLine},
        {"IncludeAll", tr("Include &All"), &ReportDialogModel::includeAll},
        {"Exclude", tr("E&xclude"), &ReportDialogModel::exclude},
        {"ExcludeAll", tr("Excl&ude All"), &ReportDialogModel::excludeAll},
        {"MoveUp", tr("&Move Up"), &ReportDialogModel::moveUp},
        {"MoveDown", tr("Move &Down"), &ReportDialogModel::moveDown},
    };
    for (const Command& command : fieldCommands) {
        QPushButton* each = commandButton(command.name, command.text);
        each->setMinimumWidth(each->sizeHint().width());
        commands->addWidget(each);
        connect(each, &QPushButton::clicked, this, [this, apply = command.apply] {
            (m_model.*apply)();
            showFieldLists();
        });
        // The gap sets the include and exclude buttons apart from the two Move buttons.
        if (QString(command.name) == "ExcludeAll")
            commands->addSpacing(12);
    }
    commands->addStretch();

    m_width = numberBox("Width");
    // At most two decimals: widths are kept in hundredths.
    m_width->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(\d{0,3}([.,]\d{0,2})?)"), m_width));
    m_widthLabel = new QLabel(tr("Width:"), page);
    m_widthLabel->setBuddy(m_width);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_widthLabel);
    widthRow->addWidget(m_width);
    widthRow->addStretch();

    auto* grid = new QGridLayout(page);
    grid->addWidget(allLabel, 0, 0);
    grid->addWidget(m_allFields, 1, 0, 2, 1);
    grid->addLayout(commands, 1, 1);
    grid->addWidget(includedLabel, 0, 2);
    grid->addWidget(m_included, 1, 2);
    grid->addLayout(widthRow, 2, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // `m_showing` is set while `showFieldLists` rebuilds the lists, so the row changes the rebuild
    // causes are not sent back to the model as user selections.
    connect(m_allFields, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) {
            m_model.selectField(row);
            showFieldLists();
        }
    });
    connect(m_allFields, &QListWidget::itemDoubleClicked, this, [this] {
        m_model.include();
        showFieldLists();
    });
    connect(m_included, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) {
            m_model.selectIncluded(row);
            showFieldLists();
        }
    });
    // `textEdited` fires only for typing, not for the `setText` in `showFieldLists`, so redrawing
    // the width never loops back into the model.
    connect(m_width, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setWidthText(text); });
    return page;
}

QWidget* TReportDlg::createOptionsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    struct Group {
        const char* name;
        QString title;
        QStringList texts;
        int row;
        int column;
    };
    // Button ids follow the order of each group's texts. `showModel` maps each stored option to
    // the same positions, for example "Fields In Rows" is 1.
    const Group groups[] = {
        {"FieldNames",
         tr("Field Names"),
         {tr("Print Field Names"), tr("Don't Print Field Names")},
         0,
         0},
        {"Layout", tr("Report Layout"), {tr("Fields In Columns"), tr("Fields In Rows")}, 0, 1},
        {"Grid", tr("Grid"), {tr("Print Grid"), tr("Don't Print Grid")}, 1, 0},
        {"Unit", tr("Units Of Measure"), {tr("inches"), tr("centimeters")}, 1, 1},
        {"Totals",
         tr("Totals"),
         {tr("Total Numeric Fields"), tr("Don't Total Numeric Fields")},
         2,
         0},
    };
    for (const Group& each : groups) {
        QGroupBox* box = group(each.title, page);
        auto* column = new QVBoxLayout(box);
        choiceGroup(each.name, each.texts, column);
        grid->addWidget(box, each.row, each.column);
        // Kept so `showModel` can hide the whole Totals box when the model does not offer totals.
        if (QString(each.name) == "Totals")
            m_totalsGroup = box;
    }
    grid->setRowStretch(3, 1);
    // Connects a named radio group so that a click applies the id to the model and then redraws
    // everything, since `showModel` also recomputes which choices are enabled or shown.
    const auto chosen = [this](const char* name, auto apply) {
        connect(findChild<QButtonGroup*>(name), &QButtonGroup::idClicked, this,
                [this, apply](int id) {
                    apply(id);
                    showModel();
                });
    };
    chosen("FieldNames", [this](int id) { m_model.setFieldNames(id == 0); });
    chosen("Layout", [this](int id) { m_model.setLayout(id); });
    chosen("Grid", [this](int id) { m_model.setGrid(id == 0); });
    chosen("Unit", [this](int id) { m_model.setUnit(static_cast<std::uint8_t>(id)); });
    chosen("Totals", [this](int id) { m_model.setTotals(id == 0); });
    return page;
}

QWidget* TReportDlg::createPagePage() {
    auto* page = new QWidget;
    QGroupBox* margins = group(tr("Margins in Units"), page);
    auto* marginGrid = new QGridLayout(margins);
    const QList<std::pair<QString, QString>> sides = {{"Left", tr("Left:")},
                                                      {"Right", tr("Right:")},
                                                      {"Top", tr("Top:")},
                                                      {"Bottom", tr("Bottom:")}};
    for (int i = 0; i < sides.size(); ++i) {
        QLineEdit* box = numberBox(sides[i].first);
        auto* label = new QLabel(sides[i].second, margins);
        label->setBuddy(box);
        marginGrid->addWidget(label, i, 0);
        marginGrid->addWidget(box, i, 1);
        // The loop order Left, Right, Top, Bottom is cast straight to `Margin`, so it has to match
        // that enumeration's order.
        const auto margin = static_cast<ReportDialogModel::Margin>(i);
        // Margins update only the model. Page width and height below also call `showModel`,
        // because the size choice, the enabled boxes and the page picture depend on them.
        connect(box, &QLineEdit::textEdited, this,
                [this, margin](const QString& text) { m_model.setMargin(margin, text); });
    }

    QGroupBox* size = group(tr("Page Size in Units"), page);
    size->setToolTip(tr("Some Page Sizes may not be accepted by your Printer"));
    auto* sizeGrid = new QGridLayout(size);
    auto* sizeChoices = new QVBoxLayout;
    choiceGroup("Size", {tr("Letter"), tr("Legal"), tr("A4"), tr("Envelope #10"), tr("Custom")},
                sizeChoices);
    sizeGrid->addLayout(sizeChoices, 0, 0, 3, 1);
    QLineEdit* width = numberBox("PageWidth");
    QLineEdit* height = numberBox("PageHeight");
    auto* widthLabel = new QLabel(tr("Width:"), size);
    widthLabel->setBuddy(width);
    auto* heightLabel = new QLabel(tr("Height:"), size);
    heightLabel->setBuddy(height);
    sizeGrid->addWidget(widthLabel, 0, 1);
    sizeGrid->addWidget(width, 0, 2);
    sizeGrid->addWidget(heightLabel, 1, 1);
    sizeGrid->addWidget(height, 1, 2);
    m_pageShape = new PageShape(size);
    sizeGrid->addWidget(m_pageShape, 2, 1, 1, 2, Qt::AlignCenter);
    connect(width, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.setPageWidth(text);
        showModel();
    });
    connect(height, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.setPageHeight(text);
        showModel();
    });
    // A size choice can rewrite the width and height, so the boxes and the picture are redrawn
    // after it.
    connect(findChild<QButtonGroup*>("Size"), &QButtonGroup::idClicked, this, [this](int id) {
        m_model.setPageSize(id);
        showModel();
    });

    QGroupBox* orientation = group(tr("Page Orientation"), page);
    auto* orientationColumn = new QVBoxLayout(orientation);
    choiceGroup("Orientation", {tr("Portrait"), tr("Landscape")}, orientationColumn);
    connect(findChild<QButtonGroup*>("Orientation"), &QButtonGroup::idClicked, this,
            [this](int id) {
                m_model.setOrientation(id);
                showModel();
            });

    auto* grid = new QGridLayout(page);
    grid->addWidget(margins, 0, 0);
    grid->addWidget(orientation, 1, 0);
    grid->addWidget(size, 0, 1, 2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TReportDlg::createFontsPage() {
    auto* page = new QWidget;
    QGroupBox* font = group(tr("Report Font"), page);
    auto* grid = new QGridLayout(font);
    m_fontName = new QLabel(font);
    m_fontStyle = new QLabel(font);
    m_fontSize = new QLabel(font);
    const QList<std::pair<QString, QLabel*>> rows = {
        {tr("Font:"), m_fontName}, {tr("Style:"), m_fontStyle}, {tr("Size:"), m_fontSize}};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first, font), i, 0);
        rows[i].second->setFrameShape(QFrame::StyledPanel);
        rows[i].second->setMinimumWidth(160);
        grid->addWidget(rows[i].second, i, 1);
    }
    m_fontSample = new QLabel(tr("AaBbYyZz 1,234.50"), font);
    m_fontSample->setObjectName("FontSample");
    m_fontSample->setAlignment(Qt::AlignCenter);
    m_fontSample->setFrameShape(QFrame::StyledPanel);
    m_fontSample->setMinimumHeight(56);
    m_fontSample->setAutoFillBackground(true);
    grid->addWidget(m_fontSample, 3, 0, 1, 2);
    QPushButton* changeFont = commandButton("ChangeFont", tr("Change &Font..."));
    QPushButton* changeColor = commandButton("ChangeColor", tr("Change C&olor..."));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(changeFont);
    buttons->addWidget(changeColor);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(font);
    layout->addStretch();
    connect(changeFont, &QPushButton::clicked, this, &TReportDlg::changeFont);
    connect(changeColor, &QPushButton::clicked, this, &TReportDlg::changeColor);
    return page;
}

QWidget* TReportDlg::createTitlePage() {
    auto* page = new QWidget;
    auto* title = new QLineEdit(page);
    title->setObjectName("Title");
    // The title is limited to 255 characters.
    title->setMaxLength(255);
    auto* titleLabel = new QLabel(tr("Report Title:"), page);
    titleLabel->setBuddy(title);
    connect(title, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setTitle(text); });
    QGroupBox* options = group(tr("Title Options"), page);
    auto* optionsColumn = new QVBoxLayout(options);
    choiceGroup("TitleOption", {tr("Print On First Page Only"), tr("Print On All Pages")},
                optionsColumn);
    QGroupBox* numbers = group(tr("Page Numbers/Date"), page);
    auto* numbersColumn = new QVBoxLayout(numbers);
    choiceGroup("PageNumbers",
                {tr("Do Not Print"), tr("Print At The Top"), tr("Print At The Bottom")},
                numbersColumn);
    // Title and page-number choices change nothing else on screen, so they update the model
    // without a redraw.
    connect(findChild<QButtonGroup*>("TitleOption"), &QButtonGroup::idClicked, this,
            [this](int id) { m_model.setTitleOption(id); });
    connect(findChild<QButtonGroup*>("PageNumbers"), &QButtonGroup::idClicked, this,
            [this](int id) { m_model.setPageNumbers(id); });
    auto* grid = new QGridLayout(page);
    grid->addWidget(titleLabel, 0, 0, 1, 2);
    grid->addWidget(title, 1, 0, 1, 2);
    grid->addWidget(options, 2, 0);
    grid->addWidget(numbers, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

void TReportDlg::showFieldLists() {
    m_showing = true;
    // The all-fields list is rebuilt only when its length changes, which keeps its scroll position
    // on other refreshes. The included list is rebuilt every time, because its lines change with
    // each command.
    if (m_allFields->count() != m_model.allFields().size()) {
        m_allFields->clear();
        m_allFields->addItems(m_model.allFields());
    }
    m_allFields->setCurrentRow(m_model.allSelection());
    m_included->clear();
    m_included->addItems(m_model.includedLines());
    m_included->setCurrentRow(m_model.includedSelection());
    m_showing = false;

    const bool included = m_model.hasIncluded();
    button("Include")->setEnabled(m_model.canInclude());
    button("IncludeAll")->setEnabled(m_model.canInclude());
    button("IncludeInLine")->setEnabled(m_model.canIncludeInSameLine());
    // Print, Preview and Save are disabled together with the exclude and move buttons while no
    // field is included, so a report without fields cannot be run or saved from here.
    for (const char* name :
         {"Exclude", "ExcludeAll", "MoveUp", "MoveDown", "Print", "Preview", "Save"})
        button(name)->setEnabled(included);
    const bool width = m_model.widthShown();
    m_width->setVisible(width);
    m_widthLabel->setVisible(width);
    // The width text is not overwritten while the user types in the visible box, which would reset
    // the cursor. A hidden box is always refreshed.
    if (!m_width->hasFocus() || !width)
        m_width->setText(m_model.widthText());
}

void TReportDlg::showModel() {
    const TReportRec& report = m_model.report();
    // Groups or positions that do not exist are skipped rather than dereferenced.
    const auto check = [this](const char* name, int position) {
        if (QAbstractButton* radio = choice(name, position))
            radio->setChecked(true);
    };
    check("FieldNames", report.printsFieldNames() ? 0 : 1);
    check("Layout", report.inRows() ? 1 : 0);
    check("Grid", report.printsGrid() ? 0 : 1);
    check("Unit", report.inCentimetres() ? 1 : 0);
    check("Totals", report.printsTotals() ? 0 : 1);
    // Stored values outside a group's range are clamped to a button: a page size is held within
    // 0..Custom, and page numbers above 2 check "Print At The Bottom".
    check("Size", std::clamp(report.pageSize, 0, static_cast<int>(TReportRec::Custom)));
    check("Orientation", report.orientation == TReportRec::Landscape ? 1 : 0);
    check("TitleOption", report.titleOption == TReportRec::TitleOnAllPages ? 1 : 0);
    check("PageNumbers", std::clamp(report.pageNumbers, 0, 2));
    // `choice("Grid", i)` is dereferenced without a check; `createOptionsPage` creates the Grid
    // group with its two buttons.
    for (int i = 0; i < 2; ++i)
        choice("Grid", i)->setEnabled(m_model.gridEnabled());
    m_totalsGroup->setVisible(m_model.totalsOffered());

    const QList<std::pair<QString, QString>> lengths = {
        {"Left", report.leftMargin},     {"Right", report.rightMargin},
        {"Top", report.topMargin},       {"Bottom", report.bottomMargin},
        {"PageWidth", report.pageWidth}, {"PageHeight", report.pageHeight}};
    for (const auto& [name, text] : lengths) {
        QLineEdit* box = edit(name);
        // The text is set only when it differs, so the cursor in a box being edited is not moved
        // by the redraw that follows each edit.
        if (box->text() != text)
            box->setText(text);
    }
    // The standard sizes fix their lengths: the boxes grey out.
    for (const char* name : {"PageWidth", "PageHeight"})
        edit(name)->setEnabled(m_model.pageLengthsEditable());
    // The picture uses the same page setup the report is printed with, so it reflects both the
    // size and the orientation.
    m_pageShape->setPage(reports::pageSetupOf(report).pageSize());
    if (edit("Title")->text() != report.title)
        edit("Title")->setText(report.title);

    m_fontName->setText(report.fontName);
    m_fontStyle->setText(ReportDialogModel::styleText(report.fontStyle));
    m_fontSize->setText(QString::number(report.fontSize));
    QFont sample = currentFont();
    // The sample's point size is held within 6..28 so it fits the sample box, while the Size label
    // shows the real value. For example, a 72-point font previews at 28.
    sample.setPointSize(std::clamp(report.fontSize, 6, 28));
    m_fontSample->setFont(sample);
    QPalette palette = m_fontSample->palette();
    palette.setColor(QPalette::WindowText, reports::colorFromStored(report.fontColor));
    // A white background keeps the chosen text colour visible whatever the dialog's palette is.
    palette.setColor(QPalette::Window, Qt::white);
    m_fontSample->setPalette(palette);
    showFieldLists();
}

// Previous is hidden on the first page and Next on the last. Focus goes to Next, or to Previous on
// the last page, so keyboard stepping can continue.
void TReportDlg::showPage(int index) {
    m_previous->setVisible(index > 0);
    m_next->setVisible(index + 1 < m_pages->count());
    (index + 1 < m_pages->count() ? m_next : m_previous)->setFocus();
}

void TReportDlg::storeIntoCurrent() {
    m_model.store(currentReport());
}

// Every way of closing passes through `done`, including Cancel or Escape through `reject`, so the
// edits are stored even when the dialog is rejected.
void TReportDlg::done(int result) {
    storeIntoCurrent();
    QDialog::done(result);
}

void TReportDlg::runReport(reports::ReportOutput output) {
    storeIntoCurrent();
    m_actions.runReport(output, currentReport());
}

void TReportDlg::saveTemplate() {
    // Stored first, so the template saved matches what the pages show, including edits not yet
    // printed.
    storeIntoCurrent();
    reports::saveReportTemplate(currentReport(), m_settingsDirectory,
                                [this] { return m_actions.askTemplateName(); });
}

void TReportDlg::loadTemplate() {
    TReportList templates;
    // The templates are read again on each Load, since the load dialog may delete entries and
    // rewrite the file.
    reports::loadReportTemplates(templates, m_settingsDirectory);
    if (const auto chosen = m_actions.chooseTemplate(templates, m_settingsDirectory)) {
        // On a choice, the current report takes the template's contents. The model is then
        // reloaded and redrawn, and the dialog returns to the Fields page.
        currentReport().Assign(*chosen);
        m_model.load(currentReport());
        showModel();
        m_pages->setCurrentIndex(0);
    }
}

QFont TReportDlg::currentFont() const {
    const TReportRec& report = m_model.report();
    QFont font(report.fontName);
    // At least 1 point, since `QFont` does not accept a point size of zero or below.
    font.setPointSize(std::max(1, report.fontSize));
    font.setBold(report.fontStyle & TReportRec::Bold);
    font.setItalic(report.fontStyle & TReportRec::Italic);
    font.setUnderline(report.fontStyle & TReportRec::Underline);
    font.setStrikeOut(report.fontStyle & TReportRec::StrikeOut);
    return font;
}

void TReportDlg::changeFont() {
    const auto chosen = m_actions.chooseFont(currentFont());
    if (!chosen)
        return;
    std::uint8_t style = 0;
    style |= chosen->bold() ? TReportRec::Bold : 0;
    style |= chosen->italic() ? TReportRec::Italic : 0;
    style |= chosen->underline() ? TReportRec::Underline : 0;
    style |= chosen->strikeOut() ? TReportRec::StrikeOut : 0;
    // `pointSize` is -1 when the font has no whole point size, so the rounded `pointSizeF` is used
    // instead. The `max` below still keeps the result at 1 or more.
    const int size = chosen->pointSize() > 0 ? chosen->pointSize() : qRound(chosen->pointSizeF());
    m_model.setFont(chosen->family(), style, std::max(1, size));
    showModel();
}

void TReportDlg::changeColor() {
    const auto chosen = m_actions.chooseColor(reports::colorFromStored(m_model.report().fontColor));
    if (!chosen)
        return;
    m_model.setFontColor(reports::storedColor(*chosen));
    showModel();
}

StandardReportDialogActions::StandardReportDialogActions(
    QWidget* parent, const reports::ReportGenerator::Source& source)
    : m_parent(parent), m_source(source),
      m_chooser(std::make_unique<reportengine::DialogOutputChooser>(parent)) {}

StandardReportDialogActions::~StandardReportDialogActions() = default;

// A new chooser is made for the new parent and replaces the old one.
void StandardReportDialogActions::setParent(QWidget* parent) {
    m_parent = parent;
    m_chooser = std::make_unique<reportengine::DialogOutputChooser>(parent);
}

std::optional<QString> StandardReportDialogActions::askTemplateName() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(m_parent, QObject::tr("Save Report Template"),
                              QObject::tr("Enter Report Name:"), QLineEdit::Normal, {}, &ok);
    // Cancel gives none. An accepted name is returned as typed, including an empty one.
    return ok ? std::optional<QString>(name) : std::nullopt;
}

std::optional<TReportRec>
StandardReportDialogActions::chooseTemplate(const TReportList& templates,
                                            const QString& settingsDirectory) {
    TRepLoadDlg dialog(templates, settingsDirectory, m_parent);
    // Returns none when the dialog was cancelled or when every template was deleted, leaving no
    // row chosen. The template comes from the dialog's own list, which includes its deletions.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenIndex() < 0)
        return std::nullopt;
    return dialog.templates().at(dialog.chosenIndex());
}

std::optional<QFont> StandardReportDialogActions::chooseFont(const QFont& current) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, m_parent, QObject::tr("Report Font"));
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> StandardReportDialogActions::chooseColor(const QColor& current) {
    const QColor color = QColorDialog::getColor(current, m_parent, QObject::tr("Font Color"));
    // `QColorDialog` returns an invalid colour on cancel, which becomes none here.
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

void StandardReportDialogActions::selectPrinter() {
    // Without an installed printer this only warns; the printer dialog is not opened.
    if (!m_chooser->printerInstalled()) {
        platform::warning(QObject::tr("No printers installed on your system!\rPrint will offer "
                                      "to save the report as a PDF file instead."));
        return;
    }
    m_chooser->selectPrinter(reports::pageSetupOf(currentReport()));
}

void StandardReportDialogActions::runReport(reports::ReportOutput output,
                                            const TReportRec& definition) {
    // A run object is made for each call with the current parent and chooser, and reads its
    // records from `m_source`.
    reports::ReportRun(m_parent, *m_chooser).run(output, definition, m_source);
}
