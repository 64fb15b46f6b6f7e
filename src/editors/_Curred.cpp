#include "_Curred.h"

#include "AmountText.h"
#include "DisplayFormat.h"
#include "_Calc.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

TCurrencyEdit::TCurrencyEdit(QWidget* parent) : TMyBtnEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setButtonHint(tr("Click here to display a Calculator"));
    setToolTip(tr("Numeric Field - Enter Number Here"));
    resize(120, 22);
    format();
}

void TCurrencyEdit::setDisplayFormat(const QString& format) {
    m_displayFormat = format.left(kMaxDisplayFormatLength);
    this->format();
}

int TCurrencyEdit::decimals() const {
    return DisplayFormat(m_displayFormat).decimals();
}

void TCurrencyEdit::setValue(double value) {
    if (value == m_value || !std::isfinite(value))
        return;
    m_value = value;
    format();
}

void TCurrencyEdit::setColors(const AmountColors& colors) {
    m_colors = colors;
    paintColors();
}

void TCurrencyEdit::paintColors() {
    paintAmountEditor(this, textColor(), m_colors.background);
}

void TCurrencyEdit::parseAndFormat() {
    parse();
    format();
}

void TCurrencyEdit::parse() {
    if (!amountTextConverts(text())) {
        QApplication::beep();
        return;
    }
    m_value = signedAmount(text());
}

// The colour follows Value, so that an assigned negative amount never keeps the colour of
// the text it replaces.
void TCurrencyEdit::format() {
    paintColors();
    setText(DisplayFormat(m_displayFormat).format(m_value));
}

void TCurrencyEdit::buttonClick() {
    if (isLocked() || isReadOnly())
        return;
    const QString before = text();
    TCalcDlg calculator(this);
    const bool accepted = calculator.exec() == QDialog::Accepted;
    // "Error" is no amount: closing on it is taken as Cancel.
    const std::optional<long double> result = calculator.result();
    if (accepted && result) {
        m_value = static_cast<double>(*result);
        format();
    } else {
        setText(before);
    }
    setFocus(Qt::OtherFocusReason);
    parseAndFormat();
}

void TCurrencyEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).unicode() >= ' ' && !acceptsCharacter(typed.at(0))) {
        event->accept();
        return;
    }
    TMyBtnEdit::keyPressEvent(event);
}

bool TCurrencyEdit::acceptsCharacter(QChar ch) const {
    if (ch >= '0' && ch <= '9')
        return true;
    if (ch == platform::locale().decimalSeparator)
        return true;
    if (ch != '-')
        return false;
    // One minus sign: the text outside the selection that typing replaces has none yet.
    QString kept = text();
    if (hasSelectedText())
        kept.remove(selectionStart(), selectedText().size());
    return !kept.contains('-');
}

// Leaving for the calculator or another window is no leaving of the field.
void TCurrencyEdit::focusOutEvent(QFocusEvent* event) {
    TMyBtnEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        parseAndFormat();
}
