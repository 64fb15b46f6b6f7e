/*
 * Builds the report template load dialog over its own copy of the templates, giving the shared
 * base dialog its captions, including the message shown when saving fails.
 */
#include "_RepLoad.h"

TRepLoadDlg::TRepLoadDlg(const TReportList& templates, const QString& settingsDirectory,
                         QWidget* parent)
    : TemplateLoadDialog({tr("Load Report Template"), tr("Report Templates:"),
                          tr("Delete Selected Report Template"),
                          tr("Load Selected Report Template"),
                          tr("The report templates could not be saved.")},
                         parent),
      m_templates(templates), m_settingsDirectory(settingsDirectory) {
    setObjectName("RepLoadDlg");
    showList(0);
}
