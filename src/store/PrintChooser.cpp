/*
 * Builds the print chooser: a "Report Type" group with two radio buttons in one group box, so they
 * exclude each other and exactly one is checked, Standard Report at the start. The caller runs the
 * dialog and reads reportType() afterwards.
 */
#include "PrintChooser.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TPrtDlg::TPrtDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName("PrtDlg");
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Report Type"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_standard = new QRadioButton(tr("Standard Report"), group);
    m_labels = new QRadioButton(tr("Labels"), group);
    groupLayout->addWidget(m_standard);
    groupLayout->addWidget(m_labels);
    m_standard->setChecked(true);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(260);
}

// Only the two buttons exist, so Labels unchecked means Standard Report.
TPrtDlg::ReportType TPrtDlg::reportType() const {
    return m_labels->isChecked() ? ReportType::Labels : ReportType::StandardReport;
}

// Checking one button unchecks the other through their shared group.
void TPrtDlg::setReportType(ReportType type) {
    (type == ReportType::Labels ? m_labels : m_standard)->setChecked(true);
}
