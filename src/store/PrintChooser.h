#pragma once

#include <QDialog>

class QRadioButton;

// The print chooser: a standard report or labels, the first chosen. The caller opens the
// dialog for the choice.
class TPrtDlg : public QDialog {
    Q_OBJECT
public:
    enum class ReportType { StandardReport, Labels };

    // "Print Record" for one record, "Print" for the whole database.
    explicit TPrtDlg(const QString& title, QWidget* parent = nullptr);

    ReportType reportType() const;
    void setReportType(ReportType type);

private:
    QRadioButton* m_standard = nullptr;
    QRadioButton* m_labels = nullptr;
};
