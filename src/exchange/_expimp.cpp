/*
 * Builds the export/import options dialog as a thin view over ExpImpDialogModel, which holds every
 * choice. Each user action (a list button, a double-click, a radio click, a typed character) calls
 * one model method and then showState. showState rebuilds the included list, the radio checks, the
 * two one-character boxes, the enabled buttons and the problem line from the model. The widgets
 * are wired to clicked and textEdited, which Qt emits only for user actions, so the setChecked and
 * setText calls inside showState do not loop back into the model.
 */
#include "_expimp.h"

#include "Charsets.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

using exchange::Charset;
using Separator = ExpImpDialogModel::Separator;
using Delimiter = ExpImpDialogModel::Delimiter;

namespace {

// Not auto-default: otherwise the list button that has focus would take the Enter key inside a
// QDialog, and Enter is meant for OK, the default button.
QPushButton* listButton(const QString& caption, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

// Holds at most one character; the width fits two wide letters plus 12 pixels for frame and
// margin.
QLineEdit* otherBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(1);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance("MM") + 12);
    return box;
}

// Sets a box's text only when it differs, so that typing keeps its place.
void showText(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

TExpImpDlg::TExpImpDlg(exchange::Direction direction,
                       const std::vector<exchange::ExchangeField>& fields, Charset charset,
                       QWidget* parent)
    : QDialog(parent), m_model(direction, fields, charset) {
    setObjectName("ExpImpDlg");
    setWindowTitle(m_model.title());

    auto* options = new QHBoxLayout;
    options->addWidget(createSeparatorBox());
    options->addWidget(createDelimiterBox());
    options->addWidget(createCharsetBox());

    m_problem = new QLabel(this);
    m_problem->setObjectName("Problem");
    m_problem->setStyleSheet("color: #8a1c1c;");

    auto* buttons = new QDialogButtonBox(this);
    // OK is the default button, so Enter accepts whenever showState has left it enabled.
    m_ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    // The Help button has the help role, so the button box never closes the dialog for it. The
    // click and the platform's help key both open the model's help topic.
    m_help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto showHelp = [this] { platform::help().showTopic(m_model.helpTopic()); };
    connect(m_help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives any extra height to the field lists rather than to the option boxes.
    layout->addWidget(createFieldLists(), 1);
    layout->addLayout(options);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_problem, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // The all-fields list is filled only here and never rebuilt, so its rows keep the model's
    // allFields() order. The first showState has to come after every widget exists, since it
    // touches all of them. It selects row 0 when there is a field and otherwise passes -1, which
    // leaves no current row.
    m_allFields->addItems(m_model.allFields());
    showState(m_allFields->count() > 0 ? 0 : -1, -1);
}

QWidget* TExpImpDlg::createFieldLists() {
    auto* area = new QWidget(this);
    m_allFields = new QListWidget(area);
    m_allFields->setObjectName("AllFields");
    m_included = new QListWidget(area);
    m_included->setObjectName("IncludedFields");
    for (QListWidget* list : {m_allFields, m_included})
        list->setMinimumSize(180, 220);
    auto* allLabel = new QLabel(tr("&All Fields:"), area);
    allLabel->setBuddy(m_allFields);
    auto* includedLabel = new QLabel(tr("Fields &Included:"), area);
    includedLabel->setBuddy(m_included);

    m_include = listButton(">", tr("Include Selected Field"), area);
    m_includeAll = listButton(">>", tr("Include All Fields"), area);
    m_exclude = listButton("<", tr("Exclude Selected Field"), area);
    m_excludeAll = listButton("<<", tr("Exclude All Fields"), area);
    m_up = listButton(tr("Move &Up"), tr("Move Selected Field Up"), area);
    m_down = listButton(tr("Move &Down"), tr("Move Selected Field Down"), area);
    // The stretches above and below centre the buttons between the lists. The 16-pixel spacing
    // sets the move buttons apart from the include and exclude ones.
    auto* commands = new QVBoxLayout;
    commands->addStretch();
    for (QPushButton* button : {m_include, m_includeAll, m_exclude, m_excludeAll})
        commands->addWidget(button);
    commands->addSpacing(16);
    commands->addWidget(m_up);
    commands->addWidget(m_down);
    commands->addStretch();

    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(allLabel, 0, 0);
    grid->addWidget(m_allFields, 1, 0);
    grid->addLayout(commands, 1, 1);
    grid->addWidget(includedLabel, 0, 2);
    grid->addWidget(m_included, 1, 2);

    // The current all-fields row goes to the model, which returns the row to select next in that
    // list. The included selection goes to the last included row; with three fields included it
    // becomes row 2.
    const auto include = [this] {
        const int next = m_model.includeSelected(m_allFields->currentRow());
        showState(next, m_model.includedCount() - 1);
    };
    // Keeps the all-fields selection and selects, in the included list, the row the model returns.
    const auto exclude = [this] {
        showState(m_allFields->currentRow(), m_model.excludeSelected(m_included->currentRow()));
    };
    connect(m_include, &QPushButton::clicked, this, include);
    // A double-click on either list does the same as that list's single-arrow button.
    connect(m_allFields, &QListWidget::itemDoubleClicked, this, include);
    // After including all, the first included row is selected; after excluding all, -1 clears the
    // included selection.
    connect(m_includeAll, &QPushButton::clicked, this, [this] {
        m_model.includeAll();
        showState(m_allFields->currentRow(), 0);
    });
    connect(m_exclude, &QPushButton::clicked, this, exclude);
    connect(m_included, &QListWidget::itemDoubleClicked, this, exclude);
    connect(m_excludeAll, &QPushButton::clicked, this, [this] {
        m_model.excludeAll();
        showState(m_allFields->currentRow(), -1);
    });
    // The move commands select the row the model returns, so the selection can follow the moved
    // field.
    connect(m_up, &QPushButton::clicked, this, [this] {
        showState(m_allFields->currentRow(), m_model.moveUp(m_included->currentRow()));
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        showState(m_allFields->currentRow(), m_model.moveDown(m_included->currentRow()));
    });
    return area;
}

QWidget* TExpImpDlg::createSeparatorBox() {
    auto* box = new QGroupBox(tr("Separator"), this);
    m_tabs = new QRadioButton(tr("&TABs"), box);
    m_commas = new QRadioButton(tr("&Commas"), box);
    m_separatorOther = new QRadioButton(tr("&Other:"), box);
    m_separatorText = otherBox(box);
    m_separatorText->setObjectName("SeparatorOther");
    auto* layout = new QGridLayout(box);
    layout->addWidget(m_tabs, 0, 0);
    layout->addWidget(m_commas, 1, 0);
    layout->addWidget(m_separatorOther, 2, 0);
    layout->addWidget(m_separatorText, 2, 1, Qt::AlignLeft);
    // Both current rows are passed back unchanged, so the selections survive the redraw.
    const auto choose = [this](Separator choice) {
        m_model.chooseSeparator(choice);
        showState(m_allFields->currentRow(), m_included->currentRow());
    };
    connect(m_tabs, &QRadioButton::clicked, this, [choose] { choose(Separator::Tabs); });
    connect(m_commas, &QRadioButton::clicked, this, [choose] { choose(Separator::Commas); });
    connect(m_separatorOther, &QRadioButton::clicked, this, [choose] { choose(Separator::Other); });
    // The typed text goes to the model as it is, which may be empty after a deletion. showState
    // then shows whatever choice and text the model holds.
    connect(m_separatorText, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.typeSeparatorOther(text);
        showState(m_allFields->currentRow(), m_included->currentRow());
    });
    return box;
}

QWidget* TExpImpDlg::createDelimiterBox() {
    auto* box = new QGroupBox(tr("Delimiter"), this);
    m_nothing = new QRadioButton(tr("&Nothing"), box);
    m_quotes = new QRadioButton(tr("&Quotes"), box);
    m_delimiterOther = new QRadioButton(tr("Oth&er:"), box);
    m_delimiterText = otherBox(box);
    m_delimiterText->setObjectName("DelimiterOther");
    auto* layout = new QGridLayout(box);
    layout->addWidget(m_nothing, 0, 0);
    layout->addWidget(m_quotes, 1, 0);
    layout->addWidget(m_delimiterOther, 2, 0);
    layout->addWidget(m_delimiterText, 2, 1, Qt::AlignLeft);
    const auto choose = [this](Delimiter choice) {
        m_model.chooseDelimiter(choice);
        showState(m_allFields->currentRow(), m_included->currentRow());
    };
    connect(m_nothing, &QRadioButton::clicked, this, [choose] { choose(Delimiter::Nothing); });
    connect(m_quotes, &QRadioButton::clicked, this, [choose] { choose(Delimiter::Quotes); });
    connect(m_delimiterOther, &QRadioButton::clicked, this, [choose] { choose(Delimiter::Other); });
    connect(m_delimiterText, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.typeDelimiterOther(text);
        showState(m_allFields->currentRow(), m_included->currentRow());
    });
    return box;
}

