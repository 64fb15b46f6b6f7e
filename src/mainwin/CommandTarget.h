#pragma once

#include <QRect>
#include <QStringList>

class QMenu;
class QPoint;
class QTabWidget;
class QWidget;

// The menus that a function key opens.
enum class KeyMenu { Display, RecordList, RecordCard, Header, PrimarySort, SecondarySort, Filter };

// What the main window's menus, speed bars and keys ask of the window. The window overrides
// the commands it carries out; the others answer that they are not available yet.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    virtual void B_NewClick();
    virtual void B_LoadClick();
    virtual void B_PrintClick();
    virtual void B_TableClick();
    virtual void B_HTMLClick();
    virtual void B_ExitClick() = 0;
    virtual void B_SearchClick();
    virtual void Replace1Click();
    virtual void B_OptionsClick();

    virtual void B_FirstClick() = 0;
    virtual void B_PgUpClick() = 0;
    virtual void B_PgDnClick() = 0;
    virtual void B_LastClick() = 0;
    virtual void Previous1Click() = 0;
    virtual void Next1Click() = 0;
    virtual void B_RSynchroClick() = 0;

    virtual void B_ExportClick();
    virtual void B_ImportClick();
    virtual void B_PasswordClick();
    virtual void B_MaintenanceClick();
    virtual void B_FilterClick();
    virtual void SortButton1Click();
    virtual void B_SummaryClick();

    // The card's record.
    virtual void B_RPrintClick();
    virtual void B_RDeleteClick();
    virtual void B_RUndoClick();
    virtual void B_RCopyClick();
    virtual void B_RPasteClick();
    // The record of a record list row.
    virtual void PrintRecord1Click(int row);
    virtual void Deleterecord1Click(int row);
    virtual void CopyRecord1Click(int row);
    virtual void PasteRecord1Click(int row);
    virtual void SaveToTemplate1Click();
    // The "Replace Record With Template" submenu, or null while there is none.
    virtual QMenu* replaceWithTemplateMenu() { return nullptr; }

    virtual void B_RCaptureClick();
    virtual void B_RGoClick();
    virtual void Go1Click(int row);
    virtual void IntoNewRecord1Click(int row);
    virtual void IntoCurrentRecord1Click();
    virtual void SponsorBtnClick();

    virtual void Help2Click();
    virtual void DisplayHints1Click();
    virtual void Manual1Click();
    virtual void HomePage1Click();
    virtual void Online1Click();
    virtual void EmailSupport1Click();
    virtual void B_AboutClick();

    // The record buttons' font and colours.
    virtual void Font1Click();
    virtual void Color1Click();

    // Ctrl+Alt+letter while letter tabs are in force.
    virtual void A_BtnClick(char letter);
    // The display settings menu's letter tab choices.
    virtual void letterTabsSettingChosen(bool enabled);
    // After a display mode change, for a window that lays itself out.
    virtual void displayModesChanged() {}

    virtual bool readOnlyMode() const = 0;
    virtual bool copyBufferHasRecord() const { return false; }
    virtual bool letterTabsInForce() const { return false; }
    virtual bool rowShowsRecord(int /*row*/) const { return false; }
    // One caption per user field of a row's record or of the copy buffer, as the listing
    // submenus show them.
    virtual QStringList rowFieldValues(int /*row*/) const { return {}; }
    virtual QStringList copyBufferFieldValues() const { return {}; }
    // The row that has the keyboard focus, or -1.
    virtual int focusedRow() const { return -1; }

    // The card pages and the field editors in field order, for the keyboard.
    virtual QTabWidget* cardPages() const = 0;
    virtual QList<QWidget*> fieldEditors() const = 0;

    // Where a key opens a menu: the global rectangle of the row `row`, the header or the
    // sort bar; an empty rectangle when there is none.
    virtual QRect menuAnchor(KeyMenu /*menu*/, int /*row*/) const { return {}; }
    // Opens the header menu or a sort bar menu at `at` (global).
    virtual void popUpBarMenu(KeyMenu /*menu*/, const QPoint& /*at*/) {}
};
