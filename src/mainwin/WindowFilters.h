#pragma once

#include "FilterDialogModel.h"
#include "_Filter.h"
#include "_Templ.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TForm1;

namespace store {
class RecordStore;
}

// The main window's side of the filter: the program's filter list and its templates, the
// filter command and the sort bar's template choices, applying the filter to every record,
// and what a restart brings back. While it lives, every record stored through the window's
// cursors gets its status from the filter.
class WindowFilters : public QObject {
    Q_OBJECT
public:
    // Reads filter.dat, the template list and the filter state of the last run, which the
    // store opens the database with.
    WindowFilters(TForm1& window, store::RecordStore& store);
    ~WindowFilters() override;

    TFilterList& list() { return m_list; }
    QStringList templateNames() const;
    // The fields the filter can use, as the dialogs offer them.
    QList<FilterField> fields() const;

    // The filter command: "Set Filter", then what it ended with.
    void B_FilterClick();
    // The sort bar's filter menu.
    void loadTemplate(int index);
    void saveAsTemplate();
    void deleteTemplate(int index);

    // Marks every record by the filter with a progress window, then shows the marked ones.
    // Refused in read-only mode. False when it did not run to its end.
    bool apply();

    // Writes filter.dat and the filter state; at the end of the run.
    void save();

private:
    QString settingsPath(const QString& fileName) const;
    void loadFilterFile();
    void saveFilterFile();
    FilterReading reading() const;
    QString sessionPath() const;

    TForm1& m_window;
    store::RecordStore& m_store;
    TFilterList m_list;
    TFilterTemplateList m_templates;
};
