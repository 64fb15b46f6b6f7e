/*
 * Runs the tips window. It opens the hints file once, reporting a failure with an error message,
 * then builds a TipChoice from the file's count. One tip is shown at a time; Previous and Next
 * move the choice and redraw the text and button states through showTip. Closing the window by any
 * route goes through done, which writes the check box back to the displayTips option.
 */
#include "_hints.h"

#include "Directories.h"
#include "Options.h"
#include "SettingsFile.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A failure is reported here, in the member initialiser, before any widget exists; the dialog
// still builds, with no file.
std::optional<HintsFile> openReporting(const QString& path) {
    std::optional<HintsFile> file = HintsFile::open(path);
    if (!file)
        platform::error(QCoreApplication::translate("THintsDlg", "Cannot open the Hints file."));
    return file;
}

} // namespace

THintsDlg::THintsDlg(const QString& hintsPath, const std::function<int(int)>& random,
                     QWidget* parent)
    : QDialog(parent), m_file(openReporting(hintsPath)),
      m_choice(m_file ? m_file->count() : 0, random), m_text(new QPlainTextEdit(this)),
      m_previous(new QPushButton(tr("<< &Previous"), this)),
      m_next(new QPushButton(tr("&Next >>"), this)),
      m_doNotDisplay(new QCheckBox(tr("&Do Not Display Tips"), this)),
      m_close(new QPushButton(tr("&Close"), this)) {
    setWindowTitle(tr("Tips"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setMinimumSize(380, 120);
    QFont tipFont = m_text->font();
    tipFont.setPointSizeF(tipFont.pointSizeF() * 1.15);
    m_text->setFont(tipFont);
    m_previous->setToolTip(tr("Display Previous Tip"));
    m_next->setToolTip(tr("Display Next Tip"));
    m_doNotDisplay->setToolTip(tr("Do Not Display Tips Window On Startup"));
    // The box shows the inverse of the displayTips option.
    m_doNotDisplay->setChecked(!generalOptions().displayTips);

    auto* heading = new QLabel(tr("Did you know..."), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    auto* bulb = new QLabel(this);
    bulb->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    bulb->setAlignment(Qt::AlignTop);

    auto* tipColumn = new QVBoxLayout;
    tipColumn->addWidget(heading);
    tipColumn->addWidget(m_text, 1);
    auto* tipRow = new QHBoxLayout;
    tipRow->addWidget(bulb);
    tipRow->addLayout(tipColumn, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_doNotDisplay);
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tipRow, 1);
    layout->addLayout(buttons);

    // Step, then redraw. back and forward ignore a step past either end, and the buttons are
    // disabled there anyway.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        m_choice.back();
        showTip();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_choice.forward();
        showTip();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    m_close->setDefault(true);
    // The first tip is drawn before exec, so the window opens filled.
    showTip();
}

void THintsDlg::showTip() {
    // tip answers empty text when the file has no heading for this number, for example when the
    // count line is larger than the number of tips written.
    m_text->setPlainText(m_file ? m_file->tip(m_choice.current()) : QString());
    m_previous->setEnabled(m_choice.canGoBack());
    m_next->setEnabled(m_choice.canGoForward());
}

void THintsDlg::done(int result) {
    // Escape and the title-bar close button also end in done, so the option is written however the
    // window closes.
    generalOptions().displayTips = !m_doNotDisplay->isChecked();
    QDialog::done(result);
}

void runTipsDialog(QWidget* parent) {
    THintsDlg dialog(
        settingsFilePath(directories().programDirectory, "hints.txt"),
        [](int n) { return static_cast<int>(QRandomGenerator::global()->bounded(n)); }, parent);
    dialog.exec();
}
