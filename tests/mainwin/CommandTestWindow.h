/*
 * A test window that implements CommandTarget by adding each command it receives to calls as text
 * and answering each state query from a public field the test sets, so WindowCommands can be
 * exercised through it. The constructor builds the tab pages, puts key-recording field editors on
 * them, creates WindowCommands with this window as both parent and target, and gives each of the
 * four bar menu kinds a one-item menu. Tests then read calls, each editor's keys and
 * displayModeChanges to see what arrived.
 */
#pragma once

#include "CommandTarget.h"
#include "WindowCommands.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>
#include <ostream>

// googletest prints a QString in a failed assertion through this overload, as quoted text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A field editor that notes every key that reaches it, apart from the modifier keys.
class KeyRecordingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Keys in the order they arrived, without Control, Alt, Shift or Meta.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Shift &&
            key != Qt::Key_Meta)
            keys << key;
        // The key is passed on, so the editor still edits its text as usual.
        QLineEdit::keyPressEvent(event);
    }
};

// A main window with card pages and field editors that notes every command it is asked for.
class CommandTestWindow : public QMainWindow, public CommandTarget {
public:
    // `editorPages`: the card page of each field editor, in field order.
    explicit CommandTestWindow(int pageCount = 4, QList<int> editorPages = {0, 1, 0, 1, 3})
        : m_pages(new QTabWidget) {
        auto* book = new QWidget;
        book->setObjectName("Book");
        auto* layout = new QVBoxLayout(book);
        layout->addWidget(m_pages);
        for (int i = 0; i < pageCount; ++i)
            m_pages->addTab(new QWidget, QString("Part %1").arg(i + 1));
        for (int page : editorPages) {
            // Each entry of editorPages must name an existing page; editors are named Field1,
            // Field2 … in field order and placed 30 pixels apart.
            auto* editor = new KeyRecordingEdit(m_pages->widget(page));
            editor->setObjectName(QString("Field%1").arg(m_editors.size() + 1));
            editor->move(10, 10 + 30 * static_cast<int>(m_editors.size()));
            m_editors << editor;
        }
        setCentralWidget(book);
        m_commands = new WindowCommands(this, *this);
        // Each kind gets a menu with one action, so popUpBarMenu always has a non-empty menu to
        // show.
        for (KeyMenu menu :
             {KeyMenu::Header, KeyMenu::PrimarySort, KeyMenu::SecondarySort, KeyMenu::Filter}) {
            auto* barMenu = new QMenu(this);
            barMenu->addAction("item");
            barMenus[menu] = barMenu;
        }
    }

    WindowCommands& commands() const { return *m_commands; }
    QTabWidget* pages() const { return m_pages; }
    KeyRecordingEdit* editor(int index) const { return m_editors[index]; }

    QStringList calls;
    bool readOnly = false;
    bool copyBuffer = false;
    bool letterTabs = false;
    // Rows below this count show a record: with 3, rows 0 to 2 do.
    int rowsWithRecords = 3;
    int focused = -1;
    int displayModeChanges = 0;
    QMap<KeyMenu, QMenu*> barMenus;
    QMap<KeyMenu, QRect> anchors;

    void B_NewClick() override { calls << "B_NewClick"; }
    void B_ExitClick() override { calls << "B_ExitClick"; }
    void B_FirstClick() override { calls << "B_FirstClick"; }
    void B_PgUpClick() override { calls << "B_PgUpClick"; }
    void B_PgDnClick() override { calls << "B_PgDnClick"; }
    void B_LastClick() override { calls << "B_LastClick"; }
    void Previous1Click() override { calls << "Previous1Click"; }
    void Next1Click() override { calls << "Next1Click"; }
    void B_RSynchroClick() override { calls << "B_RSynchroClick"; }
    void B_RDeleteClick() override { calls << "B_RDeleteClick"; }
    void B_RCopyClick() override { calls << "B_RCopyClick"; }
    void CopyRecord1Click(int row) override { calls << QString("CopyRecord1Click %1").arg(row); }
    void Deleterecord1Click(int row) override {
        calls << QString("Deleterecord1Click %1").arg(row);
    }
    void A_BtnClick(char letter) override { calls << QString("A_BtnClick %1").arg(letter); }
    void letterTabsSettingChosen(bool enabled) override {
        calls << QString("letterTabsSettingChosen %1").arg(enabled);
    }
    void displayModesChanged() override { ++displayModeChanges; }

    bool readOnlyMode() const override { return readOnly; }
    bool copyBufferHasRecord() const override { return copyBuffer; }
    bool letterTabsInForce() const override { return letterTabs; }
    bool rowShowsRecord(int row) const override { return row < rowsWithRecords; }
    QStringList rowFieldValues(int row) const override {
        // The second value, 60 characters long, gives tests a long field value to show.
        return {QString("Row %1").arg(row), QString(60, 'x')};
    }
    QStringList copyBufferFieldValues() const override { return {"Buffered"}; }
    int focusedRow() const override { return focused; }
    QTabWidget* cardPages() const override { return m_pages; }
    QList<QWidget*> fieldEditors() const override {
        return QList<QWidget*>(m_editors.begin(), m_editors.end());
    }
    void popUpBarMenu(KeyMenu menu, const QPoint& at) override { barMenus[menu]->popup(at); }
    // With no anchor set for a kind, an empty QRect is returned.
    QRect menuAnchor(KeyMenu menu, int /*row*/) const override { return anchors.value(menu); }

private:
    QTabWidget* m_pages;
    QList<KeyRecordingEdit*> m_editors;
    WindowCommands* m_commands = nullptr;
};
