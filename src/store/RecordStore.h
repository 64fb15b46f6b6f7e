#pragma once

#include "_Index.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"

#include <array>
#include <bitset>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The tables of the open database: the record table seen through the browse cursor, the
// copy table and the master table with the record-number counter. It opens them shared,
// repairs a damaged index silently, recovers an unreadable record table, numbers new records
// and keeps the sort order and the letter ranges of the browse cursor.
namespace store {

enum class FilterState : std::uint8_t { Off = 0, Normal = 1, Reversed = 2 };

class RecordStore {
public:
    explicit RecordStore(std::filesystem::path programDirectory);
    ~RecordStore();

    // The cursors for `tableFileName` in `databaseDirectory`; they open with OpenDatabase.
    void CreateCursors(const std::filesystem::path& databaseDirectory,
                       const std::string& tableFileName);
    bool OpenDatabase();
    void CloseAll();

    const std::filesystem::path& programDirectory() const { return m_programDirectory; }
    const std::filesystem::path& databaseDirectory() const { return m_directory; }
    const std::string& tableFileName() const { return m_tableFileName; }
    dbase::Cursor& browse() { return *m_browse; }
    dbase::Cursor& copy() { return *m_copy; }
    dbase::Cursor& master() { return *m_master; }
    // A new cursor on the record table, for the card.
    std::unique_ptr<dbase::Cursor> createRecordCursor() const;
    // Numbers new records and writes their status; the card cursor gets it too.
    void attachHooks(dbase::Cursor& cursor);
    // Writes the status of every record stored through a cursor with the hooks (the filter's);
    // an empty hook writes none.
    void setStatusHook(dbase::Cursor::Hook hook) { m_statusHook = std::move(hook); }

    bool OpenTableWithRetry(std::unique_ptr<dbase::Cursor>& cursor, const std::string& fileName,
                            dbase::OpenMode mode);
    bool OpenWithIndexRepair(dbase::Cursor& cursor, dbase::OpenMode mode, bool regenerate);
    void CreateFromTemplate(const std::filesystem::path& directory, const std::string& fileName,
                            bool keepIndexTags) const;

    static std::uint64_t RecordCount(dbase::Cursor& cursor);
    // Record n (0-based) of the cursor's set, or the end-of-set state past the last.
    static bool GoToRecord(dbase::Cursor& cursor, std::uint64_t n);

    void AssignRecordNumber(dbase::Cursor& cursor);
    void EnsureMasterRow(const std::string& fileName);
    // A table filled by another program may hold numbers above the counter: the counter is
    // raised to the highest record number, so the next new record gets a free one.
    void RaiseCounterAboveRecords();
    void SetCounter(const std::string& fileName, long counter);

    // The letter tab of the cursor's record: 0 unless the primary sort column is text.
    char RecordLetter(const dbase::Cursor& cursor) const;

    // The copy buffer, the copy table's first record, holds a record only after a copy made
    // in this run: the table keeps its record from earlier runs.
    bool bufferFilled() const { return m_bufferFilled; }
    void setBufferFilled() { m_bufferFilled = true; }
    // Copies the user columns of browse record `position` (0-based) into the copy buffer.
    bool CopyToBuffer(std::uint64_t position);
    // Copies the copy buffer into browse record `position`, or into a new record past the last.
    bool PasteFromBuffer(std::uint64_t position);
    // The copy cursor on the copy buffer's record.
    dbase::Cursor& GoToBuffer();
    // Record template `index` is the copy table's record after the buffer and the templates
    // before it. False when the copy table has no such record.
    bool GoToTemplate(int index);
    // The same record, made (with any missing ones before it) when it is missing, so that
    // templates and records stay paired.
    dbase::Cursor& GoToTemplateForWriting(int index);
    // Deletes the cursor's record under its lock, counting its letter out. A record that another
    // station holds stays: "Record in use - not Deleted!".
    bool DeleteRecord(dbase::Cursor& cursor);
    // Removes deleted records; needs the table exclusively. An open cursor is reopened shared.
    bool PackTable(dbase::Cursor& table, bool regenerateIndexes);

    // Sort order and ranges.
    TIndex& sortOrder() { return m_sortOrder; }
    FilterState filterState() const { return m_filterState; }
    void setFilterState(FilterState state) { m_filterState = state; }
    void setLetterTabsOption(int option) { m_letterTabsOption = option; }
    bool LetterTabsActive() const;
    bool ApplySortOrder();
    std::string FindOrCreateTag();
    bool ApplyLetterRange(dbase::Cursor& cursor, char letter);
    void CountLetters();
    // A record moved from one letter to another (0: none, for a new or deleted record).
    void AdjustLetterCounts(char oldLetter, char newLetter);
    std::uint32_t letterCount(char letter) const;
    // The letter's count as the browse set now holds it (another station may have changed it).
    void RecountLetter(char letter, std::uint32_t count);
    void setQuietIndexErrors(bool quiet) { m_quietIndexErrors = quiet; }
    // Run after the browse cursor was reopened on a new sort index.
    void setAfterIndexHook(std::function<void()> hook) { m_afterIndex = std::move(hook); }

    // Declared decimals of numeric columns: two are shown when a column has any.
    int shownDecimals(int column) const;
    bool isTextColumn(int column) const { return column >= 0 && m_textColumns.test(column); }
    bool isMemoColumn(int column) const { return column >= 0 && m_memoColumns.test(column); }
    bool isPictureColumn(int column) const { return column >= 0 && m_pictureColumns.test(column); }

    static std::filesystem::path sortOrderFile(const std::filesystem::path& directory,
                                               const std::string& tableFileName);

private:
    bool OpenMaster();
    bool OpenCopyTable();
    bool OpenRecordTable();
    void rememberColumns();
    void replaceIndexFromTemplate(const std::filesystem::path& directory,
                                  const std::string& fileName) const;
    bool recreateTable(std::unique_ptr<dbase::Cursor>& cursor, const std::string& fileName,
                       const std::string& templateName);
    long highestRecordNumber();
    bool findMasterRow(const std::string& fileName);
    // Moves the copy cursor to its record `index` (0-based), appending empty ones up to it.
    dbase::Cursor& copyRecordForWriting(int index);
    static void copyUserColumns(const dbase::Cursor& from, dbase::Cursor& to);
    std::string makeRoomForTag(dbase::Cursor& exclusive);
    static int tagOptions(const dbase::TagInfo& tag);

    std::filesystem::path m_programDirectory;
    std::filesystem::path m_directory;
    std::string m_tableFileName;
    std::unique_ptr<dbase::Cursor> m_browse;
    std::unique_ptr<dbase::Cursor> m_copy;
    std::unique_ptr<dbase::Cursor> m_master;
    std::optional<dbase::ErrorKind> m_lastOpenError;

    std::bitset<256> m_textColumns;
    std::bitset<256> m_memoColumns;
    std::bitset<256> m_pictureColumns;
    std::array<int, 256> m_decimals{};

    TIndex m_sortOrder;
    FilterState m_filterState = FilterState::Off;
    int m_letterTabsOption = 0;
    bool m_quietIndexErrors = false;
    bool m_bufferFilled = false;
    std::array<std::uint32_t, 26> m_letterCounts{};
    std::function<void()> m_afterIndex;
    dbase::Cursor::Hook m_statusHook;
};

// The name the damaged files of a table are kept under: "bad$$$", or "bad$$$" and the
// lowest number that no file of `directory` uses yet, so that no earlier damaged table is lost.
std::string freeBadName(const std::filesystem::path& directory);

} // namespace store
