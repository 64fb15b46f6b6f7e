#pragma once

#include "DateMask.h"
#include "_BtnEd.h"

#include <QDate>

class QAction;
class QActionGroup;
class QMenu;

// A date field: typed through a mask in the field's own date format, checked when the field
// is left, and picked from a calendar that the button pops up.
class TDateEdit : public TMyBtnEdit {
    Q_OBJECT
public:
    // The codes of date.dat.
    enum Format { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2, YearOnly = 3 };
    Q_ENUM(Format)
    enum class CalendarOutcome { Cancelled, Picked, Today };

    static constexpr int kHelpTopic = 36;

    explicit TDateEdit(QWidget* parent = nullptr);

    // A code as date.dat or the options keep it; codes outside 0..3 give month/day/year.
    static Format formatFromCode(int code) {
        return static_cast<Format>(DateLayout::fromCode(code).code());
    }

    // The code the field's layout counts as (a two-digit-year layout counts as its
    // four-digit relative). Codes outside 0..3 give month/day/year.
    Format dateFormat() const { return static_cast<Format>(m_mask.layout().code()); }
    void setDateFormat(Format format);
    // The layout as a pattern such as "dd/mm/yyyy"; any pattern is normalised the way the
    // system's short date format is, and "mm/dd/yyyy" stands for one that fits no layout.
    QString datePattern() const { return m_mask.layout().pattern(); }
    void setDatePattern(const QString& pattern);

    // The mask text, e.g. "__/__/____" when empty.
    const QString& maskText() const { return m_mask.text(); }
    // An empty text clears; a text that is not a valid date of the layout is refused (false)
    // and the field keeps its text.
    bool setMaskText(const QString& text);

    // Only placeholders and separators.
    bool isEmptyDate() const { return m_mask.isEmpty(); }
    // No date (a null QDate) for an empty mask, today for a text that is no date, 1 January
    // for the year-only format.
    QDate date() const;
    // A null date clears.
    void setDate(const QDate& date);
    void clearDate();

    // Zero-fills the mask and answers whether it holds no date or a date that exists.
    bool checkDate();
    // Before the date is stored: a text that is no date is refused with "Invalid Date!" and
    // the field takes the focus back (false); what was typed stays for the user to mend.
    bool confirmValidDate();

    // Pops up the calendar under the field and writes the picked day (or today) into it
    // unless the field is locked.
    CalendarOutcome popUpCalendar();

    QMenu* popupMenu() const { return m_menu; }
    // For a field that has no font or colour of its own, such as a filter value.
    void hideFontAndColorItems();
    int helpTopic() const { return m_helpTopic; }
    void setHelpTopic(int topic) { m_helpTopic = topic; }

    // Where the next typed digit goes, marked on screen as a block over that digit (the
    // mask overwrites, it never inserts); empty while the field has no focus, is locked,
    // shows a selection or the caret stands at the end.
    QRect caretBlock() const;

    // A date as a field in `format` shows it; no date gives an empty text.
    static QString formatDate(const QDate& date, Format format, QChar separator);

signals:
    // The user picked a format from the menu; the field already shows it.
    void dateFormatChosen(TDateEdit::Format format);
    void fontRequested();
    void colorRequested();

protected:
    void buttonClick() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildMenu();
    void changeLayout(const DateLayout& layout);
    // Puts the mask on screen with the caret where the mask has it.
    void showMask();
    void updateUndo();
    void refuseInvalidDate();
    // Applies a key to the mask; false for keys the mask does not take.
    bool editMask(QKeyEvent* event);

    DateMask m_mask;
    QString m_undoText;
    // Leaving the field with no date queues the refusal; a refusal shown before it runs
    // makes it unneeded.
    bool m_refusalQueued = false;
    int m_helpTopic = kHelpTopic;
    QMenu* m_menu = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_font = nullptr;
    QAction* m_color = nullptr;
    QActionGroup* m_formats = nullptr;
};
