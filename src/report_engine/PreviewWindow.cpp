/*
 * A dialog with a tool bar over a PageView that shows a PageList. The tool bar's commands zoom by
 * steps or to fit, move between pages, print, save as PDF and close; printing and saving hand the
 * pages and the chooser to printPages and savePagesAsPdf. The zoom and page boxes take the user's
 * input and are rewritten from the view: each edit goes to the view, whose zoomChanged and
 * pageChanged signals come back to showZoom and showPage, which also enable or disable the step
 * commands.
 */
#include "PreviewWindow.h"

#include "platform/Locale.h"

#include <QAction>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace reportengine {
namespace {

// Each step multiplies or divides the zoom by 1.25: zooming in from 100% gives 125%, zooming out
// gives 80%.
constexpr double kZoomStep = 1.25;

QString zoomText(double percent) {
    // One decimal place with the locale's decimal separator, so 125 shows as 125.0 with that
    // separator.
    QString text = QString::number(percent, 'f', 1);
    return text.replace('.', platform::locale().decimalSeparator);
}

} // namespace

PreviewWindow::PreviewWindow(const QString& title, const PageList& pages, RulerUnit unit,
                             OutputChooser& chooser, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_chooser(chooser), m_view(new PageView(this)),
      m_toolBar(new QToolBar(this)) {
    setObjectName("PreviewWindow");
    setWindowTitle(title);
    // Adds maximize and minimize buttons to the dialog's title bar.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);

    m_toolBar->setObjectName("PreviewBar");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(addCommand("ZoomIn", tr("Zoom In"), tr("Larger"), QKeySequence::ZoomIn),
            &QAction::triggered, this, &PreviewWindow::zoomIn);
    connect(addCommand("ZoomOut", tr("Zoom Out"), tr("Smaller"), QKeySequence::ZoomOut),
            &QAction::triggered, this, &PreviewWindow::zoomOut);
    // The fit commands use the view's current size and page when triggered.
    connect(addCommand("PageWidth", tr("Page Width"), tr("Zoom to the page's width"), {}),
            &QAction::triggered, this, [this] { m_view->setZoom(m_view->pageWidthZoom()); });
    connect(addCommand("WholePage", tr("Whole Page"), tr("Zoom to the whole page"), {}),
            &QAction::triggered, this, [this] { m_view->setZoom(m_view->wholePageZoom()); });

    m_zoomBox = new QLineEdit(m_toolBar);
    m_zoomBox->setObjectName("ZoomBox");
    m_zoomBox->setToolTip(tr("Zoom factor in per cent"));
    m_zoomBox->setMaximumWidth(64);
    m_zoomBox->setAlignment(Qt::AlignRight);
    // Up to three digits with one optional decimal after a point or a comma; partial text such as
    // an empty box or a trailing separator is accepted while typing.
    m_zoomBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(\d{0,3}([.,]\d?)?)"), m_zoomBox));
    m_toolBar->addWidget(m_zoomBox);
    m_toolBar->addWidget(new QLabel(" % ", m_toolBar));
    connect(m_zoomBox, &QLineEdit::editingFinished, this, &PreviewWindow::applyZoomBox);
    m_toolBar->addSeparator();

    connect(addCommand("PrevPage", tr("Prev Page"), tr("Previous page"), QKeySequence("Ctrl+PgUp")),
            &QAction::triggered, this, &PreviewWindow::previousPage);
    m_pageBox = new QLineEdit(m_toolBar);
    m_pageBox->setObjectName("PageBox");
    m_pageBox->setToolTip(tr("Go to page"));
    m_pageBox->setMaximumWidth(48);
    m_pageBox->setAlignment(Qt::AlignRight);
    // Page numbers in the box start at 1.
    m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
    m_toolBar->addWidget(m_pageBox);
    connect(m_pageBox, &QLineEdit::editingFinished, this, &PreviewWindow::applyPageBox);
    connect(addCommand("NextPage", tr("Next Page"), tr("Next page"), QKeySequence("Ctrl+PgDown")),
            &QAction::triggered, this, &PreviewWindow::nextPage);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName("PageLabel");
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(m_pageLabel);
    m_toolBar->addSeparator();

    connect(addCommand("Print", tr("Print"), tr("Print the pages"), QKeySequence::Print),
            &QAction::triggered, this, &PreviewWindow::print);
    connect(addCommand("SavePdf", tr("Save as PDF..."), tr("Save the pages as a PDF file"),
                       QKeySequence::Save),
            &QAction::triggered, this, &PreviewWindow::saveAsPdf);
    m_toolBar->addSeparator();
    connect(addCommand("Done", tr("Done"), tr("Close the preview"), {}), &QAction::triggered, this,
            &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);

    // Connected before setPages, whose pageChanged fills the page box; the zoom does not change
    // here, so showZoom is called directly.
    connect(m_view, &PageView::zoomChanged, this, &PreviewWindow::showZoom);
    connect(m_view, &PageView::pageChanged, this, &PreviewWindow::showPage);
    m_view->setUnit(unit);
    m_view->setPages(&m_pages);
    showZoom(m_view->zoom());
    showPage(0);

    QSize size(980, 780);
    // 980 by 780 pixels, shrunk to 90% of the primary screen's free area when that is smaller.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    // The view gets focus so the scrolling keys work at once.
    m_view->setFocus();
}

QAction* PreviewWindow::addCommand(const QString& objectName, const QString& text,
                                   const QString& hint, const QKeySequence& keys) {
    QAction* action = m_toolBar->addAction(text);
    action->setObjectName(objectName);
    action->setShortcut(keys);
    action->setToolTip(
        keys.isEmpty() ? hint : hint + " (" + keys.toString(QKeySequence::NativeText) + ")");
    return action;
}

QAction* PreviewWindow::action(const QString& objectName) const {
    // Commands are found by the object names addCommand gave them.
    return findChild<QAction*>(objectName);
}

void PreviewWindow::zoomIn() {
    // setZoom clamps, so zooming in at 700% stops at 800%.
    m_view->setZoom(m_view->zoom() * kZoomStep);
}

void PreviewWindow::zoomOut() {
    m_view->setZoom(m_view->zoom() / kZoomStep);
}

void PreviewWindow::print() {
    printPages(m_pages, m_chooser);
}

void PreviewWindow::saveAsPdf() {
    savePagesAsPdf(m_pages, m_chooser);
}

void PreviewWindow::applyZoomBox() {
    QString text = m_zoomBox->text();
    // A comma and a point are both taken as the decimal separator.
    text.replace(',', '.');
    bool ok = false;
    const double percent = text.toDouble(&ok);
    // Values are compared after formatting, so a box still holding the rounded shown value leaves
    // a zoom such as 156.25 as it is.
    if (ok && percent > 0 && zoomText(percent) != zoomText(m_view->zoom()))
        m_view->setZoom(percent);
    // The box is always rewritten from the view: 0 brings back the current zoom, and 900 shows
    // 800.0 after clamping.
    showZoom(m_view->zoom());
}

void PreviewWindow::applyPageBox() {
    bool ok = false;
    const int page = m_pageBox->text().toInt(&ok);
    // An out-of-range number is clamped by setPageIndex, and the box then shows the page actually
    // displayed.
    if (ok)
        m_view->setPageIndex(page - 1);
    showPage(m_view->pageIndex());
}

void PreviewWindow::showZoom(double percent) {
    m_zoomBox->setText(zoomText(percent));
    // The step commands are disabled at the zoom limits.
    action("ZoomIn")->setEnabled(percent < PageView::MaximumZoom);
    action("ZoomOut")->setEnabled(percent > PageView::MinimumZoom);
}

void PreviewWindow::showPage(int index) {
    // An empty list still reads "Page 1 of 1".
    const int count = std::max(1, m_view->pageCount());
    m_pageBox->setText(QString::number(index + 1));
    m_pageLabel->setText(tr("Page %1 of %2").arg(index + 1).arg(count));
    action("PrevPage")->setEnabled(index > 0);
    // Next is enabled only before the last page; with no pages both Next and Prev are disabled.
    action("NextPage")->setEnabled(index + 1 < m_view->pageCount());
}

} // namespace reportengine
