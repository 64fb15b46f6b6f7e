#pragma once

#include "ReplaceModel.h"
#include "_replace.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class TForm1;

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// Where a completed Replace is recorded: the database's name and a description such as
// "12 Records Replaced.". The maintenance log gives the window one of these.
using MaintenanceLogEntry =
    std::function<void(const QString& database, const QString& description)>;

// The main window's side of Replace: it opens the Replace window beside the window (made on
// first use, hidden when closed) and prepares and ends each pass over the window's records.
class WindowReplace : public QObject, public ReplaceHost {
    Q_OBJECT
public:
    WindowReplace(TForm1& window, store::RecordStore& store);
    ~WindowReplace() override;

    // Shows the Replace window, or brings it to the front.
    void open();
    // Hides it, as Find does when it opens.
    void hide();
    // Null until the window was first opened.
    TReplaceDlg* dialog() const { return m_dialog; }

    // ReplaceHost
    const store::RecordStore& recordStore() const override { return m_store; }
    bool readOnlyMode() const override;
    std::optional<ReplaceStart> beginReplace(bool fromFirstRecord) override;
    void endReplace() override;
    void logReplace(const QString& description) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<ReplaceField> fields() const;

    TForm1& m_window;
    store::RecordStore& m_store;
    QPointer<TReplaceDlg> m_dialog;
    // Stands on the card's record while a pass starts from it.
    std::unique_ptr<dbase::Cursor> m_start;
};
