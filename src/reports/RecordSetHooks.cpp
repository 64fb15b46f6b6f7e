/*
 * Holds the one registered set of report hooks and implements the letter-range lift, which
 * switches the store's letter tabs off for a report and back on afterwards.
 */
#include "RecordSetHooks.h"

#include "RecordStore.h"

namespace reports {
namespace {

std::unique_ptr<RecordSetHooks>& registeredHooks() {
    static std::unique_ptr<RecordSetHooks> hooks;
    return hooks;
}

// The store's letter tabs option: 0 uses them, 1 does not.
constexpr int kLetterTabsOn = 0;
constexpr int kLetterTabsOff = 1;

} // namespace

RecordSetHooks* recordSetHooks() {
    return registeredHooks().get();
}

void setRecordSetHooks(std::unique_ptr<RecordSetHooks> hooks) {
    registeredHooks() = std::move(hooks);
}

void LetterRangeLift::beforeReport() {
    m_lifted = 0;
    // m_lifted stays 0 when letter tabs are off, which tells afterReportAt that there is nothing
    // to restore.
    if (!m_store.LetterTabsActive())
        return;
    m_lifted = m_currentLetter();
    m_store.setLetterTabsOption(kLetterTabsOff);
    m_goToLetter('A');
}

void LetterRangeLift::afterReportAt(char letter) {
    if (!m_lifted)
        return;
    m_store.setLetterTabsOption(kLetterTabsOn);
    m_goToLetter(letter);
    m_lifted = 0;
}

} // namespace reports
