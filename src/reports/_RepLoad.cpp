#include "_RepLoad.h"

#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 100;

} // namespace

TRepLoadDlg::TRepLoadDlg(const TReportList& templates, const QString& settingsDirectory,
                         QWidget* parent)
    : QDialog(parent), m_templates(templates), m_settingsDirectory(settingsDirectory),
      m_list(new QListWidget(this)), m_delete(new QPushButton(tr("&Delete"), this)),
      m_ok(new QPushButton(tr("&OK"), this)) {
    setObjectName("RepLoadDlg");
    setWindowTitle(tr("Load Report Template"));
    auto* heading = new QLabel(tr("Report Templates:"), this);
    heading->setBuddy(m_list);
    m_delete->setToolTip(tr("Delete Selected Report Template"));
    m_ok->setToolTip(tr("Load Selected Report Template"));
    m_ok->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_delete, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRepLoadDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRepLoadDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { platform::help().showTopic(kHelpTopic); });
    connect(m_delete, &QPushButton::clicked, this, &TRepLoadDlg::deleteSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TRepLoadDlg::accept);
    showList(0);
    resize(320, 300);
}

void TRepLoadDlg::showList(int selected) {
    m_list->clear();
    m_list->addItems(m_templates.names());
    m_list->setCurrentRow(std::min(selected, m_templates.count() - 1));
    m_delete->setEnabled(m_templates.count() > 0);
}

void TRepLoadDlg::deleteSelected() {
    const int row = m_list->currentRow();
    if (row < 0 || !platform::confirm(tr("Delete Selected Item?"), platform::MessageKind::Warning))
        return;
    m_templates.DeleteAt(row);
    showList(row);
}

void TRepLoadDlg::accept() {
    if (!m_templates.SaveReports(m_settingsDirectory)) {
        platform::error(tr("The report templates could not be saved."));
        return;
    }
    m_chosen = m_list->currentRow();
    QDialog::accept();
}
