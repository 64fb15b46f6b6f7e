#pragma once

#include "HtmlRecordSet.h"
#include "_htmlhlp.h"

#include <QString>
#include <QStringList>
#include <optional>

// The wizard's Go and Delete, with what they ask of the windows around them behind a small
// interface, so that the whole run can be tried without a window.
namespace html {

class ReportRunWindows {
public:
    virtual ~ReportRunWindows() = default;
    // The wait window comes up and the wizard hides while the report is written.
    virtual void beginWaiting() = 0;
    virtual void endWaiting() = 0;
    // The main file, proposed as "index.htm" in the report directory; nothing when cancelled.
    virtual std::optional<QString> askMainFile(const QString& reportDirectory) = 0;
};

// Writes the report of `records` as `setup` says, and opens its main file in the browser when
// asked. True when pages were written.
bool runHtmlReport(const THtmlData& setup, HtmlRecordSet& records, const QStringList& captions,
                   bool viewInBrowser, ReportRunWindows& windows);

// Delete: removes the files the report wrote into `reportDirectory` after the question, and
// nothing else there. The program and settings directories are refused outright. True when
// files were deleted.
bool deleteReportFiles(const QString& reportDirectory, const QString& programDirectory,
                       const QString& settingsDirectory);

} // namespace html
