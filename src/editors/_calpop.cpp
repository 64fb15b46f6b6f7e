/*
 * Draws a month grid of days and a frameless dialog around it for picking a date. The grid only
 * reports: a left press on a day emits dayTouched, moving with the button held emits it for each
 * new day, and the release emits dayPicked. The dialog owns the selected day. select keeps the day
 * within the calendar's range, updates the title and hands the day back to the grid. Keys, month
 * arrows and the grid move the selection, and Return, a release, Today or Cancel end the dialog
 * with Picked, TodayChosen or Cancelled.
 */
#include "_calpop.h"

#include "CalendarMoves.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <array>

namespace {

// The headings start at Sunday, and paintEvent draws column 0 in red.
constexpr std::array<const char*, calendar::kColumns> kDayNames{"Su", "Mo", "Tu", "We",
                                                                "Th", "Fr", "Sa"};

QPushButton* closingButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    // Not auto-default, so no button becomes the dialog's default for Return.
    button->setAutoDefault(false);
    // The keys belong to the calendar, never to a focused button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* monthArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TCalendarGrid::TCalendarGrid(QWidget* parent) : QWidget(parent) {}

void TCalendarGrid::setSelected(const QDate& selected, const QDate& today) {
    m_selected = selected;
    m_today = today;
    update();
}

QSize TCalendarGrid::cellSize() const {
    const QFontMetrics metrics(font());
    // The width is three average characters or two digits plus 8 pixels, whichever is wider. The
    // height is 4/3 of a text line, e.g. 16 pixels gives 21.
    return {std::max(3 * metrics.averageCharWidth(), metrics.horizontalAdvance("00") + 8),
            metrics.height() * 4 / 3};
}

QRect TCalendarGrid::cellRect(int cell) const {
    const QSize size = cellSize();
    // Cells count from 1. With seven columns, cell 8 gives (8-1)/7+1 = row 2 and (8-1)%7 = column
    // 0, the start of the second week.
    const int row = (cell - 1) / calendar::kColumns + 1; // row 0 holds the day names
    const int column = (cell - 1) % calendar::kColumns;
    return {QPoint(column * size.width(), row * size.height()), size};
}

QSize TCalendarGrid::sizeHint() const {
    const QSize size = cellSize();
    // One extra row holds the day names above the kRows week rows.
    return {calendar::kColumns * size.width(), (calendar::kRows + 1) * size.height()};
}

QDate TCalendarGrid::dayAt(const QPoint& point) const {
    // A linear search of the cells. A point in the heading row or outside the grid gives a null
    // date, and so does a cell that dayAtCell leaves empty.
    for (int cell = 1; cell <= calendar::kCells; ++cell)
        if (cellRect(cell).contains(point))
            return calendar::dayAtCell(m_selected, cell);
    return {};
}

void TCalendarGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QSize size = cellSize();
    for (int column = 0; column < calendar::kColumns; ++column) {
        painter.setPen(column == 0 ? Qt::red : Qt::black);
        painter.drawText(QRect(QPoint(column * size.width(), 0), size), Qt::AlignCenter,
                         kDayNames[column]);
    }
    for (int cell = 1; cell <= calendar::kCells; ++cell) {
        const QDate day = calendar::dayAtCell(m_selected, cell);
        if (!day.isValid())
            continue;
        const QRect area = cellRect(cell);
        // Today gets a yellow fill inset by one pixel; the selected day gets bold digits and a
        // box.
        if (day == m_today)
            painter.fillRect(area.adjusted(1, 1, -1, -1), Qt::yellow);
        QFont dayFont = font();
        dayFont.setBold(day == m_selected);
        painter.setFont(dayFont);
        painter.setPen(day.dayOfWeek() == Qt::Sunday ? Qt::red : Qt::black);
        painter.drawText(area, Qt::AlignCenter, QString::number(day.day()));
        if (day == m_selected)
            painter.drawRect(area.adjusted(1, 1, -2, -2));
    }
}

void TCalendarGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QDate day = dayAt(event->position().toPoint());
    if (!day.isValid())
        return;
    // Tracking starts only on a valid day, so a release after a press elsewhere picks nothing.
    m_tracking = true;
    emit dayTouched(day);
}

void TCalendarGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracking || !(event->buttons() & Qt::LeftButton))
        return;
    const QDate day = dayAt(event->position().toPoint());
    // Emitting only on a change avoids selecting the same day again on every small move.
    if (day.isValid() && day != m_selected)
        emit dayTouched(day);
}

void TCalendarGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    emit dayPicked();
}

TfrmCalPop::TfrmCalPop(const QDate& start, const QDate& today, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_today(today),
      m_title(new QLabel(this)), m_grid(new TCalendarGrid(this)) {
    setToolTip(tr("Click on a Day to update Date Field"));
    setFocusPolicy(Qt::StrongFocus);

    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    QToolButton* previous = monthArrow(Qt::LeftArrow, this);
    QToolButton* next = monthArrow(Qt::RightArrow, this);
    // Connected to pressed rather than clicked, so the month changes as soon as the arrow goes
    // down.
    connect(previous, &QToolButton::pressed, this,
            [this] { select(calendar::pageBack(m_selected)); });
    connect(next, &QToolButton::pressed, this,
            [this] { select(calendar::pageForward(m_selected)); });
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(previous);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(next);

    connect(m_grid, &TCalendarGrid::dayTouched, this, &TfrmCalPop::select);
    // Releasing the mouse ends the dialog with Picked, and the day picked is whichever one the
    // press or drag last selected.
    connect(m_grid, &TCalendarGrid::dayPicked, this, [this] { done(Picked); });

    QPushButton* todayButton = closingButton(tr("Today"), tr("Set Today Date"), this);
    QPushButton* cancelButton =
        closingButton(tr("Cancel"), tr("Close Calendar Without Updating Date Field."), this);
    connect(todayButton, &QPushButton::clicked, this, [this] { done(TodayChosen); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { done(Cancelled); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(todayButton);
    buttonRow->addWidget(cancelButton);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* column = new QVBoxLayout(frame);
    column->addLayout(titleRow);
    column->addWidget(m_grid, 0, Qt::AlignHCenter);
    column->addLayout(buttonRow);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // A start date outside the calendar's range opens the calendar on today instead.
    select(calendar::isWithinRange(start) ? start : today);
}

QString TfrmCalPop::titleText() const {
    // The year is zero-padded to four digits, e.g. "March 5, 0987", and month names follow the
    // default locale.
    return QLocale().monthName(m_selected.month()) + ' ' + QString::number(m_selected.day()) +
           ", " + QString("%1").arg(m_selected.year(), 4, 10, QChar('0'));
}

void TfrmCalPop::select(const QDate& day) {
    // Out-of-range days are ignored, so keys, arrows and drags stop at the edges of the range.
    if (!calendar::isWithinRange(day))
        return;
    m_selected = day;
    m_title->setText(titleText());
    m_grid->setSelected(m_selected, m_today);
}

void TfrmCalPop::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(Picked);
        break;
    case Qt::Key_Escape:
        done(Cancelled);
        break;
    case Qt::Key_Left:
        select(m_selected.addDays(-1));
        break;
    case Qt::Key_Right:
        select(m_selected.addDays(1));
        break;
    case Qt::Key_Up:
        // Up and Down move a whole week, which is one row of the grid.
        select(m_selected.addDays(-calendar::kColumns));
        break;
    case Qt::Key_Down:
        select(m_selected.addDays(calendar::kColumns));
        break;
    case Qt::Key_PageUp:
        select(calendar::pageBack(m_selected));
        break;
    case Qt::Key_PageDown:
        select(calendar::pageForward(m_selected));
        break;
    case Qt::Key_Home:
        // Home goes a year forward and End a year back.
        select(calendar::yearForward(m_selected));
        break;
    case Qt::Key_End:
        select(calendar::yearBack(m_selected));
        break;
    default:
        // Other keys go to QDialog and are not accepted here.
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}
