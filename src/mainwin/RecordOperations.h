#pragma once

#include "PrintChooser.h"
#include "RecordTemplateForm.h"
#include "RecordTemplates.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class FieldModel;
class QWidget;
class RecordCard;

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// What the record commands need from the window around the card.
class RecordCommandsHost {
public:
    virtual ~RecordCommandsHost() = default;
    // The position the record list's first row shows.
    virtual int listTop() const = 0;
    // Records of the browse set were deleted, added or changed where they stand: the record
    // list is refilled, and nothing remembered about the set's positions still holds.
    virtual void recordsChanged() = 0;
    // The letter tab in force, 'A'..'Z'.
    virtual char currentLetter() const = 0;
    virtual void focusRecordList() = 0;
    // Activates the card page of field 1 and puts the focus in its editor.
    virtual void focusFirstField() = 0;
    // The copy buffer took a record: Paste may be enabled now.
    virtual void copyBufferFilled() = 0;
    // A template was saved or deleted: the template menus are rebuilt.
    virtual void templatesChanged() = 0;
};

// The dialogs the record commands open.
class RecordDialogs {
public:
    struct TemplateChoice {
        int index = -1;
        QList<int> todayColumns;
    };

    virtual ~RecordDialogs() = default;
    // The type-YES confirmation of a record deletion.
    virtual bool confirmRecordDeletion() = 0;
    virtual std::optional<TPrtDlg::ReportType> choosePrint(const QString& title) = 0;
    // The report or label dialog for the records of `data`, or only its current one.
    virtual void openPrintDialog(TPrtDlg::ReportType type, dbase::Cursor& data,
                                 bool currentRecordOnly) = 0;
    virtual std::optional<TemplateChoice>
    chooseTemplateToSave(store::RecordTemplates& templates,
                         const QList<TemplateDateField>& dateFields) = 0;
};

// The program's own dialogs, over `parent`.
class StandardRecordDialogs : public RecordDialogs {
public:
    explicit StandardRecordDialogs(QWidget* parent) : m_parent(parent) {}

    bool confirmRecordDeletion() override;
    std::optional<TPrtDlg::ReportType> choosePrint(const QString& title) override;
    void openPrintDialog(TPrtDlg::ReportType type, dbase::Cursor& data,
                         bool currentRecordOnly) override;
    std::optional<TemplateChoice>
    chooseTemplateToSave(store::RecordTemplates& templates,
                         const QList<TemplateDateField>& dateFields) override;

private:
    QWidget* m_parent;
};

// The commands on one record: new (from a template), delete, copy, paste, undo, print, each
// for the card's record or for a row of the record list, and the record templates. After a
// row's record was deleted or pasted into, the card's position number follows its record.
class RecordOperations {
public:
    RecordOperations(RecordCard& card, const FieldModel& fields, store::RecordStore& store,
                     RecordCommandsHost& host, RecordDialogs& dialogs,
                     const QString& templateListPath);
    ~RecordOperations();
    RecordOperations(const RecordOperations&) = delete;
    RecordOperations& operator=(const RecordOperations&) = delete;

    void B_NewClick();
    void B_RDeleteClick();
    void Deleterecord1Click(int row);
    void B_RCopyClick();
    void CopyRecord1Click(int row);
    void B_RPasteClick();
    void PasteRecord1Click(int row);
    void B_RUndoClick();
    void B_RPrintClick();
    void PrintRecord1Click(int row);
    // The whole database's Print command.
    void B_PrintClick();

    store::RecordTemplates& templates() { return m_templates; }
    // The template New starts from: the template button's caption.
    const QString& newRecordTemplate() const { return m_newRecordTemplate; }
    void setNewRecordTemplate(const QString& name) { m_newRecordTemplate = name; }
    // Refills the card from a template, or empties it for "Blank".
    void ReplaceWithTemplate(const QString& name);
    void SaveToTemplate1Click();

    // The card's record may be changed: neither read-only nor locked elsewhere.
    bool cardEditable() const;
    bool canPaste() const;

    // The card's position after the row at 1-based `deletedPosition` was deleted, the card
    // showing the record at `cardPosition` of the same letter, or the new-record slot.
    static int positionAfterRowDeleted(int cardPosition, bool newRecord, int deletedPosition);

private:
    // The template's index in the list as the file holds it now; -1 when it has none.
    int templateIndex(const QString& name);
    bool confirmDeletion();
    void deleteCardRecord();
    void deleteRow(int position);
    void correctPositionAfterPaste();
    int shiftToCardRecord(dbase::Cursor& browse, int position) const;
    bool isCardRecord(const dbase::Cursor& cursor) const;
    bool storeCardInto(const std::function<dbase::Cursor&()>& target);
    void printRecords(dbase::Cursor& data, const QString& title, bool currentRecordOnly);
    int recordCount() const;
    QList<TemplateDateField> dateFields() const;

    RecordCard& m_card;
    const FieldModel& m_fields;
    store::RecordStore& m_store;
    RecordCommandsHost& m_host;
    RecordDialogs& m_dialogs;
    store::RecordTemplates m_templates;
    QString m_newRecordTemplate = store::RecordTemplates::Blank;
};
