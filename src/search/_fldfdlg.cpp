/*
 * Builds one filter condition on a field: an operator plus one or two values, or a list of values
 * entered one per line. `FieldFilterModel` owns the operator, decides which inputs `showOperator`
 * reveals, and judges the result in `accept`. The dialog only converts between widgets and
 * strings. `makeInput` creates the value inputs to match the field's kind: currency, date or
 * filter text. `showValue` and `inputValue` translate each kind to and from strings. A date format
 * picked in the first date input's menu is kept in `m_dateFormat` for the caller. `m_set` records
 * whether accepting actually set the condition.
 */
#include "_fldfdlg.h"

#include "_Curred.h"
#include "_DateEd.h"
#include "_FiltEd.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr const char* kAmountFormat = ",0.00";

} // namespace

// `m_first` and `m_second` are created by `makeInput`, which reads `m_model` and `m_dateFormat`.
// This works only because those two members are declared, and so initialised, before the inputs.
// The line buttons belong to `m_linesArea`, so hiding the area hides them too.
TFieldFilterDlg::TFieldFilterDlg(const FilterField& field, const TFilter& condition, int dateFormat,
                                 QWidget* parent)
    : QDialog(parent), m_model(field, condition), m_dateFormat(dateFormat),
      m_operator(new QComboBox(this)), m_firstWord(new QLabel(this)), m_first(makeInput()),
      m_and(new QLabel(tr("AND"), this)), m_second(makeInput()), m_lines(new QPlainTextEdit(this)),
      m_linesArea(new QWidget(this)), m_removeLine(new QPushButton(tr("&Remove"), m_linesArea)),
      m_populate(new QPushButton(tr("&Populate"), m_linesArea)),
      m_addDates(new QPushButton(tr("&Add"), m_linesArea)), m_ok(new QPushButton(tr("&OK"), this)) {
    setWindowTitle(tr("Filter For ") + field.name);

    auto* intro = new QLabel(tr("Select Records For Which Value Of"), this);
    auto* name = new QLabel(field.name, this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* is = new QLabel(tr("Is"), this);
    is->setBuddy(m_operator);
    // Combo index equals operator code: changes pass the index to `setOp`, and the constructor
    // sets the index from `op()`.
    m_operator->addItems(FieldFilterModel::operatorNames());

    auto* values = new QGridLayout;
    values->addWidget(is, 0, 0);
    values->addWidget(m_operator, 0, 1);
    values->addWidget(m_firstWord, 1, 0);
    values->addWidget(m_first, 1, 1);
    values->addWidget(m_and, 2, 0);
    values->addWidget(m_second, 2, 1);
    values->setColumnStretch(1, 1);

    m_lines->setToolTip(tr("Enter One Value Per Line Here"));
    m_lines->setTabChangesFocus(true);
    // Watches focus so the Remove button is usable only while the list has focus; see
    // `eventFilter`.
    m_lines->installEventFilter(this);
    m_removeLine->setToolTip(tr("Remove Current Line"));
    // The button acts on the line of the caret, so clicking it leaves the focus in the list.
    m_removeLine->setFocusPolicy(Qt::NoFocus);
    m_removeLine->setEnabled(false);
    m_populate->setToolTip(tr("Fill The List With All Values"));
    m_addDates->setToolTip(tr("Add Dates From Calendar"));
    // Populate and Add are shown only for fields where the model allows them.
    m_populate->setVisible(m_model.canPopulate());
    m_addDates->setVisible(m_model.canAddDates());
    auto* lineButtons = new QVBoxLayout;
    for (QPushButton* each : {m_removeLine, m_populate, m_addDates})
        lineButtons->addWidget(each);
    lineButtons->addStretch();
    auto* linesLayout = new QHBoxLayout(m_linesArea);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addWidget(m_lines, 1);
    linesLayout->addLayout(lineButtons);

    auto* cancel = new QPushButton(tr("&Cancel"), this);
    auto* help = new QPushButton(tr("&Help"), this);
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* each : {m_ok, cancel, help})
        buttons->addWidget(each);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(name);
    layout->addLayout(values);
    layout->addWidget(m_linesArea, 1);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_operator, &QComboBox::currentIndexChanged, this, [this](int op) {
        m_model.setOp(op);
        showOperator();
    });
    connect(m_removeLine, &QPushButton::clicked, this, &TFieldFilterDlg::RemoveLineClick);
    connect(m_populate, &QPushButton::clicked, this, &TFieldFilterDlg::PopulateClick);
    connect(m_addDates, &QPushButton::clicked, this, &TFieldFilterDlg::AddDatesClick);
    connect(m_ok, &QPushButton::clicked, this, &TFieldFilterDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &TFieldFilterDlg::reject);
    const auto showHelp = [] { platform::help().showTopic(kHelpTopic); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);

    // Choosing a format in the first date input's menu sets both and is kept for the filter.
    if (auto* first = qobject_cast<TDateEdit*>(m_first)) {
        auto* second = static_cast<TDateEdit*>(m_second);
        connect(first, &TDateEdit::dateFormatChosen, this,
                [this, second](TDateEdit::Format format) {
                    m_dateFormat = format;
                    second->setDateFormat(format);
                });
    }

    showValue(m_first, condition.value1);
    showValue(m_second, condition.value2);
    m_lines->setPlainText(condition.values.join('\n'));
    // If the model's operator is already index 0, setting the index emits no change signal. So
    // `showOperator` is also called directly on the next line.
    m_operator->setCurrentIndex(m_model.op());
    showOperator();
    setMinimumWidth(340);
}

