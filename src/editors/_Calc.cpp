/*
 * Builds the pop-up calculator: a grid of key buttons from the table, plus OK and Cancel. It has
 * no display; each key press goes to the engine, and the engine's text is written into the served
 * field. Mouse clicks and typed keys both end in press. The dialog places itself at the field each
 * time it is shown.
 */
#include "_Calc.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

struct KeyButton {
    const char* caption;
    // The character handed to the engine: '_' switches sign and '\b' is backspace, the same
    // characters keyPressEvent passes on for the keyboard.
    char key;
    const char* hint;
};

// Row by row, four keys a row.
constexpr KeyButton kKeyButtons[] = {
    {"C", 'C', "Clear"},
    {"<-", '\b', "Backspace"},
    {"+/-", '_', "Switch Sign"},
    {"/", '/', "Divide"},
    {"7", '7', ""},
    {"8", '8', ""},
    {"9", '9', ""},
    {"*", '*', "Multiply"},
    {"4", '4', ""},
    {"5", '5', ""},
    {"6", '6', ""},
    {"-", '-', "Subtract"},
    {"1", '1', ""},
    {"2", '2', ""},
    {"3", '3', ""},
    {"+", '+', "Add"},
    {"0", '0', ""},
    {".", '.', "Decimal Point"},
    {"%", '%', "Percent"},
    {"=", '=', "Equals"},
};
constexpr int kKeysPerRow = 4;

} // namespace

TCalcDlg::TCalcDlg(QLineEdit* field)
    : QDialog(field, Qt::Dialog | Qt::FramelessWindowHint), m_field(field) {
    setWindowTitle(tr("Calculator"));
    auto* layout = new QVBoxLayout(this);
    m_keys = new QGridLayout;
    m_keys->setSpacing(2);
    layout->addLayout(m_keys);
    int index = 0;
    for (const KeyButton& button : kKeyButtons) {
        // The index walks the table in order: index 5 is row 1, column 1, the "8" key.
        addKey(button.caption, QChar(button.key), tr(button.hint), index / kKeysPerRow,
               index % kKeysPerRow);
        ++index;
    }
    auto* closing = new QHBoxLayout;
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    m_ok->setToolTip(tr("Close and Update the edit field"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setToolTip(tr("Close and don't Update the edit field"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    closing->addWidget(m_ok);
    closing->addWidget(cancel);
    layout->addLayout(closing);
    m_ok->setFocus();
    // Clearing at once makes the field show the engine's display from the start, replacing the
    // field's own text.
    press('C');
}

void TCalcDlg::addKey(const QString& caption, QChar key, const QString& hint, int row, int column) {
    auto* button = new QPushButton(caption, this);
    // No key button may become the default, so that Enter stays with OK.
    button->setAutoDefault(false);
    button->setFixedWidth(36);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    connect(button, &QPushButton::clicked, this, [this, key] {
        press(key);
        // Focus goes back to OK after each click, so Enter accepts rather than pressing the last
        // key again.
        m_ok->setFocus();
    });
    m_keys->addWidget(button, row, column);
}

void TCalcDlg::press(QChar key) {
    m_engine.press(key);
    m_field->setText(m_engine.text());
}

// Enter and Esc stay with the dialog: OK is the default button, Esc cancels.
void TCalcDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        press('\b');
        return;
    }
    const QString typed = event->text();
    // Both 'C' and 'c' reach the engine as typed; other keys fall to QDialog.
    if (typed.size() == 1 && QStringLiteral("0123456789.+-*/%=_Cc").contains(typed.at(0))) {
        press(typed.at(0));
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCalcDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeAtField();
}

// Below the field, or above it when there is no room below; moved left to stay on the screen.
void TCalcDlg::placeAtField() {
    // Sizing first makes width() and height() the dialog's final size before they are compared
    // with the screen.
    adjustSize();
    const QRect screen = m_field->screen()->availableGeometry();
    const QPoint fieldTopLeft = m_field->mapToGlobal(QPoint(0, 0));
    int top = fieldTopLeft.y() + m_field->height();
    // Example: with the screen bottom at 767, a field whose bottom edge is at y 700 and a dialog
    // 200 high, 900 > 768, so the dialog goes above the field.
    if (top + height() > screen.bottom() + 1)
        top = fieldTopLeft.y() - height();
    // Clamped so the right edge stays on screen, but never past the screen's left edge.
    const int left =
        std::max(screen.left(), std::min(fieldTopLeft.x(), screen.right() + 1 - width()));
    move(left, top);
}
