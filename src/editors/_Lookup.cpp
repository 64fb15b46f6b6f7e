#include "_Lookup.h"

#include "Options.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

bool lessIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Changing the items of an editable combo box may replace its edit text (it shows the new
// current item); the text, caret and selection the user sees must stay, without a change
// notification.
class EditTextKeeper {
public:
    explicit EditTextKeeper(QComboBox& box)
        : m_blocker(box), m_edit(*box.lineEdit()), m_text(m_edit.text()),
          m_selectionStart(m_edit.selectionStart()), m_selectionLength(m_edit.selectionLength()),
          m_caret(m_edit.cursorPosition()) {}
    ~EditTextKeeper() {
        m_edit.setText(m_text);
        if (m_selectionLength > 0)
            m_edit.setSelection(m_selectionStart, m_selectionLength);
        else
            m_edit.setCursorPosition(m_caret);
    }
    EditTextKeeper(const EditTextKeeper&) = delete;
    EditTextKeeper& operator=(const EditTextKeeper&) = delete;

private:
    QSignalBlocker m_blocker;
    QLineEdit& m_edit;
    QString m_text;
    int m_selectionStart;
    int m_selectionLength;
    int m_caret;
};

bool isTypedCharacter(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().unicode() >= 32 && text.front().unicode() != 127;
}

} // namespace

TLookup::TLookup(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion is our own (Auto-Fill): exact prefix, and only while the option is on.
    setCompleter(nullptr);
    lineEdit()->setMaxLength(255);
    setToolTip(tr("Lookup Field - click on the down arrow to see the choices"));
}

TLookup::~TLookup() {
    // A value typed into a field that never lost the focus.
    addChangedValue();
}

void TLookup::setDirectories(const QString& databaseDirectory, const QString& programDirectory) {
    const lookup::ListPlace place{databaseDirectory.toStdString(), programDirectory.toStdString()};
    if (place.databaseDirectory == m_place.databaseDirectory &&
        place.programDirectory == m_place.programDirectory)
        return;
    m_place = place;
    bind();
}

void TLookup::setSource(const QString& listTableName) {
    if (listTableName == m_source)
        return;
    m_source = listTableName;
    bind();
}

void TLookup::bind() {
    m_list.reset();
    if (m_source.isEmpty() || m_place.databaseDirectory.empty())
        return;
    const std::string fileName = m_source.toStdString();
    if (lookup::ensureListTable(m_place, fileName))
        m_list.emplace(m_place.databaseDirectory, fileName);
    loadItems();
}

void TLookup::loadItems() {
    showItems(m_list ? m_list->loadItems() : QStringList());
}

QStringList TLookup::items() const {
    QStringList values;
    for (int i = 0; i < count(); ++i)
        values.append(itemText(i));
    return values;
}

void TLookup::showItems(const QStringList& values) {
    QStringList sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(), lessIgnoringCase);
    const EditTextKeeper keeper(*this);
    clear();
    addItems(sorted);
}

void TLookup::insertItemSorted(const QString& value) {
    const QStringList values = items();
    const auto place = std::upper_bound(values.begin(), values.end(), value, lessIgnoringCase);
    const EditTextKeeper keeper(*this);
    insertItem(static_cast<int>(place - values.begin()), value);
}

void TLookup::addCurrentValue() {
    const QString text = currentText();
    if (text.isEmpty() || lookup::containsIgnoringCase(items(), text))
        return;
    insertItemSorted(text);
    // A failed append leaves the value in the drop-down until the items are next loaded.
    if (!m_list || !m_list->append(text))
        return;
    loadItems();
    if (m_twin)
        m_twin->loadItems();
}

void TLookup::setStoredText(const QString& text) {
    m_storedText = text;
    setEditText(text);
}

void TLookup::addChangedValue() {
    if (currentText() == m_storedText)
        return;
    addCurrentValue();
    m_storedText = currentText();
}

bool TLookup::autoFill() {
    return generalOptions().autoFill;
}

void TLookup::toggleAutoFill() {
    generalOptions().autoFill = !generalOptions().autoFill;
}

void TLookup::keyPressEvent(QKeyEvent* event) {
    if (autoFill() && isTypedCharacter(*event) && !lineEdit()->isReadOnly() &&
        completeFrom(event->text())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TLookup::completeFrom(const QString& typed) {
    QLineEdit& edit = *lineEdit();
    const int caret = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const QString prefix = edit.text().left(caret) + typed;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!item.startsWith(prefix, Qt::CaseSensitive))
            continue;
        setCurrentIndex(i);
        setEditText(item);
        const int typedEnd = static_cast<int>(prefix.size());
        edit.setSelection(typedEnd, static_cast<int>(item.size()) - typedEnd);
        return true;
    }
    return false;
}

void TLookup::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // After the focus change has finished, which may have selected the whole text.
    QTimer::singleShot(0, this, [this] { lineEdit()->setCursorPosition(0); });
}

void TLookup::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the drop-down or a menu, or switching to another window, does not leave the
    // field: its value is added when the user moves on within the window.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason ||
        QApplication::activePopupWidget())
        return;
    hidePopup();
    addChangedValue();
}
