#include "unit1.h"

#include "Directories.h"
#include "FieldLists.h"
#include "FieldSettingsFiles.h"
#include "Options.h"
#include "OptionsFiles.h"
#include "ProductParameters.h"
#include "RecordStore.h"
#include "SettingsFile.h"
#include "WindowSettings.h"
#include "_BtnEd.h"
#include "_DateEd.h"
#include "_imgdb.h"
#include "_Lookup.h"
#include "platform/Cp1252.h"
#include "platform/FileLookup.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumLeftPage = 180;
constexpr int kMinimumRightPage = 280;
constexpr int kMinimumRightPageWithoutWeb = 230;

QString colorRule(const char* selector, const QColor& background, const QColor& text = {}) {
    QString rule = QString("%1 { background-color: %2;").arg(selector, background.name());
    if (text.isValid())
        rule += QString(" color: %1;").arg(text.name());
    return rule + " }\n";
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName("Form1");
    setWindowTitle(productParameters().productTitle);
    setMinimumSize(400, 300);

    auto* book = new QWidget(this);
    book->setObjectName("Book");
    auto* bookLayout = new QHBoxLayout(book);
    bookLayout->setContentsMargins(6, 6, 6, 6);
    m_splitter = new QSplitter(Qt::Horizontal, book);
    m_splitter->setObjectName("Splitter");
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(8);
    m_splitter->addWidget(createLeftPage());
    m_splitter->addWidget(createRightPage());
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);
    bookLayout->addWidget(m_splitter);
    setCentralWidget(book);

    createMenus();
    applyColors(m_colors);
    resize(980, 660);
}

QWidget* TForm1::createLeftPage() {
    m_leftPage = new QFrame;
    m_leftPage->setObjectName("LeftPage");
    m_leftPage->setFrameShape(QFrame::Panel);
    m_leftPage->setFrameShadow(QFrame::Raised);
    m_leftPage->setMinimumWidth(kMinimumLeftPage);
    return m_leftPage;
}

QWidget* TForm1::createRightPage() {
    m_rightPage = new QFrame;
    m_rightPage->setObjectName("RightPage");
    m_rightPage->setFrameShape(QFrame::Panel);
    m_rightPage->setFrameShadow(QFrame::Raised);
    const bool web = productParameters().webFeaturesEnabled;
    m_rightPage->setMinimumWidth(web ? kMinimumRightPage : kMinimumRightPageWithoutWeb);

    auto* layout = new QVBoxLayout(m_rightPage);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);

    m_notebook = new QTabWidget(m_rightPage);
    m_notebook->setObjectName("Notebook1");
    m_notebook->setMovable(true);
    m_notebook->tabBar()->setToolTip(tr("Use Drag and Drop to change the Tab Order"));
    for (int i = 1; i <= kCardPages; ++i) {
        auto* panel = new QWidget;
        panel->setObjectName(QString("PgR%1").arg(i));
        panel->setAutoFillBackground(true);
        m_pagePanels << panel;
        m_notebook->addTab(panel, tr("Part %1").arg(i));
    }
    layout->addWidget(m_notebook, 1);
    layout->addWidget(createRecordSpeedBar());

    m_status = new QLabel(m_rightPage);
    m_status->setObjectName("RStatus");
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_status);
    return m_rightPage;
}

QToolButton* TForm1::speedBarButton(QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = new QToolButton(m_recordSpeedBar);
    button->setIcon(style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    return button;
}

QWidget* TForm1::createRecordSpeedBar() {
    m_recordSpeedBar = new QFrame;
    m_recordSpeedBar->setObjectName("Panel2");
    m_recordSpeedBar->setFrameShape(QFrame::StyledPanel);
    m_recordSpeedBar->setToolTip(tr("This is a Speed Bar for the Current Record (above)"));
    auto* layout = new QHBoxLayout(m_recordSpeedBar);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(2);
    layout->addStretch(1);

    m_previousButton = speedBarButton(QStyle::SP_ArrowLeft, tr("GoTo Previous Page [Alt+PgUp]"));
    m_nextButton = speedBarButton(QStyle::SP_ArrowRight, tr("GoTo Next Page [Alt+PgDn]"));
    connect(m_previousButton, &QToolButton::clicked, this, [this] {
        if (m_card)
            m_card->Previous();
    });
    connect(m_nextButton, &QToolButton::clicked, this, [this] {
        if (m_card)
            m_card->Next();
    });
    layout->addWidget(m_previousButton);
    layout->addWidget(m_nextButton);

    m_positionLabel = new QLabel(m_recordSpeedBar);
    m_positionLabel->setObjectName("PgR_Lbl");
    m_positionLabel->setMinimumWidth(56);
    m_positionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percentLabel = new QLabel(m_recordSpeedBar);
    m_percentLabel->setObjectName("Perc_Lbl");
    m_percentLabel->setMinimumWidth(44);
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_positionLabel);
    layout->addWidget(m_percentLabel);
    return m_recordSpeedBar;
}

