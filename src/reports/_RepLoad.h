/*
 * Fits report templates into the shared template load dialog: the overrides answer the list of
 * names, deletions and saves from a private copy of the template list, which is written back to
 * the settings directory on save and can be read afterwards through templates().
 */
#pragma once

#include "TemplateLoadDialog.h"
#include "_Reps.h"

// "Load Report Template": the saved report templates by name.
class TRepLoadDlg : public TemplateLoadDialog {
    Q_OBJECT
public:
    TRepLoadDlg(const TReportList& templates, const QString& settingsDirectory,
                QWidget* parent = nullptr);

    const TReportList& templates() const { return m_templates; }

protected:
    QStringList names() const override { return m_templates.names(); }
    void deleteAt(int index) override { m_templates.DeleteAt(index); }
    bool save() override { return m_templates.SaveReports(m_settingsDirectory); }

private:
    TReportList m_templates;
    QString m_settingsDirectory;
};
