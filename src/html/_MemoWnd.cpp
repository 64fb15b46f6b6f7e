/*
 * Implements the header and footer HTML text box and the larger dialog it expands into. The text
 * is handled as lines split on '\n', and every menu action goes through them: loading replaces
 * them, saving writes them, and expanding copies them into a TMemoDlg whose box is built with
 * insideExpandedWindow true. When that dialog closes, its lines are copied back. The context menu
 * is built anew on each right click and deleted once exec returns. Each tag entry comes from
 * html::htmlTagMenu() and inserts its text through the clipboard and paste().
 */
#include "_MemoWnd.h"

#include "PageAttributesModel.h"
#include "SettingsFile.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Only marked for translation here; tr(kHtmlFilter) translates it at each file dialog, in the
// THtmlTextBox context it was marked with.
const char* const kHtmlFilter = QT_TRANSLATE_NOOP("THtmlTextBox", "HTML Files (*.htm *.html)");

} // namespace

THtmlTextBox::THtmlTextBox(QString expandedTitle, bool insideExpandedWindow, QWidget* parent)
    : QPlainTextEdit(parent), m_expandedTitle(std::move(expandedTitle)),
      m_insideExpandedWindow(insideExpandedWindow) {
    setToolTip(tr("Right Click to insert HTML code"));
    // Without wrapping, each line on screen is one of the lines that lines() returns.
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QStringList THtmlTextBox::lines() const {
    const QString text = toPlainText();
    // An empty box gives an empty list rather than the single empty string that split would
    // return.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void THtmlTextBox::setLines(const QStringList& lines) {
    setPlainText(lines.join('\n'));
}

QMenu* THtmlTextBox::createMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(tr("Load From File"), this, [this] {
        const QString path = QFileDialog::getOpenFileName(window(), tr("Load From File"),
                                                          QStringLiteral("*.htm"), tr(kHtmlFilter));
        if (!path.isEmpty())
            loadFromFile(path);
    });
    menu->addAction(tr("Save To File"), this, [this] {
        // DontConfirmOverwrite because saveToFile asks its own question when the file exists.
        const QString path = QFileDialog::getSaveFileName(
            window(), tr("Save To File"), QStringLiteral("*.htm"), tr(kHtmlFilter), nullptr,
            QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty())
            saveToFile(path);
    });
    menu->addAction(tr("Clear"), this, &THtmlTextBox::clearText);
    menu->addAction(tr("Change Font"), this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font(), window(), tr("Change Font"));
        if (ok)
            setFont(chosen);
    });
    // In the box inside TMemoDlg, window() is that dialog, so Close ends the expanded view instead
    // of opening another one.
    if (m_insideExpandedWindow)
        menu->addAction(tr("Close"), window(), &QWidget::close);
    else
        menu->addAction(tr("Expand"), this, &THtmlTextBox::expand);
    menu->addSeparator();
    // A disabled entry that only captions the tag entries below it.
    menu->addAction(tr("HTML Tags:"))->setEnabled(false);
    for (const html::HtmlTagGroup& group : html::htmlTagMenu()) {
        QMenu* target = menu;
        // A group with text becomes a submenu; a group with empty text puts its items straight
        // into the main menu.
        if (!group.text.isEmpty())
            target = menu->addMenu(tr(group.text.toLatin1().constData()));
        for (const html::HtmlTagItem& item : group.items) {
            // Copied into each lambda so every action keeps its own tag after the loop moves on.
            const html::HtmlTag tag = item.tag;
            target->addAction(tr(item.text.toLatin1().constData()), this,
                              [this, tag] { insertTag(tag); });
        }
    }
    return menu;
}

void THtmlTextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createMenu();
    menu->exec(event->globalPos());
    // exec blocks until the menu closes, so the menu and its actions can be deleted right after.
    delete menu;
}

void THtmlTextBox::insertTag(const html::HtmlTag& tag) {
    QString selection = textCursor().selectedText();
    // selectedText marks line breaks with U+2029; turning them back into '\n' keeps the wrapped
    // selection's line breaks.
    selection.replace(QChar::ParagraphSeparator, '\n');
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard's previous content is lost: the tagged text is put there so that paste()
    // replaces the selection with it at the caret.
    clipboard->clear();
    clipboard->setText(html::tagInsertion(tag, selection));
    paste();
}

void THtmlTextBox::loadFromFile(const QString& path) {
    const auto lines = readTextLines(path);
    // When the file cannot be read, the box keeps its current text.
    if (!lines) {
        platform::error(path + tr(" file could not be opened!"));
        return;
    }
    setLines(*lines);
}

void THtmlTextBox::saveToFile(const QString& path) {
    if (QFileInfo::exists(path) && !platform::confirm(tr("File Exists! Overwrite?")))
        return;
    if (!writeTextLines(path, lines()))
        platform::error(path + tr(" file could not be created!"));
}

void THtmlTextBox::clearText() {
    if (platform::confirm(tr("Are you sure you want to Clear all text?")))
        clear();
}

void THtmlTextBox::expand() {
    // Runs modally on a copy of the lines; whatever the dialog holds when it closes, however it is
    // closed, replaces this box's text.
    TMemoDlg expanded(m_expandedTitle, lines(), window());
    expanded.textBox()->setFont(font());
    expanded.exec();
    setLines(expanded.lines());
}

TMemoDlg::TMemoDlg(const QString& title, const QStringList& lines, QWidget* parent)
    : QDialog(parent), m_text(new THtmlTextBox(title, true, this)) {
    setWindowTitle(title);
    m_text->setLines(lines);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_text);
    resize(720, 520);
}