QWidget* TExpImpDlg::createCharsetBox() {
    auto* box = new QGroupBox(tr("Character Set"), this);
    m_windows1252 = new QRadioButton(exchange::charsetName(Charset::Windows1252), box);
    m_utf8 = new QRadioButton(exchange::charsetName(Charset::Utf8), box);
    m_windows1252->setToolTip(tr("As the database stores text, and older programs expect"));
    m_utf8->setToolTip(tr("As today's spreadsheets read and write text files"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_windows1252);
    layout->addWidget(m_utf8);
    layout->addStretch();
    // A charset click updates only the model and does not go through showState. The two buttons
    // share the group box, so Qt's automatic exclusivity keeps one of them checked.
    connect(m_windows1252, &QRadioButton::clicked, this,
            [this] { m_model.chooseCharset(Charset::Windows1252); });
    connect(m_utf8, &QRadioButton::clicked, this, [this] { m_model.chooseCharset(Charset::Utf8); });
    return box;
}

void TExpImpDlg::showState(int allSelection, int includedSelection) {
    // Blocking the signals of both lists keeps clear, addItems and setCurrentRow from emitting
    // list signals while the view is rebuilt.
    const QSignalBlocker blockAll(m_allFields);
    const QSignalBlocker blockIncluded(m_included);
    // The included list is rebuilt from scratch on every call, so includedSelection is a row of
    // the model's new list; -1 leaves nothing selected.
    m_included->clear();
    m_included->addItems(m_model.includedFields());
    m_allFields->setCurrentRow(allSelection);
    m_included->setCurrentRow(includedSelection);

    // Each radio button is set by comparing it with the model's choice rather than left to Qt's
    // exclusivity, so the checks match the model.
    m_tabs->setChecked(m_model.separatorChoice() == Separator::Tabs);
    m_commas->setChecked(m_model.separatorChoice() == Separator::Commas);
    m_separatorOther->setChecked(m_model.separatorChoice() == Separator::Other);
    showText(m_separatorText, m_model.separatorOther());
    m_nothing->setChecked(m_model.delimiterChoice() == Delimiter::Nothing);
    m_quotes->setChecked(m_model.delimiterChoice() == Delimiter::Quotes);
    m_delimiterOther->setChecked(m_model.delimiterChoice() == Delimiter::Other);
    showText(m_delimiterText, m_model.delimiterOther());
    m_windows1252->setChecked(m_model.charset() == Charset::Windows1252);
    m_utf8->setChecked(m_model.charset() == Charset::Utf8);

    // Exclude, exclude-all and the two move buttons follow editEnabled; the two include buttons
    // are not changed here. OK follows okEnabled, and the problem line takes the model's text on
    // every call, empty or not.
    const bool edit = m_model.editEnabled();
    for (QPushButton* button : {m_exclude, m_excludeAll, m_up, m_down})
        button->setEnabled(edit);
    m_ok->setEnabled(m_model.okEnabled());
    m_problem->setText(m_model.problem());
}
