#pragma once

#include "PictureField.h"

#include <QFrame>
#include <QHash>

class QAction;
class QHBoxLayout;
class QMenu;
class QWidget;

namespace imaging {
class Scanner;
}

namespace media {

class PictureView;

// The scanner the picture editors scan with; a SANE scanner unless a test installs its own.
imaging::Scanner& scanner();
imaging::Scanner* setScanner(imaging::Scanner* scanner); // not owned; nullptr restores SANE

// What the picture editors share: the picture with its store flags, the view, the speed bar
// and the context menu, and the commands. Each editor kind picks its commands.
class PictureEditor : public QFrame {
    Q_OBJECT
public:
    enum class Command {
        Clear,
        Load,
        Save,
        Copy,
        Paste,
        Capture,
        Print,
        Scan,
        SelectScanner,
        FullScreen,
        AutoStretch,
        ToggleToolBar,
        Help
    };
    static constexpr int helpTopic = 132;

    // The record field behind the editor. The shown record's picture; an empty blob clears
    // the editor, a damaged one clears it too and throws PictureFieldError.
    void loadFromField(const QByteArray& blob) { loadField(blob); }
    // A picture from another record (the copy buffer, a template): it belongs to the card's
    // record now, so it is stored with it.
    void loadCopiedField(const QByteArray& blob) {
        loadField(blob);
        m_field.replace(QImage(m_field.image()));
    }
    // Nothing when the field is to stay as it is: the picture was neither changed nor loaded
    // from a file since the record was shown, so moving through records never rewrites a
    // picture. Empty bytes clear the field; otherwise the picture as a bitmap.
    std::optional<QByteArray> valueToStore() const { return m_field.valueToStore(); }
    // The card stored the picture: it is the record's again.
    void markStored() { m_field.markStored(); }
    // Emptied as the card empties its editors for a new record; nothing to store.
    void clear();

    const QImage& picture() const { return m_field.image(); }
    bool isEmpty() const { return m_field.isEmpty(); }
    bool isModified() const { return m_field.isModified(); }

    // A locked editor (read-only card, record in use) still shows, saves, copies and prints
    // its picture but refuses every command that would change it. Disabling the editor locks
    // it instead, so that its menu still opens; setLocked(false) unlocks it.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

    // Whether the editor has a speed bar at all; the user may still hide it from the menu.
    void setSpeedBarVisible(bool visible);
    bool isSpeedBarShown() const;
    bool autoStretch() const;
    void setAutoStretch(bool on);

    // The commands without their file dialogs. A file that cannot be read or written is
    // reported and changes nothing.
    void clearPicture();
    bool loadPictureFile(const QString& path);
    bool savePictureFile(const QString& path);
    void copyPicture();
    void pastePicture();
    void scanPicture();

    // nullptr when this kind of editor lacks the command.
    QAction* commandAction(Command command) const { return m_actions.value(command); }
    // The menu as the user would see it now.
    QMenu* createContextMenu();

signals:
    // The picture changed in any way.
    void pictureEdited();
    // The picture was loaded from this file or saved to it.
    void pictureFileUsed(const QString& path);

protected:
    PictureEditor(QString loadFilter, QString saveFilter, QWidget* parent);

    // In menu order; commands on the speed bar keep that order there.
    void addCommand(Command command, const QString& menuText, const QString& hint, bool onSpeedBar);
    void addMenuSeparator();

    // The picture of a record's field; a damaged one leaves the editor empty and throws
    // PictureFieldError.
    void loadField(const QByteArray& blob);
    PictureField& field() { return m_field; }
    const PictureField& field() const { return m_field; }
    // After the picture changed.
    void showPicture();

    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void runCommand(Command command);
    void chooseAndLoad();
    void chooseAndSave();
    void capture();
    void print();
    void selectScanner();
    void openFullScreenView();
    void updateCommandStates();
    void updateSpeedBar();

    PictureField m_field;
    PictureView* m_view;
    QWidget* m_speedBar;
    QHBoxLayout* m_speedBarLayout;
    QHash<Command, QAction*> m_actions;
    QList<QAction*> m_menuActions;
    QString m_loadFilter;
    QString m_saveFilter;
    QString m_fileName;
    bool m_locked = false;
    bool m_speedBarEnabled = true;
    bool m_speedBarWanted = true;
};

} // namespace media
