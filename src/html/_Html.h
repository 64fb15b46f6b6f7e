#pragma once

#include "HtmlRecordSet.h"
#include "_htmlhlp.h"

#include <QString>
#include <QStringList>

// Publishes the records of a record set as a small web site: a main page and, when records are
// grouped, a page per group (2 levels) or per group and subgroup (3 levels), with the pictures
// they show. The wizard runs it in these steps:
//
//   THtmlGenerator generator(setup, records, fieldCaptions());
//   if (!generator.confirmGrouping()) return;          // asks when records are grouped
//   if (!generator.prepareDirectory()) return;         // reports a directory it cannot make
//   QString main = <ask for the main file in generator.reportDirectory(), "index.htm">;
//   if (generator.generate(main) && viewInBrowser) <open generator.mainFilePath()>;
//   THtmlGenerator::reportErrors(generator.errorCount());
class THtmlGenerator {
public:
    // `captions` is the field caption list: field position p is record-table column p + 2.
    THtmlGenerator(const THtmlData& setup, html::HtmlRecordSet& records,
                   const QStringList& captions);

    // Records are grouped by the set's order, so grouping asks whether the set is sorted by
    // the group field. False when the user says No.
    bool confirmGrouping() const;

    // The set-up's report directory, or "html" in the settings directory when it names none.
    const QString& reportDirectory() const { return m_reportDirectory; }
    // Creates the report directory when missing; false after saying it cannot be created or
    // written.
    bool prepareDirectory() const;

    // Writes the page pictures, the main file (a name without a directory lands in the report
    // directory) and the pages of the lower levels. False when nothing was generated because
    // a page picture is missing. Files that cannot be written are reported and skipped. The
    // files written into the report directory are added to its list of generated files.
    bool generate(const QString& mainFile);
    const QString& mainFilePath() const { return m_mainFilePath; }
    // Values and records that could not be read while generating.
    int errorCount() const { return m_errorCount; }

    // The warning after a run in which values could not be read; nothing for none.
    static void reportErrors(int errorCount);

private:
    const THtmlData& m_setup;
    html::HtmlRecordSet& m_records;
    QStringList m_captions;
    QString m_reportDirectory;
    QString m_mainFilePath;
    int m_errorCount = 0;
};