QLineEdit* TFieldFilterDlg::makeInput() {
    switch (m_model.field().kind) {
    case TFilter::Real: {
        auto* amount = new TCurrencyEdit(this);
        amount->setDisplayFormat(kAmountFormat);
        // Clears whatever text the currency input starts with.
        amount->setText({});
        return amount;
    }
    case TFilter::Date: {
        auto* date = new TDateEdit(this);
        date->setDateFormat(TDateEdit::formatFromCode(m_dateFormat));
        date->hideFontAndColorItems();
        return date;
    }
    default: {
        auto* text = new TFilterEdit(this);
        text->setValidChars("[]");
        return text;
    }
    }
}

void TFieldFilterDlg::showValue(QLineEdit* input, const QString& value) {
    if (auto* date = qobject_cast<TDateEdit*>(input)) {
        // An empty value, or text the date mask rejects, leaves the date input empty instead of
        // half-filled.
        if (value.isEmpty() || !date->setMaskText(value))
            date->clearDate();
        return;
    }
    input->setText(value);
    // Only non-empty amounts are reformatted, so an empty condition value stays empty.
    if (auto* amount = qobject_cast<TCurrencyEdit*>(input); amount && !value.isEmpty())
        amount->parseAndFormat();
}

QString TFieldFilterDlg::inputValue(QLineEdit* input) const {
    if (auto* date = qobject_cast<TDateEdit*>(input))
        return date->isEmptyDate() ? QString() : date->maskText();
    if (auto* amount = qobject_cast<TCurrencyEdit*>(input); amount && !amount->text().isEmpty())
        amount->parseAndFormat();
    return input->text();
}

void TFieldFilterDlg::showOperator() {
    const QString word = m_model.firstWord();
    m_firstWord->setText(word);
    m_firstWord->setVisible(!word.isEmpty());
    m_first->setVisible(m_model.showsFirstValue());
    m_and->setVisible(m_model.showsSecondValue());
    m_second->setVisible(m_model.showsSecondValue());
    m_linesArea->setVisible(m_model.showsLines());
    // Resizes the dialog to fit, because whole rows appear and disappear as the operator changes.
    adjustSize();
}

bool TFieldFilterDlg::datesValid() {
    for (QLineEdit* input : {m_first, m_second}) {
        auto* date = qobject_cast<TDateEdit*>(input);
        // Hidden inputs and inputs that are not dates are skipped. Checking stops at the first
        // invalid date, which receives focus.
        if (!date || !date->isVisible() || date->checkDate())
            continue;
        // A date input that was just left has said so already.
        if (date->hasFocus())
            platform::error(tr("Invalid Date!"));
        date->setFocus();
        return false;
    }
    return true;
}

void TFieldFilterDlg::accept() {
    // In list mode the single value inputs are hidden, so their dates are not checked.
    if (!m_model.showsLines() && !datesValid())
        return;
    switch (m_model.accept(inputValue(m_first), inputValue(m_second),
                           m_lines->toPlainText().split('\n'))) {
    // A refusal keeps the dialog open. Unchanged still closes it, but `conditionSet` stays false.
    case FieldFilterModel::Outcome::Refused:
        return;
    case FieldFilterModel::Outcome::Set:
        m_set = true;
        break;
    case FieldFilterModel::Outcome::Unchanged:
        break;
    }
    QDialog::accept();
}

bool TFieldFilterDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lines &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_removeLine->setEnabled(event->type() == QEvent::FocusIn);
    return QDialog::eventFilter(watched, event);
}

void TFieldFilterDlg::RemoveLineClick() {
    QTextCursor line = m_lines->textCursor();
    const QTextBlock block = line.block();
    // Example with text "a\nb\nc". A caret in "b" removes positions 2 to 4, which is "b\n". A
    // caret in the last line "c" removes 3 to 5, which is "\nc", leaving "a\nb". With a single
    // line, its text is removed and the empty line stays. A block's length counts its trailing
    // separator, hence the -1.
    line.setPosition(block.position());
    // The line and the line break that ends it, or for the last line the one before it.
    if (block.next().isValid()) {
        line.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else if (block.previous().isValid()) {
        line.setPosition(block.previous().position() + block.previous().length() - 1);
        line.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    } else {
        line.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    line.removeSelectedText();
    m_lines->setTextCursor(line);
}

void TFieldFilterDlg::PopulateClick() {
    if (m_model.canPopulate())
        m_lines->setPlainText(m_model.field().lookupItems().join('\n'));
}

void TFieldFilterDlg::AddDatesClick() {
    // The second input is a date editor only for date fields. For any other field the button does
    // nothing.
    auto* date = qobject_cast<TDateEdit*>(m_second);
    if (!date)
        return;
    // The calendar opens under the button, where the hidden input is put for it.
    date->move(date->parentWidget()->mapFromGlobal(
        m_addDates->mapToGlobal(QPoint(0, 0)) - QPoint(0, date->height() - m_addDates->height())));
    // The calendar reopens after each pick, and each non-empty date is appended as a new line.
    // Only a cancelled calendar ends the loop.
    while (date->popUpCalendar() != TDateEdit::CalendarOutcome::Cancelled) {
        if (!date->isEmptyDate())
            m_lines->appendPlainText(date->maskText());
    }
}
