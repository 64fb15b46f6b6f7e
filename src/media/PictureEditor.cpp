/*
 * Builds a framed picture editor from a scroll view and a speed bar of tool buttons, and runs its
 * commands on a PictureField that tracks whether the record's picture must be written back.
 * Subclasses register commands with addCommand, and each becomes an action. The action goes into
 * the context menu, optionally onto the speed bar, and fires runCommand, which dispatches to the
 * load, save, clipboard, capture, print, scan and full-screen helpers. Picture changes go through
 * the field and then showPicture, which refreshes the view and emits pictureEdited. The lock flag
 * and the current clipboard and scanner state decide which actions are enabled.
 */
#include "PictureEditor.h"

#include "PictureGeometry.h"
#include "PictureView.h"
#include "_capture.h"
#include "_fullscr.h"
#include "imaging/ClipboardPicture.h"
#include "imaging/PictureFiles.h"
#include "imaging/PicturePrinting.h"
#include "imaging/SaneScanner.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace media {
namespace {

// The scanner set by setScanner, or null to fall back to the built-in SANE scanner; it is not
// owned here.
imaging::Scanner* installedScanner = nullptr;

struct Glyph {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

// Maps a command to a theme icon name and a style icon to use when the theme lacks that name;
// ToggleToolBar and Help share the help icon at the end.
Glyph glyphOf(PictureEditor::Command command) {
    using C = PictureEditor::Command;
    switch (command) {
    case C::Clear:
        return {"edit-clear", QStyle::SP_DialogResetButton};
    case C::Load:
        return {"document-open", QStyle::SP_DialogOpenButton};
    case C::Save:
        return {"document-save-as", QStyle::SP_DialogSaveButton};
    case C::Copy:
        return {"edit-copy", QStyle::SP_FileDialogContentsView};
    case C::Paste:
        return {"edit-paste", QStyle::SP_FileDialogDetailedView};
    case C::Capture:
        return {"camera-photo", QStyle::SP_ComputerIcon};
    case C::Print:
        return {"document-print", QStyle::SP_DriveHDIcon};
    case C::Scan:
    case C::SelectScanner:
        return {"scanner", QStyle::SP_DriveCDIcon};
    case C::FullScreen:
        return {"view-fullscreen", QStyle::SP_TitleBarMaxButton};
    case C::AutoStretch:
        return {"zoom-fit-best", QStyle::SP_TitleBarNormalButton};
    case C::ToggleToolBar:
    case C::Help:
        break;
    }
    return {"help-contents", QStyle::SP_DialogHelpButton};
}

} // namespace

imaging::Scanner& scanner() {
    // Created on the first call and kept for the program's life, so scanner() always has an object
    // to return.
    static imaging::SaneScanner sane;
    return installedScanner ? *installedScanner : sane;
}

imaging::Scanner* setScanner(imaging::Scanner* replacement) {
    // Returns the previously installed scanner so a test can put it back; nullptr makes scanner()
    // use SANE again.
    return std::exchange(installedScanner, replacement);
}

PictureEditor::PictureEditor(QString loadFilter, QString saveFilter, QWidget* parent)
    : QFrame(parent), m_view(new PictureView(this)), m_speedBar(new QWidget(this)),
      m_speedBarLayout(new QHBoxLayout(m_speedBar)), m_loadFilter(std::move(loadFilter)),
      m_saveFilter(std::move(saveFilter)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setToolTip(tr("Graphical Field - Right Click to display Popup Menu"));
    m_speedBar->setFixedHeight(speedBarHeight);
    m_speedBarLayout->setContentsMargins(0, 0, 0, 0);
    m_speedBarLayout->setSpacing(0);
    // The stretch stays last in the layout, so addCommand can insert buttons before it and keep
    // them packed to the left in menu order.
    m_speedBarLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_speedBar);
    // Hides the speed bar from the start if the editor is narrower than minimumSpeedBarWidth.
    updateSpeedBar();
}

void PictureEditor::addCommand(Command command, const QString& menuText, const QString& hint,
                               bool onSpeedBar) {
    auto* action = new QAction(menuText, this);
    action->setToolTip(hint);
    // Registering a command twice replaces its entry in m_actions, but both actions stay in the
    // menu list.
    m_actions.insert(command, action);
    m_menuActions << action;
    // AutoStretch is a check mark that drives the view directly instead of going through
    // runCommand, which is why runCommand ignores it.
    if (command == Command::AutoStretch) {
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this](bool on) { m_view->setAutoStretch(on); });
    } else {
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
    if (!onSpeedBar)
        return;
    const Glyph glyph = glyphOf(command);
    action->setIcon(
        QIcon::fromTheme(QLatin1String(glyph.themeName), style()->standardIcon(glyph.fallback)));
    auto* button = new QToolButton(m_speedBar);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFixedSize(speedBarHeight, speedBarHeight);
    button->setFocusPolicy(Qt::NoFocus);
    // count() - 1 is the index of the trailing stretch, so each new button lands after the
    // previous ones.
    m_speedBarLayout->insertWidget(m_speedBarLayout->count() - 1, button);
}

