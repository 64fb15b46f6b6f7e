#pragma once

#include <QDate>
#include <QDialog>

class QLabel;

// The month grid of the calendar: the day names and six weeks starting on Sunday, with the
// days of the selected month only. Pressing a day selects it, dragging keeps selecting the
// day under the pointer, and releasing picks it.
class TCalendarGrid : public QWidget {
    Q_OBJECT
public:
    explicit TCalendarGrid(QWidget* parent = nullptr);

    void setSelected(const QDate& selected, const QDate& today);
    // The rectangle of a cell 1..42, below the row of day names.
    QRect cellRect(int cell) const;

    QSize sizeHint() const override;

signals:
    void dayTouched(const QDate& day);
    void dayPicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize cellSize() const;
    QDate dayAt(const QPoint& point) const;

    QDate m_selected;
    QDate m_today;
    bool m_tracking = false;
};

// The calendar that pops up under a date field, created for one pick: closed by picking a day
// (Enter, or releasing the mouse on a day), by "Today", or without a change by "Cancel" or
// Esc. The field writes the outcome itself.
class TfrmCalPop : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Cancelled = QDialog::Rejected, Picked = QDialog::Accepted, TodayChosen };

    TfrmCalPop(const QDate& start, const QDate& today, QWidget* parent = nullptr);

    const QDate& selectedDate() const { return m_selected; }
    QString titleText() const;
    TCalendarGrid* grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void select(const QDate& day);

    QDate m_selected;
    QDate m_today;
    QLabel* m_title;
    TCalendarGrid* m_grid;
};
