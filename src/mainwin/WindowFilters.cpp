/*
 * Connects the main window to the program's filter list and templates. The constructor reads the
 * template list, the filter file and the last session's state, then installs a store hook so each
 * record the store writes is evaluated by the filter. The filter command and template loading edit
 * m_list and write the filter file. They then either mark every record in one pass (apply) or only
 * switch the window's filter state. save writes the file and the session, and the destructor
 * removes the hook, which captures this.
 */
#include "WindowFilters.h"

#include "Directories.h"
#include "FieldLists.h"
#include "FilterSession.h"
#include "FilterTemplates.h"
#include "Options.h"
#include "PassProgress.h"
#include "RecordStore.h"
#include "SettingsFile.h"
#include "_Filtdlg.h"
#include "_Lookup.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Messages.h"
#include "platform/WaitCursor.h"
#include "unit1.h"

#include <QFile>

namespace {

// The settings file name that a damaged filter file is copied to, before the empty filter
// overwrites the original.
constexpr const char* kDamagedCopy = "filter.bad";

} // namespace

// m_list is declared before m_templates, so it is already constructed when the template list takes
// it.
WindowFilters::WindowFilters(TForm1& window, store::RecordStore& store)
    : m_window(window), m_store(store), m_templates(directories().settingsDirectory, m_list) {
    m_templates.LoadList(TFilterTemplateList::ListFileName);
    m_list.setReading(reading());
    loadFilterFile();
    const FilterSession session = FilterSession::read(sessionPath());
    // The stored integer is cast straight back to FilterState. filteredMode is on for every state
    // except Off.
    const auto state = static_cast<store::FilterState>(session.state);
    m_store.setFilterState(state);
    m_store.sortOrder().filteredMode = state != store::FilterState::Off;
    m_list.setFiltersApplied(session.applied);
    // The date reading is refreshed on each call, because the filter dialog can change the format
    // while the program runs.
    m_store.setStatusHook([this](dbase::Cursor& record) {
        m_list.setReading(reading());
        m_list.EvaluateRecord(record);
    });
}

WindowFilters::~WindowFilters() {
    // The hook captures this, so it is cleared before the object goes away.
    m_store.setStatusHook({});
}

QString WindowFilters::settingsPath(const QString& fileName) const {
    return settingsFilePath(directories().settingsDirectory, fileName);
}

QString WindowFilters::sessionPath() const {
    return settingsPath(FilterSession::fileNameFor(generalOptions().lastDatabaseFileName));
}

FilterReading WindowFilters::reading() const {
    return FilterReading::current(generalOptions().filterDateFormat);
}

void WindowFilters::loadFilterFile() {
    const QString path = settingsPath(TFilterList::FileName);
    // Only a Damaged result goes on; every other file state returns quietly.
    if (m_list.ReadFile(path) != TFilterList::FileState::Damaged)
        return;
    // The damaged file is kept for whoever wants to look at it: the empty filter replaces it
    // at the end of the run.
    const QString copy = settingsPath(kDamagedCopy);
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(copy);
    QFile::copy(path, copy);
    platform::error(tr("The Filter could not be read from %1; the Filter is empty.\rThe damaged "
                       "file was kept as %2.")
                        .arg(TFilterList::FileName, kDamagedCopy));
}

void WindowFilters::saveFilterFile() {
    if (!m_list.SaveToFile(settingsPath(TFilterList::FileName)))
        platform::error(tr("Error Saving Filter to a file."));
}

void WindowFilters::save() {
    saveFilterFile();
    FilterSession session;
    // Stored as an integer, which the constructor casts back.
    session.state = static_cast<int>(m_store.filterState());
    session.applied = m_list.filtersApplied();
    session.write(sessionPath());
}

QStringList WindowFilters::templateNames() const {
    QStringList names;
    for (int i = 0; i < m_templates.Count(); ++i)
        names << m_templates.Item(i).name;
    return names;
}

QList<FilterField> WindowFilters::fields() const {
    QList<FilterField> fields = filterFields(fieldCaptions(), m_store.browse().columns());
    const FieldModel& model = m_window.fields();
    for (FilterField& field : fields) {
        // The store column minus 2 gives the card's field index. Columns past the card's fields
        // get no item list, and the lookup's items are read only when the dialog asks.
        const int index = field.column - 2;
        if (index >= model.count())
            continue;
        if (auto* lookup = qobject_cast<TLookup*>(model.field(index).editor))
            field.lookupItems = [lookup] { return lookup->items(); };
    }
    return fields;
}

