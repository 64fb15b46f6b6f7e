/*
 * Builds the about window and the splash window from one layout: a picture beside the product
 * title, version and purpose, with an OK button below. The splash shows the picture at full size
 * and hides OK. The about box leaves the picture empty until it is shown; then a timer sets it one
 * pixel larger per tick until it reaches full size.
 */
#include "_About.h"

#include "ProductParameters.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSide = 96;
// With one pixel per tick from 1 to 96, the growth takes 95 ticks, about 1.9 seconds.
constexpr int kGrowthTick = 20; // ms

} // namespace

TAboutBox::TAboutBox(Role role, QWidget* parent)
    : QDialog(parent), m_image(QApplication::windowIcon().pixmap(kPictureSide, kPictureSide)),
      m_picture(new QLabel(this)), m_ok(new QPushButton(tr("OK"), this)) {
    const ProductParameters& product = productParameters();
    setWindowTitle(role == Role::Splash ? tr("Welcome") : tr("About"));
    setObjectName(role == Role::Splash ? "Splash" : "About");

    // A fixed size keeps the rest of the layout from shifting while the picture grows inside the
    // label.
    m_picture->setFixedSize(kPictureSide, kPictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(product.productTitle, this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);
    auto* version = new QLabel(product.versionText, this);
    auto* purpose = new QLabel(tr("An inventory of your items, kept in dBASE tables."), this);
    // A disabled label draws in greyed text, marking this line as secondary.
    purpose->setEnabled(false);

    auto* textColumn = new QVBoxLayout;
    textColumn->addStretch(1);
    textColumn->addWidget(title);
    textColumn->addWidget(version);
    textColumn->addSpacing(10);
    textColumn->addWidget(purpose);
    textColumn->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_picture);
    row->addSpacing(16);
    row->addLayout(textColumn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(row);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_ok->setDefault(true);

    if (role == Role::Splash) {
        m_ok->hide();
        m_picture->setPixmap(m_image);
    } else {
        m_grows = true;
        m_growth.setInterval(kGrowthTick);
        connect(&m_growth, &QTimer::timeout, this, &TAboutBox::grow);
    }
    // This is taken after OK is hidden for the splash, so the splash's fixed size leaves no room
    // for the button.
    setFixedSize(sizeHint());
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_side is still 1 only before growth has begun, so a later show event does not restart the
    // growth. The first step runs at once, so the picture does not stay empty for a whole tick.
    if (m_grows && m_side == 1) {
        grow();
        m_growth.start();
    }
}

void TAboutBox::grow() {
    m_picture->setPixmap(
        m_image.scaled(m_side, m_side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Trace: the show event draws side 1 and sets 2; ticks then draw 2, 3, … 96, and the tick that
    // draws 96 stops the timer with m_side left at 96.
    if (m_side == kPictureSide)
        m_growth.stop();
    else
        ++m_side;
}

void showAboutBox(QWidget* parent) {
    // The box lives on the stack and exec blocks until it is accepted or rejected.
    TAboutBox box(TAboutBox::Role::About, parent);
    box.exec();
}
