#pragma once

#include "CardDecorations.h"
#include "ColorScheme.h"
#include "CommandTarget.h"
#include "FieldModel.h"
#include "LetterTabs.h"
#include "Options.h"
#include "RecordCard.h"
#include "RecordList.h"
#include "RecordOperations.h"
#include "WindowReplace.h"
#include "_Index.h"

#include <QMainWindow>
#include <QStyle>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractButton;
class QFrame;
class QPushButton;
class TFormatedButton;
class QLabel;
class QTabWidget;
class QToolButton;
class QSplitter;
class LetterBar;
class TSortButton;
class TVelkaHeader;
class RecordTemplateMenus;
class WindowCommands;
class WindowFind;
class WindowFilters;

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
enum class FilterState : std::uint8_t;
}

// The engine's main window: an open book with the record list on the left page and the
// record card on the right. It knows no field of its own: the product's window places the
// editors on the card pages, and the window finds them there.
class TForm1 : public QMainWindow,
               public CardView,
               public CommandTarget,
               public RecordCommandsHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    static constexpr int kCardPages = 4;
    QWidget* cardPage(int index) const { return m_pagePanels.at(index); }
    const FieldModel& fields() const { return m_fields; }
    QTabWidget* notebook() const { return m_notebook; }
    // Null until the database is open.
    RecordCard* card() const { return m_card.get(); }
    bool databaseOpen() const { return m_databaseOpen; }
    const RecordList& recordList() const { return m_list; }
    const QList<TFormatedButton*>& recordRows() const { return m_rows; }
    int selectedRow() const { return m_selectedRow; }

    // Page commands of the record list.
    void B_FirstClick() override;
    void B_PgUpClick() override;
    void B_PgDnClick() override;
    void B_LastClick() override;
    // Brings the record list to the card's record.
    void B_RSynchroClick() override;
    void clickRow(int row);
    // Moves the card to the previous (next) record, across letters with letter tabs.
    void Previous1Click() override;
    void Next1Click() override;
    void B_NewClick() override;
    // "Load Database": after the card is stored, the database manager; the database chosen
    // there replaces the open one.
    void B_LoadClick() override;
    // "Database Maintenance" on the open database; afterwards the database opens again when
    // the maintenance changed it.
    void B_MaintenanceClick() override;
    void runMaintenance(bool fromReminder);
    void B_ExitClick() override;
    void SortButton1Click() override;
    void B_PasswordClick() override;
    // The options as far as this version has them: security and user accounts.
    void B_OptionsClick() override;
    // Opens the search window, or brings it to the front.
    void B_SearchClick() override;
    // The table view over the browse set; the window hides until it closes.
    void B_TableClick() override;
    // The HTML report wizard, on the browse set while this window is hidden.
    void B_HTMLClick() override;
    WindowFind* find() const { return m_find.get(); }
    // Opens the Replace window, or brings it to the front; an open search window closes.
    void Replace1Click() override;
    // Null until Replace was first used.
    WindowReplace* replace() const { return m_replace.get(); }
    // Where completed Replace passes are recorded; none until the maintenance log is given.
    void setMaintenanceLog(MaintenanceLogEntry log) { m_maintenanceLog = std::move(log); }
    const MaintenanceLogEntry& maintenanceLog() const { return m_maintenanceLog; }
    // Puts the list on the page that holds the browse set's record `position` and shows that
    // record on the card.
    void showFoundRecord(int position);
    void B_ExportClick() override;
    void B_ImportClick() override;
    // The records grouped by a field, as a list and as graphs.
    void B_SummaryClick() override;

    // Commands on one record: the card's, or a record list row's.
    void B_PrintClick() override { onRecords(&RecordOperations::B_PrintClick); }
    void B_RPrintClick() override { onRecords(&RecordOperations::B_RPrintClick); }
    void B_RDeleteClick() override { onRecords(&RecordOperations::B_RDeleteClick); }
    void B_RUndoClick() override { onRecords(&RecordOperations::B_RUndoClick); }
    void B_RCopyClick() override { onRecords(&RecordOperations::B_RCopyClick); }
    void B_RPasteClick() override { onRecords(&RecordOperations::B_RPasteClick); }
    void PrintRecord1Click(int row) override {
        onRecords(&RecordOperations::PrintRecord1Click, row);
    }
    void Deleterecord1Click(int row) override {
        onRecords(&RecordOperations::Deleterecord1Click, row);
    }
    void CopyRecord1Click(int row) override { onRecords(&RecordOperations::CopyRecord1Click, row); }
    void PasteRecord1Click(int row) override {
        onRecords(&RecordOperations::PasteRecord1Click, row);
    }
    void SaveToTemplate1Click() override { onRecords(&RecordOperations::SaveToTemplate1Click); }
    QMenu* replaceWithTemplateMenu() override { return m_cardReplaceMenu; }
    bool copyBufferHasRecord() const override;
    QStringList rowFieldValues(int row) const override;
    QStringList copyBufferFieldValues() const override;
    // The record list's font and colours.
    void Font1Click() override;
    void Color1Click() override;
    RecordOperations* recordOperations() const { return m_records.get(); }
    CardDecorations* decorations() const { return m_decorations; }

    // Letter tabs. A letter tab's click, and Ctrl+Alt+letter: only while letter tabs are in force.
    void A_BtnClick(char letter) override;
    // Shows the letter's records on the list from its first page.
    void GoToLetter(char letter);
    // The display setting: letter tabs enabled or disabled.
    void SetLetterTabsEnabled(bool enabled);
    // Where the letter bar stands: 0 between the pages, 1 right of the right page.
    void placeLetterBar(int location);
    const LetterTabs* letterTabs() const { return m_letters.get(); }
    LetterBar* letterBar() const { return m_letterBar; }

    TVelkaHeader* header() const { return m_header; }
    TSortButton* sortBar() const { return m_sortBar; }
    // Takes a sort order chosen on the sort bar (or in the sort dialog) after the card's
    // record is stored, and shows the first record of letter 'A' in it.
    void ChooseSortOrder(const store::SortColumns& order);
    // Runs after the sort order changed (or may have): switches the browse cursor to its index.
    void ApplySortChange();
    void ChooseFilterState(int state);
    // The filter command: the "Set Filter" dialog, then what it ended with.
    void B_FilterClick() override;
    // Null until the database is open.
    WindowFilters* filters() const { return m_filters.get(); }
    // Rebuilds the browse set for the filter state and shows its first record; the card was
    // stored and its table handle may be closed.
    void applyFilterState(store::FilterState state);

    void setPositionLabels(const QString& position, const QString& percentage) override;
    void setStatusText(const QString& text) override;
    void setNavigationEnabled(bool previous, bool next) override;
    void setEditorsEnabled(bool enabled) override;
    void showDamagedFields(const QList<int>& fields) override;
    void focusField(int field) override;
    // The desktop session is about to end: the card is stored as a close stores it; false
    // asks the session to stay.
    bool QueryEndSession();

    // What the menus, speed bars and keys ask of the window.
    void letterTabsSettingChosen(bool enabled) override { SetLetterTabsEnabled(enabled); }
    void displayModesChanged() override { placeLetterBar(generalOptions().letterTabsLocation); }
    // Read-only rights on a public database: the one question every writing command asks.
    bool readOnlyMode() const override;
    bool letterTabsInForce() const override { return m_letters && m_letters->inForce(); }
    bool rowShowsRecord(int row) const override;
    int focusedRow() const override;
    QTabWidget* cardPages() const override { return m_notebook; }
    QList<QWidget*> fieldEditors() const override;
    QRect menuAnchor(KeyMenu menu, int row) const override;
    void popUpBarMenu(KeyMenu menu, const QPoint& at) override;
    void refreshRecordList() override;
    // Records were added, deleted or rewritten outside the card (paste, delete): positions in
    // the browse set may have moved, so the list forgets where it stood and refills.
    void recordsChanged() override;
    int listTop() const override { return m_list.listTop(); }
    char currentLetter() const override;
    void focusRecordList() override;
    void focusFirstField() override;
    void copyBufferFilled() override;
    void templatesChanged() override;
    // The row columns follow the header's sections.
    void VelkaHeader1HChange();
    void applyColors(const ColorScheme& colors);

