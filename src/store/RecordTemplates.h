#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {
class Cursor;
}

namespace store {

class RecordStore;

// The record templates new records can start from: their names in the list file
// "records.tml" (one per line, in template order) and their values in the copy table, where
// template i is the record after the copy buffer and the templates before it.
class RecordTemplates {
public:
    static constexpr const char* ListFileName = "records.tml";
    // Stands for using no template; never a template's name.
    static constexpr const char* Blank = "Blank";
    // Day number 1 in a template's date column: the template fills in the day it is used.
    static constexpr const char* TodayMarker = "18991231";

    RecordTemplates(RecordStore& store, QString listPath);

    // A missing or unreadable list file gives no templates. Other stations share the file, so
    // it is read again before every change and written only by a change.
    void Load();

    const QStringList& names() const { return m_names; }
    int count() const { return static_cast<int>(m_names.size()); }
    // The index of the template named exactly `name`, or -1.
    int Find(const QString& name) const;
    static bool isAllowedName(const QString& name);
    // Appends a template to the list as the file now holds it and rewrites the file; -1,
    // changing nothing, when the name is not allowed or already listed, or the list cannot be
    // written.
    int Add(const QString& name);
    // Removes the template of that index in the list as this station read it, found again by
    // its name in the file as it is now, with its record; the templates after it move up one
    // place. A template another station removed already is gone (true). A record that another
    // station is writing stays with its template (false). Packing the copy table needs it
    // exclusively and says so when another station has it open.
    bool Delete(int index);

    // The copy cursor on the template's record; false when the record is missing.
    bool GoTo(int index);
    // The template's record, ready to be written.
    dbase::Cursor& RecordForWriting(int index);
    // Date columns holding the marker day, which the template fills with the day it is used.
    void MarkToday(int index, const QList<int>& dateColumns);
    QList<int> TodayColumns(int index, const QList<int>& dateColumns);

private:
    bool Save() const;

    RecordStore& m_store;
    QString m_listPath;
    QStringList m_names;
};

} // namespace store
