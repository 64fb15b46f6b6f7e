#pragma once

#include "FindModel.h"
#include "_FindDlg.h"

#include <QObject>
#include <QPointer>

class TForm1;

namespace store {
class RecordStore;
}

// The main window's side of Find: it opens the search window beside the window and carries
// out what the search asks of the window, from switching letters to showing a match on the card
// with its field highlighted until the card moves on.
class WindowFind : public QObject, public FindHost {
    Q_OBJECT
public:
    WindowFind(TForm1& window, store::RecordStore& store);
    ~WindowFind() override;

    // Opens the search window, or brings it to the front when it is open.
    void open();
    // Null while the search window is closed.
    TFindDlg* dialog() const { return m_dialog; }
    // The window switched its record set to another index: an open search window can no
    // longer go on from its match.
    void indexChanged();
    // The card moves on: a highlighted field gets its normal colours back. True when one was
    // highlighted.
    bool dropHighlight();
    int highlightedField() const { return m_highlighted; }

    // FindHost
    dbase::Cursor& recordSet() override;
    const store::RecordStore& recordStore() const override { return m_store; }
    void goToPosition(int position) override;
    char currentLetter() const override;
    bool readOnlyMode() const override;
    bool startFromLetter(FindDirection direction) override;
    bool nextLetter(FindDirection direction) override;
    bool resumeSearch() override;
    void restoreLetter() override;
    void found(const FindHit& hit) override;
    bool beginSearch() override;
    void endSearch(bool marked) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool letterTabsInForce() const;
    void highlight(const FindHit& hit);

    TForm1& m_window;
    store::RecordStore& m_store;
    QPointer<TFindDlg> m_dialog;
    // The letter a step search returns to: where it started, or where it last found the text.
    char m_rememberedLetter = 'A';
    int m_highlighted = -1; // field index
};
