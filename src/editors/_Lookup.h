#pragma once

#include "LookupList.h"

#include <QComboBox>
#include <QPointer>
#include <optional>

// A text field that offers the values of its lookup list table, completes typed text from
// them (the Auto-Fill option) and adds a new value to the list when the field is left.
class TLookup : public QComboBox {
    Q_OBJECT
public:
    explicit TLookup(QWidget* parent = nullptr);
    ~TLookup() override;

    // Where list tables live (the open database's directory) and where their template
    // "list.dbf" is. A bound editor moves to a new database directory at once.
    void setDirectories(const QString& databaseDirectory, const QString& programDirectory);
    // The list table's file name, e.g. "list1.dbf"; empty for none. Assigning another name
    // binds the editor to it as soon as the directories are known: a missing list table is
    // made from the template, and the items are loaded.
    void setSource(const QString& listTableName);
    const QString& source() const { return m_source; }
    // Another lookup showing the same list, reloaded whenever this one adds a row.
    void setTwin(TLookup* twin) { m_twin = twin; }

    // Reads the list table afresh; the edit text stays as it is.
    void loadItems();
    QStringList items() const;
    // Adds the edit text to the items and to the list table, unless it is empty or already
    // listed in any letter case.
    void addCurrentValue();
    // Shows a value read from a record. It is not the user's: a value deleted from the list
    // does not come back by showing a record that holds it.
    void setStoredText(const QString& text);
    // Adds the edit text only when the user typed or changed it since it was shown or added.
    // Runs when the field is left, when the card is stored and when the editor is destroyed.
    void addChangedValue();

    // The Auto-Fill option, shared by every lookup field.
    static bool autoFill();
    static void toggleAutoFill();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void bind();
    // Completes the text from the first item that begins with the text before the caret
    // followed by `typed`; false when none does.
    bool completeFrom(const QString& typed);
    void showItems(const QStringList& values);
    void insertItemSorted(const QString& value);

    lookup::ListPlace m_place;
    QString m_source;
    std::optional<lookup::LookupList> m_list;
    QString m_storedText;
    QPointer<TLookup> m_twin;
};
