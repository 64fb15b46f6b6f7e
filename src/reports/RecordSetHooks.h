#pragma once

#include <functional>
#include <memory>

namespace store {
class RecordStore;
}

namespace reports {

// What a report asks of the window whose records it prints.
class RecordSetHooks {
public:
    virtual ~RecordSetHooks() = default;
    // Before the first record: the set covers every record of the sort order and filter, not
    // only those of the current letter.
    virtual void beforeReport() = 0;
    // After the report: the window's set as it was.
    virtual void afterReport() = 0;
    // After labels, which leave the window on `letter` rather than on the letter it showed;
    // hooks that know no letters just end the report.
    virtual void afterReportAt(char letter) {
        (void)letter;
        afterReport();
    }
};

// The main window registers its hooks while it is open; null when none are registered.
RecordSetHooks* recordSetHooks();
void setRecordSetHooks(std::unique_ptr<RecordSetHooks> hooks);

// Lifts the letter range of the browse set for a report while letter tabs are in force, and
// restores the letter afterwards. The window's letter and its way to a letter (which applies
// the letter's range) come as functions.
class LetterRangeLift : public RecordSetHooks {
public:
    LetterRangeLift(store::RecordStore& store, std::function<char()> currentLetter,
                    std::function<void(char)> goToLetter)
        : m_store(store), m_currentLetter(std::move(currentLetter)),
          m_goToLetter(std::move(goToLetter)) {}

    void beforeReport() override;
    void afterReport() override { afterReportAt(m_lifted); }
    void afterReportAt(char letter) override;

private:
    store::RecordStore& m_store;
    std::function<char()> m_currentLetter;
    std::function<void(char)> m_goToLetter;
    char m_lifted = 0;
};

} // namespace reports