void PictureEditor::addMenuSeparator() {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_menuActions << separator;
}

void PictureEditor::setLocked(bool locked) {
    m_locked = locked;
    updateCommandStates();
}

void PictureEditor::setSpeedBarVisible(bool visible) {
    m_speedBarEnabled = visible;
    updateSpeedBar();
}

bool PictureEditor::isSpeedBarShown() const {
    // All three conditions must hold: the subclass allows a speed bar, the user has not hidden it
    // from the menu, and the editor is at least minimumSpeedBarWidth wide, so a 200-pixel editor
    // shows none.
    return m_speedBarEnabled && m_speedBarWanted && width() >= minimumSpeedBarWidth;
}

bool PictureEditor::autoStretch() const {
    return m_view->autoStretch();
}

void PictureEditor::setAutoStretch(bool on) {
    // Going through the checkable action keeps its check mark in step with the view, because its
    // toggled signal reaches the view; editors without the command set the view directly.
    if (QAction* action = commandAction(Command::AutoStretch))
        action->setChecked(on);
    else
        m_view->setAutoStretch(on);
}

void PictureEditor::clearPicture() {
    if (m_locked)
        return;
    // clearByUser marks the field modified, so the emptied picture is written to the record when
    // stored, unlike clear().
    m_field.clearByUser();
    showPicture();
}

bool PictureEditor::loadPictureFile(const QString& path) {
    if (m_locked)
        return false;
    imaging::PictureResult result;
    {
        // The wait cursor lives only for the load, so it is gone before any error message appears.
        platform::WaitCursor wait;
        result = imaging::loadPictureFile(path);
    }
    if (!result.ok()) {
        platform::error(result.error);
        return false;
    }
    // loadFromFile flags the picture for storing even though isModified() stays false.
    m_field.loadFromFile(std::move(result.image));
    // Remembered as the starting path of later load and save dialogs.
    m_fileName = path;
    showPicture();
    emit pictureFileUsed(path);
    return true;
}

bool PictureEditor::savePictureFile(const QString& path) {
    if (isEmpty())
        return false;
    const imaging::SaveResult result = imaging::savePictureFile(picture(), path);
    if (!result.written) {
        platform::error(result.error);
        return false;
    }
    // The path is remembered and announced only if a file is found there after writing; the call
    // returns true either way.
    if (QFileInfo::exists(path)) {
        m_fileName = path;
        emit pictureFileUsed(path);
    }
    return true;
}

void PictureEditor::copyPicture() {
    if (isEmpty())
        return;
    platform::WaitCursor wait;
    imaging::copyPictureToClipboard(picture());
}

void PictureEditor::pastePicture() {
    // Returns without a message when the clipboard holds no picture.
    if (m_locked || !imaging::clipboardHasPicture())
        return;
    imaging::PictureResult result = imaging::pastePictureFromClipboard();
    if (!result.ok()) {
        platform::error(result.error);
        return;
    }
    m_field.replace(std::move(result.image));
    showPicture();
}

void PictureEditor::scanPicture() {
    if (m_locked)
        return;
    imaging::Scanner& source = scanner();
    if (!source.available()) {
        platform::error(QString::fromLatin1(imaging::noScannerMessage));
        return;
    }
    // A range of 0 to 0 turns the dialog into a busy indicator, and a minimum duration of 0 shows
    // it at once instead of after Qt's usual delay.
    QProgressDialog progress(tr("Scanning..."), tr("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    // The callback pumps the event loop so the dialog repaints and its Cancel button responds, and
    // answers true once the user has cancelled.
    const imaging::ScanResult result = source.acquire([&progress] {
        QCoreApplication::processEvents();
        return progress.wasCanceled();
    });
    progress.close();
    // A cancelled scan never touched the picture, so there is nothing to restore.
    if (result.status == imaging::ScanStatus::Failed)
        platform::error(result.error);
    // Cancelled and failed scans both stop here; only a Scanned result replaces the picture and
    // marks it modified.
    if (result.status != imaging::ScanStatus::Scanned)
        return;
    m_field.replace(result.image);
    showPicture();
}

QMenu* PictureEditor::createContextMenu() {
    // Refreshes the lock-dependent states first, then overrides Paste, Scan and SelectScanner with
    // what the clipboard and scanner allow right now.
    updateCommandStates();
    // The caller owns the returned menu; the actions it shows stay owned by the editor.
    auto* menu = new QMenu(this);
    menu->addActions(m_menuActions);
    if (QAction* paste = commandAction(Command::Paste))
        paste->setEnabled(!m_locked && imaging::clipboardHasPicture());
    for (Command command : {Command::Scan, Command::SelectScanner})
        if (QAction* action = commandAction(command))
            action->setEnabled(!m_locked && scanner().available());
    if (QAction* toggle = commandAction(Command::ToggleToolBar)) {
        // The toggle is hidden when the subclass allows no speed bar, and its label names what a
        // click will do.
        toggle->setVisible(m_speedBarEnabled);
        toggle->setText(m_speedBarWanted ? tr("Hide &Tool Bar") : tr("Show &Tool Bar"));
    }
    return menu;
}

void PictureEditor::clear() {
    // clear() resets both store flags, so a blank card has nothing to write.
    m_field.clear();
    showPicture();
}

void PictureEditor::loadField(const QByteArray& blob) {
    const QString damage = m_field.loadFromField(blob);
    // The view is refreshed before throwing, so a damaged field leaves an empty picture on screen
    // rather than the previous record's.
    showPicture();
    if (!damage.isEmpty())
        throw PictureFieldError(damage.toStdString());
}

void PictureEditor::showPicture() {
    m_view->setPicture(picture());
    emit pictureEdited();
}

void PictureEditor::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // A disabled widget gets no context menu, so disabling becomes locking: the editor re-enables
    // itself and only its changing commands go grey. The nested EnabledChange from
    // setEnabled(true) finds the editor enabled and does nothing.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        setEnabled(true);
        setLocked(true);
    }
}

