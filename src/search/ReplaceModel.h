#pragma once

#include "ReplacePass.h"
#include "ReplaceValue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dbase {
class Cursor;
}
namespace store {
class RecordStore;
}

// Where a pass walks: the window's index and filter, from the card's record or the first.
struct ReplaceStart {
    store::FilterState filter{};
    std::string tag; // the index of the window's record set
    // Stands on the record the pass starts at; null: the first record.
    const dbase::Cursor* startAt = nullptr;
};

// What the main window does for the Replace window.
class ReplaceHost {
public:
    virtual ~ReplaceHost() = default;

    virtual const store::RecordStore& recordStore() const = 0;
    virtual bool readOnlyMode() const = 0;
    // After the user confirmed: stores the card (nothing: the pass does not run), disables the
    // window, closes the card's table handle and tells where the pass walks.
    virtual std::optional<ReplaceStart> beginReplace(bool fromFirstRecord) = 0;
    // After a pass, however it ended: shows the records afresh and enables the window.
    virtual void endReplace() = 0;
    // A completed pass that wrote records, for the maintenance log: "12 Records Replaced.".
    virtual void logReplace(const QString& description) = 0;
};

// Which input the Replace window shows for the value.
enum class ReplaceInput { None, Line, MultiLine, Date };

// The Replace window's state and its pass: the rules of its inputs, the checks of the value
// against the field, the warning, and the messages at the end. Messages go through the
// program's message seam.
class ReplaceModel {
public:
    static constexpr int kHelpTopic = 130;

    ReplaceModel(ReplaceHost& host, std::vector<ReplaceField> fields);

    QStringList fieldItems() const;
    int fieldItem() const { return m_field; }
    const ReplaceField* field() const;
    void chooseField(int item);

    ReplaceMode mode() const { return m_mode; }
    // Substrings and numbering are for single-line fields: a memo or a date goes back to
    // replacing the whole field.
    void setMode(ReplaceMode mode);
    bool fromFirstRecord() const { return m_fromFirst; }
    void setFromFirstRecord(bool fromFirst) { m_fromFirst = fromFirst; }

    ReplaceInput valueInput() const;
    // "Replace With:"; a date editor's text, or empty while it holds no date.
    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    // "Substring To Replace:" or "Start From:", shown in every mode but the first.
    bool secondTextShown() const { return m_mode != ReplaceMode::Entire; }
    QString secondCaption() const;
    bool secondTextDigitsOnly() const { return numbering(); }
    const QString& secondText() const { return m_second; }
    void setSecondText(const QString& text);

    bool replaceEnabled() const { return numbering() || !m_value.isEmpty(); }

    // "&Replace": checks, asks, runs the pass and reports.
    void Replace();
    bool running() const { return m_running; }
    void requestStop() { m_stop = true; }
    // Called at every record the pass visits, with the records visited and the total: the
    // window lets its events run and shows the progress.
    void setProgress(std::function<void(int visited, int total)> progress) {
        m_progress = std::move(progress);
    }
    // Called when a pass has ended, before its summary shows: the window leaves its running look.
    void setPassEnded(std::function<void()> passEnded) { m_passEnded = std::move(passEnded); }
    // "Current Record:" while a pass runs; empty otherwise.
    QString currentRecordText() const;

    // The last pass that ran.
    const ReplaceOutcome& outcome() const { return m_outcome; }

private:
    bool numbering() const {
        return m_mode == ReplaceMode::Increment || m_mode == ReplaceMode::Decrement;
    }
    void applyRules();
    std::optional<Replacement> prepare() const;
    // The failure that ended the pass, or empty.
    QString runPass(Replacement& replacement, const ReplaceStart& start);
    void report(const QString& failure) const;

    ReplaceHost& m_host;
    std::vector<ReplaceField> m_fields;
    int m_field = 0;
    ReplaceMode m_mode = ReplaceMode::Entire;
    bool m_fromFirst = false;
    QString m_value;
    QString m_second;

    bool m_running = false;
    bool m_stop = false;
    std::function<void(int, int)> m_progress;
    std::function<void()> m_passEnded;
    ReplaceOutcome m_outcome;
};