protected:
    // Called by the product's window once its editors are on the card pages.
    void finishCreation();
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createLeftPage();
    QWidget* createPageBar();
    QWidget* createRightPage();
    void layoutRows();
    void addRow();
    void applyRowColors(TFormatedButton* row) const;
    int rowHeight() const;
    ListColumn columnOfField(int index) const;
    QList<ListColumn> listColumns() const;
    int recordCount() const;
    void updatePageCommands(int count);
    void createLetterBar();
    void openBrowseSet();
    void updateSortChoices();
    // After the record store switched the browse cursor to another index.
    void indexChanged();
    void resetLetterTabs();
    void showLetterTabs();
    void layoutLeftPage();
    void applyCaptions();
    void createRecordOperations();
    // The record commands wait for the open database.
    template <typename... Args>
    void onRecords(void (RecordOperations::*command)(Args...), Args... args) {
        if (m_records)
            (m_records.get()->*command)(args...);
    }
    void updateRecordCommands();
    QStringList fieldValueCaptions(const dbase::Cursor& cursor) const;
    void editLookupList(QWidget* editor);
    void applyDateFormats();
    // The database opens in the filter state it was left in, or without a filter.
    bool openDatabase(bool withLastFilterState = true);
    // Closes the open database and opens `fileName` in `directory`, or the open one again
    // when that fails. Another database starts without a filter; the same one opened again
    // keeps its filter state when asked.
    void switchDatabase(const QString& directory, const QString& fileName,
                        bool keepFilterState = false);
    // Export or import with the program's dialogs; true once an import began writing records.
    bool exchangeRecords(bool importing);
    void updateCaption();
    void restorePlacement();
    void saveSettings();
    QString pageOrderPath() const;
    // Hides the window while `work` uses the browse set (the table view, the HTML wizard), then
    // shows the first record of the letter it showed.
    void runOnBrowseSet(const std::function<void()>& work);

    FieldModel m_fields;
    ColorScheme m_colors;
    std::unique_ptr<store::RecordStore> m_store;
    std::unique_ptr<RecordCard> m_card;
    bool m_databaseOpen = false;
    bool m_shownOnce = false;
    int m_designedPageWidth = 0;
    // The list is filled only while this is set; a change of index clears it for its duration.
    bool m_listShown = true;

    QSplitter* m_splitter = nullptr;
    QFrame* m_leftPage = nullptr;
    QWidget* m_rowArea = nullptr;
    TSortButton* m_sortBar = nullptr;
    TVelkaHeader* m_header = nullptr;
    LetterBar* m_letterBar = nullptr;
    QWidget* m_leftSide = nullptr;
    std::unique_ptr<LetterTabs> m_letters;
    QList<TFormatedButton*> m_rows;
    RecordList m_list;
    int m_selectedRow = -1;
    int m_clickedRow = -1;
    enum PageCommand { First, PageUp, PageDown, Last, PageCommandCount };
    std::array<QAbstractButton*, PageCommandCount> m_pageButtons{};
    QAbstractButton* m_siteButton = nullptr;
    QWidget* m_pageBar = nullptr;
    QFrame* m_rightPage = nullptr;
    QTabWidget* m_notebook = nullptr;
    QList<QWidget*> m_pagePanels;
    WindowCommands* m_commands = nullptr;
    CardDecorations* m_decorations = nullptr;
    bool m_editorsLocked = false;
    std::unique_ptr<StandardRecordDialogs> m_recordDialogs;
    std::unique_ptr<RecordOperations> m_records;
    RecordTemplateMenus* m_templateMenus = nullptr;
    QMenu* m_cardReplaceMenu = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_statusLine = nullptr;
    std::unique_ptr<WindowFind> m_find;
    std::unique_ptr<WindowReplace> m_replace;
    MaintenanceLogEntry m_maintenanceLog;
    std::unique_ptr<WindowFilters> m_filters;
};