void PictureEditor::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Width decides whether the speed bar fits, so it is rechecked on every resize.
    updateSpeedBar();
}

void PictureEditor::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
    // The menu's answers about the clipboard and the scanner do not hold for the speed bar.
    updateCommandStates();
}

void PictureEditor::runCommand(Command command) {
    switch (command) {
    case Command::Clear:
        clearPicture();
        break;
    case Command::Load:
        chooseAndLoad();
        break;
    case Command::Save:
        chooseAndSave();
        break;
    case Command::Copy:
        copyPicture();
        break;
    case Command::Paste:
        pastePicture();
        break;
    case Command::Capture:
        capture();
        break;
    case Command::Print:
        print();
        break;
    case Command::Scan:
        scanPicture();
        break;
    case Command::SelectScanner:
        selectScanner();
        break;
    case Command::FullScreen:
        openFullScreenView();
        break;
    case Command::ToggleToolBar:
        // Only the user's wish flips; isSpeedBarShown still needs the subclass's permission and
        // enough width.
        m_speedBarWanted = !m_speedBarWanted;
        updateSpeedBar();
        break;
    case Command::Help:
        platform::help().showTopic(helpTopic);
        break;
    // Handled by the toggled connection made in addCommand, so it never reaches this switch.
    case Command::AutoStretch:
        break;
    }
}

void PictureEditor::chooseAndLoad() {
    if (m_locked)
        return;
    // The dialog starts at the last used file, and an empty answer means the user cancelled.
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load Image From"), m_fileName, m_loadFilter);
    if (!path.isEmpty())
        loadPictureFile(path);
}

void PictureEditor::chooseAndSave() {
    if (isEmpty())
        return;
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save Image As"), m_fileName, m_saveFilter);
    if (!path.isEmpty())
        savePictureFile(path);
}

void PictureEditor::capture() {
    if (m_locked)
        return;
    const std::optional<QImage> captured = captureScreenArea(window());
    if (!captured)
        return;
    // The captured picture goes to the clipboard as well as into the field.
    imaging::copyPictureToClipboard(*captured);
    m_field.replace(*captured);
    showPicture();
}

void PictureEditor::print() {
    if (isEmpty())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    // The printable page area in device pixels is passed to printPicture as the size to lay the
    // picture out in.
    imaging::printPicture(painter, picture(),
                          printer.pageRect(QPrinter::DevicePixel).size().toSize());
}

void PictureEditor::selectScanner() {
    imaging::Scanner& source = scanner();
    const QList<imaging::ScannerDevice> devices = source.devices();
    if (devices.isEmpty()) {
        platform::error(QString::fromLatin1(imaging::noScannerMessage));
        return;
    }
    QStringList names;
    // Position of the currently selected device in the list, or 0 when none matches, so the dialog
    // preselects it.
    int current = 0;
    for (const imaging::ScannerDevice& device : devices) {
        if (device.name == source.selectedDevice())
            current = int(names.size());
        // A device with the description "Flatbed" and the name "dev1" is listed as "Flatbed
        // (dev1)", and one without a description shows its name alone.
        names << (device.description.isEmpty() ? device.name
                                               : device.description + " (" + device.name + ")");
    }
    bool chosen = false;
    const QString choice = QInputDialog::getItem(this, tr("Select Scanner"), tr("Scanner:"), names,
                                                 current, false, &chosen);
    // names holds one entry per device in the same order, so the chosen text's index finds its
    // device; Cancel changes nothing.
    if (chosen)
        source.selectDevice(devices.at(names.indexOf(choice)).name);
}

void PictureEditor::openFullScreenView() {
    if (isEmpty())
        return;
    TFullSlide slide(picture(), this);
    slide.exec();
}

void PictureEditor::updateCommandStates() {
    // Save, Copy, Print and FullScreen are left out because a locked editor may still use them;
    // they check for an empty picture themselves.
    for (Command command : {Command::Clear, Command::Load, Command::Paste, Command::Capture,
                            Command::Scan, Command::SelectScanner})
        if (QAction* action = commandAction(command))
            action->setEnabled(!m_locked);
}

void PictureEditor::updateSpeedBar() {
    m_speedBar->setVisible(isSpeedBarShown());
}

} // namespace media