void TForm1::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New Record"), QKeySequence(Qt::CTRL | Qt::Key_N), this, [this] {
        if (m_card)
            m_card->ShowNewRecord();
    });
    file->addSeparator();
    file->addAction(tr("&Exit"), this, &QWidget::close);

    QMenu* move = menuBar()->addMenu(tr("&Move"));
    move->addAction(tr("&Previous"), QKeySequence(Qt::ALT | Qt::Key_PageUp), this, [this] {
        if (m_card)
            m_card->Previous();
    });
    move->addAction(tr("&Next"), QKeySequence(Qt::ALT | Qt::Key_PageDown), this, [this] {
        if (m_card)
            m_card->Next();
    });

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&Help Contents"), this, [] { platform::help().showTopic(1); });
}

TForm1::~TForm1() {
    saveSettings();
    m_card.reset();
    if (m_store)
        m_store->CloseAll();
}

void TForm1::finishCreation() {
    m_fields.discover(m_pagePanels);
    // A card page that holds no controls has nothing to show.
    for (int i = static_cast<int>(m_pagePanels.size()) - 1; i >= 0; --i) {
        if (m_pagePanels[i]->findChildren<QWidget*>().isEmpty())
            m_notebook->removeTab(i);
    }
    if (fieldCaptions().isEmpty())
        fieldCaptions() = m_fields.layoutCaptions();
    applyCaptions();
    applyDateFormats();

    const QString databaseDirectory = directories().databaseDirectory;
    m_colors.load(platform::resolvePath((databaseDirectory + "/color.lst").toStdString()));
    applyColors(m_colors);

    m_databaseOpen = openDatabase();
    if (!m_databaseOpen) {
        // The program cannot work without its database: close as the user would.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    updateCaption();
    restorePlacement();
    PageOrder::load(*m_notebook, pageOrderPath());
}

bool TForm1::openDatabase() {
    const Directories& dirs = directories();
    m_store = std::make_unique<store::RecordStore>(dirs.programDirectory.toStdString());
    m_store->setLetterTabsOption(generalOptions().letterTabs);
    m_store->CreateCursors(dirs.databaseDirectory.toStdString(),
                           generalOptions().lastDatabaseFileName.toStdString());
    if (!m_store->OpenDatabase())
        return false;
    // Lookup lists live beside the open database.
    for (const auto& field : m_fields.fields())
        if (auto* lookup = qobject_cast<TLookup*>(field.editor))
            lookup->setDirectories(dirs.databaseDirectory, dirs.programDirectory);
    m_card = std::make_unique<RecordCard>(m_fields, *m_store, *this);
    m_card->setReadOnly(loginState().accessMode == 2 &&
                        IsSharedDataDirectory(dirs.databaseDirectory, dirs.dataDirectory));
    return true;
}

void TForm1::applyCaptions() {
    const QStringList& captions = fieldCaptions();
    for (int i = 0; i < m_fields.count(); ++i) {
        if (QLabel* label = m_fields.field(i).label; label && i < captions.size())
            label->setText(captions.at(i));
    }
}

void TForm1::applyDateFormats() {
    QList<TDateEdit*> dateEditors;
    for (const auto& field : m_fields.fields())
        if (field.kind == FieldKind::Date)
            dateEditors << static_cast<TDateEdit*>(field.editor);
    QList<int>& formats = dateFormats();
    if (formats.isEmpty())
        formats = QList<int>(dateEditors.size(), 0);
    for (int i = 0; i < dateEditors.size(); ++i) {
        TDateEdit* editor = dateEditors[i];
        editor->setDateFormat(TDateEdit::formatFromCode(formats.value(i, 0)));
        // The field's own menu changes its format; the choice is kept in date.dat.
        connect(editor, &TDateEdit::dateFormatChosen, this, [i](TDateEdit::Format format) {
            QList<int>& codes = dateFormats();
            if (i < codes.size()) {
                codes[i] = format;
                SaveDateFormats(directories().settingsDirectory, codes);
            }
        });
    }
}

void TForm1::updateCaption() {
    QString caption = productParameters().productTitle + " - Database: ";
    dbase::Cursor& master = m_store->master();
    if (master.hasRecord())
        caption += platform::cp1252::toUnicode(master.text(1));
    if (m_card->readOnly())
        caption += " [Read Only Mode]";
    setWindowTitle(caption);
}

void TForm1::restorePlacement() {
    const auto placement =
        WindowPlacement::read(joinPath(directories().settingsDirectory, "wnd.dat"));
    if (!placement || !placement->isUsable()) {
        // The window starts at the top of the screen, right-aligned.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().right() - width(), 1);
        return;
    }
    if (placement->isMaximized()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setGeometry(placement->left, placement->top, placement->width, placement->height);
    const int rightPage = std::max(placement->rightPageWidth, m_rightPage->minimumWidth());
    m_splitter->setSizes({std::max(1, placement->width - rightPage), rightPage});
}

QString TForm1::pageOrderPath() const {
    return joinPath(directories().settingsDirectory,
                    PageOrder::fileNameFor(generalOptions().lastDatabaseFileName));
}

void TForm1::saveSettings() {
    if (!m_databaseOpen)
        return;
    const QString settings = directories().settingsDirectory;
    const QRect frame = normalGeometry();
    const WindowPlacement placement =
        isMaximized() ? WindowPlacement::maximized()
                      : WindowPlacement{frame.top(), frame.left(), frame.width(), frame.height(),
                                        m_rightPage->width()};
    placement.write(joinPath(settings, "wnd.dat"));
    m_store->sortOrder().StoreSortOrder(store::RecordStore::sortOrderFile(
        m_store->databaseDirectory(), m_store->tableFileName()));
    SaveSecurityOptions(directories().programDirectory, securityOptions());
    SaveGeneralOptions(settings, generalOptions());
    PageOrder::save(*m_notebook, pageOrderPath());
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce || !m_card)
        return;
    m_shownOnce = true;
    if (m_card->openCardCursor())
        m_card->ShowRecordAt(0);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (m_card && !m_card->SaveCurrentRecord()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TForm1::setPositionLabels(const QString& position, const QString& percentage) {
    m_positionLabel->setText(position);
    m_percentLabel->setText(percentage);
}

void TForm1::setStatusText(const QString& text) {
    m_status->setText(text);
}

void TForm1::setNavigationEnabled(bool previous, bool next) {
    m_previousButton->setEnabled(previous);
    m_nextButton->setEnabled(next);
}

void TForm1::setEditorsEnabled(bool enabled) {
    // Some editors lock instead of disabling, so that their button and menu still work; a
    // locked editor comes back by unlocking, not by enabling.
    for (const auto& field : m_fields.fields()) {
        field.editor->setEnabled(enabled);
        if (auto* buttonEdit = qobject_cast<TMyBtnEdit*>(field.editor))
            buttonEdit->setLocked(!enabled);
        else if (auto* picture = qobject_cast<TDbMultiImgControl*>(field.editor))
            picture->setLocked(!enabled);
    }
}

void TForm1::applyColors(const ColorScheme& colors) {
    m_colors = colors;
    using R = ColorScheme;
    QString sheet;
    sheet += colorRule("#Book", colors.color(R::WindowBackground));
    sheet += colorRule("#LeftPage", colors.color(R::ListPages));
    sheet += colorRule("#RightPage", colors.color(R::CardWindowBackground));
    sheet += colorRule("#Panel2, #Panel2 QLabel", colors.color(R::CardSpeedBar));
    sheet += colorRule("#Notebook1 > QWidget > QWidget", colors.color(R::CardPages));
    sheet += colorRule("#Notebook1 QLabel", colors.color(R::CardLabelsBackground),
                       colors.color(R::CardLabelsText));
    sheet += colorRule("#Notebook1 QLineEdit, #Notebook1 QComboBox",
                       colors.color(R::TextFieldsBackground), colors.color(R::TextFieldsText));
    sheet += colorRule("#Notebook1 QPlainTextEdit", colors.color(R::MultiLineBackground),
                       colors.color(R::MultiLineText));
    setStyleSheet(sheet);
}
