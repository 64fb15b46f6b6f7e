#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>

namespace html {
struct HtmlTag;
}

// The text box of a page header or footer: HTML source typed by the user. Its context menu
// loads, saves and clears the text, changes the font it is shown in, expands it into a larger
// window and inserts HTML tags at the caret.
class THtmlTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // `expandedTitle` names the larger window; a box inside that window closes it instead.
    THtmlTextBox(QString expandedTitle, bool insideExpandedWindow, QWidget* parent = nullptr);

    QStringList lines() const;
    void setLines(const QStringList& lines);

    QMenu* createMenu();
    // Through the clipboard, as a paste: a pair wraps the selection, a single tag goes before it.
    void insertTag(const html::HtmlTag& tag);

    void loadFromFile(const QString& path);
    // Asks before overwriting an existing file.
    void saveToFile(const QString& path);
    // After the question.
    void clearText();
    void expand();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_expandedTitle;
    bool m_insideExpandedWindow;
};

// "Expanded Header" / "Expanded Footer": a copy of the text box's lines in a larger window,
// with the same menu; its "Close" closes it.
class TMemoDlg : public QDialog {
    Q_OBJECT
public:
    TMemoDlg(const QString& title, const QStringList& lines, QWidget* parent = nullptr);
    QStringList lines() const { return m_text->lines(); }
    THtmlTextBox* textBox() const { return m_text; }

private:
    THtmlTextBox* m_text;
};