void WindowFilters::B_FilterClick() {
    RecordCard* card = m_window.card();
    if (!card || !card->CommitBeforeCommand())
        return;
    // The dialog edits m_list directly, so these conditions let Cancel restore the list as it was.
    const QList<TFilter> before = m_list.conditions();
    const int state = static_cast<int>(m_store.filterState());
    TFilterDlg dialog(m_list, m_templates, fields(), state, generalOptions().filterDateFormat,
                      &m_window);
    dialog.exec();
    // The date format is a setting of its own, kept whichever way the dialog ended.
    generalOptions().filterDateFormat = static_cast<std::int16_t>(dialog.dateFormat());
    m_list.setReading(reading());
    // Apply writes the file and marks every record. Ok writes the file and only switches the state
    // when the dialog's scope differs from the state it opened with; no pass runs.
    switch (dialog.outcome()) {
    case TFilterDlg::Outcome::Cancelled:
        m_list.setConditions(before);
        return;
    case TFilterDlg::Outcome::Apply:
        saveFilterFile();
        apply();
        return;
    case TFilterDlg::Outcome::Ok:
        saveFilterFile();
        if (dialog.scope() != state)
            m_window.applyFilterState(static_cast<store::FilterState>(dialog.scope()));
        return;
    }
}

void WindowFilters::loadTemplate(int index) {
    RecordCard* card = m_window.card();
    // An out-of-range index or a card that will not commit does nothing. A template that fails to
    // load leaves the file unwritten and runs no pass.
    if (index < 0 || index >= m_templates.Count() || !card || !card->CommitBeforeCommand())
        return;
    if (!loadFilterTemplate(m_templates, m_list, m_templates.Item(index).name))
        return;
    saveFilterFile();
    apply();
}

void WindowFilters::saveAsTemplate() {
    saveFilterTemplate(m_templates);
}

void WindowFilters::deleteTemplate(int index) {
    deleteFilterTemplate(m_templates, index);
}

// A database error during the pass restores the previous filter state and reports the error.
// Otherwise a full pass shows Normal and a stopped one Off. Records skipped because another
// station held them are reported only after a full pass.
bool WindowFilters::apply() {
    if (m_window.readOnlyMode()) {
        // The statuses live in the shared table, where this station may not write.
        platform::information(
            tr("A Filter cannot be applied in Read Only Mode!\rThe Filter is kept; Normal and "
               "Reversed Filter show the records as they were marked last."));
        return false;
    }
    RecordCard* card = m_window.card();
    if (!card)
        return false;
    const store::FilterState previous = m_store.filterState();
    // The card's record lock would keep the pass from marking it.
    card->closeCardCursor();
    m_list.setReading(reading());
    StatusPass::Outcome outcome;
    QString failure;
    {
        // This scope ends the wait cursor and destroys the progress window before any message box
        // appears.
        const platform::WaitCursor wait;
        PassProgress progress(tr("Applying Filter - Please Wait..."), &m_window);
        progress.show();
        try {
            outcome = m_list.ApplyToAll(
                m_store, [&progress](int done, int total) { return progress.step(done, total); });
        } catch (const dbase::DbError& error) {
            failure = QString::fromStdString(error.what());
        }
    }
    if (!failure.isEmpty()) {
        m_window.applyFilterState(previous);
        platform::error(tr("The Filter could not be applied!\r") + failure);
        return false;
    }
    // A stopped pass leaves some records marked by the old filter: all records are shown.
    m_window.applyFilterState(outcome.stopped ? store::FilterState::Off
                                              : store::FilterState::Normal);
    if (!outcome.stopped && outcome.skipped > 0)
        platform::information(tr("%1 Record(s) Skipped - In Use By Someone Else.\rTheir status "
                                 "was not changed by this Filter.")
                                  .arg(outcome.skipped));
    // True only for a pass that ran to its end; a failed pass has already returned false above.
    return !outcome.stopped;
}
