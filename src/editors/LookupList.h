#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

// The list tables of the lookup fields: small dBASE tables in the open database's directory,
// one value per row in column 0, made from the template "list.dbf" of the program directory.
namespace lookup {

// Where a list table lives and where its template is.
struct ListPlace {
    std::filesystem::path databaseDirectory;
    std::filesystem::path programDirectory;
};

// Makes a missing list table as a copy of the template, table and index together. A list
// table that exists is never replaced, even when it cannot be opened: it may be damaged or
// held exclusively by another station, and its values must not be lost. When the copy fails
// shows "Error! Could not create a list file: " and the target path. Answers whether the list
// table exists afterwards.
bool ensureListTable(const ListPlace& place, const std::string& fileName);

// Whether `items` holds `text`, ignoring letter case.
bool containsIgnoringCase(const QStringList& items, const QString& text);

// One list table as a lookup editor uses it: opened only for one load or one append.
class LookupList {
public:
    LookupList(std::filesystem::path databaseDirectory, std::string fileName);

    const std::filesystem::path& databaseDirectory() const { return m_databaseDirectory; }
    const std::string& fileName() const { return m_fileName; }

    // Column 0 of every row in physical order; empty when the table cannot be read.
    QStringList loadItems() const;
    // Appends a row holding `value`; false, with nothing written, when the table refuses.
    bool append(const QString& value) const;

private:
    std::filesystem::path m_databaseDirectory;
    std::string m_fileName;
};

} // namespace lookup
