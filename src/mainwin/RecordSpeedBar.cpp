/*
 * Builds the record speed bar: a fixed-height framed strip of flat tool buttons, each bound to a
 * command through CommandActions, plus two right-aligned labels for position and percent. The
 * constructor creates the record-command buttons from kRecordButtons in order. It hides the two
 * web commands when the product parameters turn web features off, then adds Previous, Next and the
 * labels. Layout is done by hand: on each resize the labels and navigation buttons are placed from
 * the right edge, and then as many record buttons as fit from the left.
 */
#include "RecordSpeedBar.h"

#include "ProductParameters.h"
#include "_browse0.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

// This is the icon size; the buttons themselves are square, sized from Next's size hint in
// layOutButtons.
constexpr int kIconSize = 20;
constexpr int kLeftMargin = 4;
constexpr int kRightMargin = 2;
constexpr int kGap = 2;
// These are fixed widths for the position and percent labels, which the right-edge layout takes as
// they are.
constexpr int kPositionWidth = 56;
constexpr int kPercentWidth = 44;

// Each entry holds the bound command, the tooltip text (translated in addButton) and a standard
// style icon.
struct RecordButton {
    Command command;
    const char* hint;
    QStyle::StandardPixmap icon;
};

// The order here is the bar's left-to-right order, and also the order in which buttons drop out
// from the right as the bar narrows.
constexpr RecordButton kRecordButtons[] = {
    {Command::Synchronize, "Synchronize Left Page With Current Record [Alt+Y]",
     QStyle::SP_BrowserReload},
    {Command::PrintRecord, "Print Current Record [Alt+P]", QStyle::SP_FileIcon},
    {Command::DeleteRecord, "Delete Current Record [Alt+Delete]", QStyle::SP_TrashIcon},
    {Command::UndoRecord, "Undo Changes To Current Record [Alt+U]", QStyle::SP_DialogResetButton},
    {Command::CopyRecord, "Copy Current Record To Copy Buffer [Alt+C]",
     QStyle::SP_DialogSaveButton},
    {Command::PasteRecord, "Paste From Copy Buffer To Current Record [Alt+T]",
     QStyle::SP_DialogApplyButton},
    {Command::CaptureWebPage, "Capture Web Page Into New Record [Alt+W]", QStyle::SP_DriveNetIcon},
    {Command::GoToWebPage, "Go To Web Page [Alt+G]", QStyle::SP_DirLinkIcon},
};

QLabel* positionLabel(const char* name, int width, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

RecordSpeedBar::RecordSpeedBar(const CommandActions& commands, QWidget* parent) : QFrame(parent) {
    setObjectName("Panel2");
    setFrameShape(QFrame::StyledPanel);
    setToolTip(tr("This is a Speed Bar for the Current Record (above)"));
    const bool web = productParameters().webFeaturesEnabled;
    for (const RecordButton& entry : kRecordButtons) {
        QToolButton* button = addButton(commands, entry.command, entry.hint, entry.icon);
        if (entry.command == Command::CaptureWebPage)
            button->setToolTip(button->toolTip() + '\n' + browserReadingUnavailableHint());
        const bool webCommand =
            entry.command == Command::CaptureWebPage || entry.command == Command::GoToWebPage;
        // Hidden web buttons stay out of m_recordButtons, so layOutButtons never shows them again.
        // button() can still find them, because it searches all child tool buttons.
        if (web || !webCommand)
            m_recordButtons << button;
        else
            button->hide();
    }
    m_previous = addButton(commands, Command::Previous, "GoTo Previous Page [Alt+PgUp]",
                           QStyle::SP_ArrowLeft);
    m_next = addButton(commands, Command::Next, "GoTo Next Page [Alt+PgDn]", QStyle::SP_ArrowRight);
    m_position = ::positionLabel("PgR_Lbl", kPositionWidth, this);
    m_percent = ::positionLabel("Perc_Lbl", kPercentWidth, this);
    // The height is one button plus frame and gap above and below. For example, a 26 px hint and a
    // 1 px frame give 26 + 2 * (1 + 2) = 32.
    setFixedHeight(m_next->sizeHint().height() + 2 * (frameWidth() + kGap));
}

QToolButton* RecordSpeedBar::addButton(const CommandActions& commands, Command command,
                                       const char* hint, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(this);
    button->setIcon(style()->standardIcon(icon));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setToolTip(tr(hint));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    commands.bind(button, command);
    return button;
}

QToolButton* RecordSpeedBar::button(Command command) const {
    // This is a linear search returning the first child bound to `command`, hidden buttons
    // included; it gives nullptr when none is bound.
    for (auto* button : findChildren<QToolButton*>())
        if (CommandActions::isBound(button, command))
            return button;
    return nullptr;
}

void RecordSpeedBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layOutButtons();
}

void RecordSpeedBar::layOutButtons() {
    const int height = m_next->sizeHint().height();
    // This centres the buttons vertically in the bar.
    const int top = (this->height() - height) / 2;
    // From the right edge: the labels, then Next, then Previous, whatever the width.
    int right = width() - kRightMargin;
    for (QWidget* widget : {static_cast<QWidget*>(m_percent), static_cast<QWidget*>(m_position),
                            static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_previous)}) {
        // The navigation buttons are squares of the button height, and the labels keep their fixed
        // widths. For example, width 400 and height 26 put the percent label at 354, the position
        // label at 298, Next at 272 and Previous at 246.
        const int width = widget == m_next || widget == m_previous ? height : widget->width();
        right -= width;
        widget->setGeometry(right, top, width, height);
    }
    // The record commands from the left, as many as fit before Previous; the others wait
    // for a wider bar rather than lie over the navigation buttons.
    int left = kLeftMargin;
    for (QToolButton* button : m_recordButtons) {
        // The test leaves room for the gap after the button. Continuing the example, the first
        // button fits because 4 + 26 + 2 = 32 ≤ 246.
        const bool fits = left + height + kGap <= right;
        button->setVisible(fits);
        if (fits)
            button->setGeometry(left, top, height, height);
        // `left` also advances past hidden buttons, so once one button does not fit, none after it
        // does.
        left += height + kGap;
    }
}
