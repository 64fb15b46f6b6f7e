#include "WindowReplace.h"

#include "FieldLists.h"
#include "RecordStore.h"
#include "TemplateLayout.h"
#include "WindowFilters.h"
#include "WindowFind.h"
#include "_FindDlg.h"
#include "_Lookup.h"
#include "_replace.h"
#include "dbase/Cursor.h"
#include "dbase/DbError.h"
#include "platform/Cp1252.h"
#include "unit1.h"

#include <QEvent>

WindowReplace::WindowReplace(TForm1& window, store::RecordStore& store)
    : m_window(window), m_store(store) {
    // A hidden window (in the tray, for instance) leaves no Replace window behind.
    m_window.installEventFilter(this);
}

WindowReplace::~WindowReplace() {
    delete m_dialog;
}

std::vector<ReplaceField> WindowReplace::fields() const {
    std::vector<ReplaceField> fields =
        replaceFields(fieldCaptions(), m_store.browse().columns(), dateFormats());
    const FieldModel& layout = m_window.fields();
    for (ReplaceField& field : fields) {
        const int index = field.column - store::kFirstUserColumn;
        if (index < layout.count())
            if (const auto* lookup = qobject_cast<const TLookup*>(layout.field(index).editor))
                field.choices = lookup->items();
    }
    return fields;
}

void WindowReplace::open() {
    std::vector<ReplaceField> current = fields();
    // The window keeps its choices from one opening to the next, unless the fields were renamed
    // meanwhile (another database, other captions).
    if (m_dialog && !m_dialog->isVisible()) {
        QStringList names;
        for (const ReplaceField& field : current)
            names << field.name;
        if (names != m_dialog->model().fieldItems())
            delete m_dialog;
    }
    if (!m_dialog) {
        m_dialog = new TReplaceDlg(*this, std::move(current), &m_window);
        m_dialog->placeBeside(&m_window);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void WindowReplace::hide() {
    if (m_dialog)
        m_dialog->close();
}

bool WindowReplace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Hide)
        hide();
    return QObject::eventFilter(watched, event);
}

bool WindowReplace::readOnlyMode() const {
    return m_window.readOnlyMode();
}

std::optional<ReplaceStart> WindowReplace::beginReplace(bool fromFirstRecord) {
    RecordCard* card = m_window.card();
    if (!card || !card->SaveCurrentRecord())
        return std::nullopt;
    // Both windows walk the window's records: only one of them may.
    if (WindowFind* find = m_window.find(); find && find->dialog())
        find->dialog()->close();
    m_window.setEnabled(false);
    ReplaceStart start{m_store.filterState(), m_store.browse().activeTag(), nullptr};
    if (!fromFirstRecord) {
        // A card without a record (the new-record slot) leaves nothing to start from: the
        // start cursor then stays closed.
        m_start = m_store.createRecordCursor();
        const dbase::Cursor* shown = card->cardCursor();
        if (shown && shown->hasRecord() && !card->isNewRecord()) {
            try {
                m_start->open(dbase::OpenMode::Shared);
                m_start->goToRecordOf(*shown);
            } catch (const dbase::DbError&) {
                m_start->close();
            }
        }
        start.startAt = m_start.get();
    }
    // The card's record lock would keep the pass from writing it.
    card->closeCardCursor();
    // The statuses are the pass's now: saving a record no longer evaluates the filter.
    if (WindowFilters* filters = m_window.filters())
        filters->list().setFiltersApplied(false);
    return start;
}

void WindowReplace::endReplace() {
    m_start.reset();
    m_window.setEnabled(true);
    m_window.applyFilterState(m_store.filterState());
}

void WindowReplace::logReplace(const QString& description) {
    const MaintenanceLogEntry& log = m_window.maintenanceLog();
    if (!log)
        return;
    dbase::Cursor& master = m_store.master();
    log(master.hasRecord() ? platform::cp1252::toUnicode(master.text(1)) : QString(), description);
}
