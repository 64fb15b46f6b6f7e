/*
 * Writes the whole HTML report. THtmlGenerator prepares the directory; generate then writes the
 * page pictures and has a SiteWriter write the main page. In 2- and 3-level reports, writing the
 * main page also writes one page per group and per subgroup. SiteWriter builds each page from
 * THtmlPageParts, rows from HtmlRecordWriter and, when the page names one, a template whose
 * markers call back for the attributes, header, body and footer. Each file created is added to
 * GeneratedFiles, which is saved even after a failed run. Group pages start whenever a group text
 * differs from the remembered one, so the records must be sorted by the grouping fields.
 */
#include "_Html.h"

#include "Directories.h"
#include "GeneratedFiles.h"
#include "HtmlMarkup.h"
#include "HtmlPageFile.h"
#include "HtmlRecordWriter.h"
#include "HtmlSetupFiles.h"
#include "PagePictures.h"
#include "SettingsFile.h"
#include "_html1.h"
#include "platform/Messages.h"

#include <QDir>
#include <QTemporaryFile>
#include <optional>

namespace html {
namespace {

// Index entry text for a group whose field value is empty.
const QString kBlankGroup = QStringLiteral("Blank Group");

// A page of the second or third level while its group's records are written.
struct SubPage {
    HtmlPageFile file;
    // Null while no sub-page is open; endGroupPage and endLevel2Page test it.
    const TPageData* page = nullptr;
    // Empty when the page names no template or its file could not be read.
    std::optional<PageTemplate> pageTemplate;
    // False when the page's template has no body marker; then no records or index are written into
    // that page.
    bool bodyReached = false;
};

class SiteWriter {
public:
    // m_files is declared, and so initialised, before m_parts, which receives it. Reordering the
    // members would hand m_parts an unconstructed object.
    SiteWriter(const THtmlData& setup, HtmlRecordSet& records, const QStringList& captions,
               const QString& reportDirectory, GeneratedFiles& written)
        : m_setup(setup), m_files(reportDirectory), m_parts(setup.imageFormat, m_files),
          m_body(setup, records, captions,
                 {reportDirectory, setup.imageFormat, setup.imageLetter, setup.generateImageFiles,
                  &written}),
          m_written(written) {}

    SetupFiles& files() { return m_files; }
    int errorCount() const { return m_body.errorCount(); }
    void writeMainPage(const QString& path);

private:
    void mainBody(HtmlPageFile& out);
    void twoLevelBody(HtmlPageFile& out);
    void threeLevelBody(HtmlPageFile& out);
    void subPageStart(SubPage& sub, const TPageData& page, const QString& name);
    void subPageEnd(SubPage& sub);
    void endGroupPage(SubPage& sub);
    std::optional<PageTemplate> templateOf(const TPageData& page);
    QString pageName(char letter, int counter) const;
    void startPage(HtmlPageFile& out, const QString& path, const TPageData& page,
                   bool withTemplate);
    void finishPage(HtmlPageFile& out);

    const THtmlData& m_setup;
    SetupFiles m_files;
    THtmlPageParts m_parts;
    HtmlRecordWriter m_body;
    GeneratedFiles& m_written;
};

// Example: letter 'G' and counter 3 give "G3.htm" before safeFileName; letter 0 (none) gives
// "3.htm".
QString SiteWriter::pageName(char letter, int counter) const {
    QString name;
    if (letter != 0)
        name += QChar::fromLatin1(letter);
    return safeFileName(name + QString::number(counter) + ".htm");
}

// When readLines gives no lines, the page is written without a template instead of failing the
// run.
std::optional<PageTemplate> SiteWriter::templateOf(const TPageData& page) {
    if (page.templateFile.isEmpty())
        return std::nullopt;
    if (auto lines = m_files.readLines(page.templateFile, SetupFiles::ReportMissing))
        return PageTemplate(std::move(*lines));
    return std::nullopt;
}

// A page that cannot be created is reported and not recorded as written, and the run goes on.
void SiteWriter::startPage(HtmlPageFile& out, const QString& path, const TPageData& page,
                           bool withTemplate) {
    if (out.create(path))
        m_written.add(path);
    else
        platform::error(path + " file could not be created!");
    // A page without a head of its own still says how its text is encoded; a template's
    // page is the template's business.
    if (!withTemplate && !page.includeAttributes)
        out.line(charsetLine());
}

// Only a file that was open and then fails to close is reported; a file never created was already
// reported by startPage.
void SiteWriter::finishPage(HtmlPageFile& out) {
    const bool wasOpen = out.isOpen();
    if (!out.close() && wasOpen)
        platform::error(out.path() + " file could not be written!");
}

// With a template, its text is copied and markers A, H, B and F call back for attributes, header,
// body and footer. The closing layout table and page end are written only if the attributes marker
// was met, because they close what that marker opened.
void SiteWriter::writeMainPage(const QString& path) {
    const TPageData& page = m_setup.mainPage;
    HtmlPageFile out;
    auto pageTemplate = templateOf(page);
    startPage(out, path, page, pageTemplate.has_value());
    if (pageTemplate) {
        pageTemplate->copy(out, "AHBF", false, [&](PageTemplate::Marker marker) {
            switch (marker) {
            case PageTemplate::Attributes:
                m_parts.pageStart(out, page);
                m_parts.layoutTableStart(out, page);
                break;
            case PageTemplate::Header:
                m_parts.pageHeader(out, page);
                break;
            case PageTemplate::Body:
                mainBody(out);
                break;
            case PageTemplate::Footer:
                m_parts.pageFooter(out, page);
                break;
            }
        });
        if (pageTemplate->attributesMet()) {
            m_parts.layoutTableEnd(out, page);
            m_parts.pageEnd(out, page);
        }
    } else {
        m_parts.pageStart(out, page);
        m_parts.layoutTableStart(out, page);
        m_parts.pageHeader(out, page);
        mainBody(out);
        m_parts.pageFooter(out, page);
        m_parts.layoutTableEnd(out, page);
        m_parts.pageEnd(out, page);
    }
    finishPage(out);
}

// Only a 1-level report writes records into the main page. The grouped types write a group index
// here and put the records on sub-pages.
void SiteWriter::mainBody(HtmlPageFile& out) {
    switch (m_setup.reportType) {
    case TReportType::TwoLevel:
        twoLevelBody(out);
        return;
    case TReportType::ThreeLevel:
        threeLevelBody(out);
        return;
    case TReportType::OneLevel:
        break;
    }
    if (m_setup.mainPage.includeBody && !m_setup.fields.isEmpty())
        m_body.dataBody(out, m_setup.mainPage.page.backgroundColor);
}

// Without a template, the page is written up to its header and the body counts as reached. With
// one, copy answers whether the body marker was reached. subPageEnd copies the template again for
// the header and footer markers.
void SiteWriter::subPageStart(SubPage& sub, const TPageData& page, const QString& name) {
    sub.page = &page;
    sub.pageTemplate = templateOf(page);
    startPage(sub.file, joinPath(m_files.reportDirectory(), name), page,
              sub.pageTemplate.has_value());
    if (!sub.pageTemplate) {
        m_parts.pageStart(sub.file, page);
        m_parts.layoutTableStart(sub.file, page);
        m_parts.pageHeader(sub.file, page);
        sub.bodyReached = true;
        return;
    }
    // Without a body marker nothing of the group is written on the page.
    sub.bodyReached = sub.pageTemplate->copy(sub.file, "AHFB", true, [&](auto marker) {
        if (marker == PageTemplate::Attributes) {
            m_parts.pageStart(sub.file, page);
            m_parts.layoutTableStart(sub.file, page);
        } else if (marker == PageTemplate::Header) {
            m_parts.pageHeader(sub.file, page);
        } else if (marker == PageTemplate::Footer) {
            m_parts.pageFooter(sub.file, page);
        }
    });
}

// The counterpart of subPageStart. Clearing page lets the same SubPage be reused for the next
// group and makes endGroupPage a no-op until then.
void SiteWriter::subPageEnd(SubPage& sub) {
    const TPageData& page = *sub.page;
    if (!sub.pageTemplate) {
        m_parts.pageFooter(sub.file, page);
        m_parts.layoutTableEnd(sub.file, page);
        m_parts.pageEnd(sub.file, page);
    } else {
        sub.pageTemplate->copy(sub.file, "HF", false, [&](auto marker) {
            if (marker == PageTemplate::Header)
                m_parts.pageHeader(sub.file, page);
            else
                m_parts.pageFooter(sub.file, page);
        });
        if (sub.pageTemplate->attributesMet()) {
            m_parts.layoutTableEnd(sub.file, page);
            m_parts.pageEnd(sub.file, page);
        }
    }
    finishPage(sub.file);
    sub.page = nullptr;
}

// Finishes a page that lists records, when one is open.
void SiteWriter::endGroupPage(SubPage& sub) {
    if (!sub.page)
        return;
    if (sub.bodyReached)
        m_body.sectionEnd(sub.file);
    subPageEnd(sub);
}

// Reads the sorted records once. Each new level-1 group text adds an index entry on the main page,
// closes the previous level-2 page and opens the next one. groups is reset first, so the counters
// and remembered texts start fresh on every run.
void SiteWriter::twoLevelBody(HtmlPageFile& out) {
    auto& groups = m_body.groups();
    groups = {};
    bool onRecord = m_body.first();
    // Without records, no index and no pages are written.
    if (!onRecord)
        return;
    const TPageData& level2 = m_setup.level2Page;
    GroupIndex index(out, m_setup.mainPage.groupIndex, m_setup.mainPage.page.backgroundColor);
    index.start();
    SubPage page;
    while (onRecord) {
        const QString group = m_body.groupText(1);
        if (group != groups.remembered1) {
            const QString name = pageName(m_setup.level2Letter, groups.level2Counter);
            index.entry(name, group.isEmpty() ? kBlankGroup : group);
            ++groups.level2Counter;
            // The new name is made and counted before the previous page is ended; for the first
            // group, endGroupPage does nothing.
            endGroupPage(page);
            subPageStart(page, level2, name);
            // The section's group header counts this group again: level-2 pages are numbered
            // 1, 3, 5, as sites published before expect.
            if (page.bodyReached)
                m_body.sectionStart(page.file, level2.page.backgroundColor);
            groups.remembered1 = group;
        }
        if (page.bodyReached)
            m_body.record(page.file);
        onRecord = m_body.next();
        // Within the same level-1 group, a change in the second grouping field closes the section
        // and starts another on the same page.
        if (onRecord && page.bodyReached && m_body.groupsBy(2) &&
            m_body.groupText(1) == groups.remembered1 &&
            m_body.groupText(2) != groups.remembered2) {
            m_body.sectionEnd(page.file);
            m_body.sectionStart(page.file, level2.page.backgroundColor);
        }
    }
    // The last group's page is closed after the loop, and only then the index on the main page.
    endGroupPage(page);
    index.end();
}

// A level-1 change opens a level-2 page that holds an index of subgroups; a level-2 change opens a
// level-3 page with the records. Resetting remembered2 on a new level-1 group makes its first
// subgroup always open a new level-3 page, even when its text equals the previous subgroup's.
void SiteWriter::threeLevelBody(HtmlPageFile& out) {
    auto& groups = m_body.groups();
    groups = {};
    bool onRecord = m_body.first();
    if (!onRecord)
        return;
    const TPageData& level2 = m_setup.level2Page;
    const TPageData& level3 = m_setup.level3Page;
    GroupIndex mainIndex(out, m_setup.mainPage.groupIndex, m_setup.mainPage.page.backgroundColor);
    mainIndex.start();
    SubPage page2;
    SubPage page3;
    // index2 writes into page2.file, which is reopened for each level-2 page. It is started only
    // on pages whose template reached the body.
    GroupIndex index2(page2.file, level2.groupIndex, level2.page.backgroundColor);
    // The subgroup index is closed before the page that holds it.
    const auto endLevel2Page = [&] {
        if (!page2.page)
            return;
        if (page2.bodyReached)
            index2.end();
        subPageEnd(page2);
    };
    while (onRecord) {
        const QString group1 = m_body.groupText(1);
        if (group1 != groups.remembered1) {
            const QString name = pageName(m_setup.level2Letter, groups.level2Counter);
            mainIndex.entry(name, group1.isEmpty() ? kBlankGroup : group1);
            ++groups.level2Counter;
            endLevel2Page();
            subPageStart(page2, level2, name);
            if (page2.bodyReached)
                index2.start();
            groups.remembered1 = group1;
            groups.remembered2.reset();
        }
        const QString group2 = m_body.groupText(2);
        if (group2 != groups.remembered2) {
            const QString name = pageName(m_setup.level3Letter, groups.level3Counter);
            if (page2.bodyReached)
                index2.entry(name, group2.isEmpty() ? kBlankGroup : group2);
            ++groups.level3Counter;
            endGroupPage(page3);
            subPageStart(page3, level3, name);
            // Counts the subgroup again, as in a 2-level report: pages 1, 3, 5.
            if (page3.bodyReached)
                m_body.sectionStart(page3.file, level3.page.backgroundColor);
            groups.remembered2 = group2;
        }
        if (page3.bodyReached)
            m_body.record(page3.file);
        onRecord = m_body.next();
    }
    // The closing order matters: the last level-3 page, then its level-2 page with that page's
    // index, then the main index.
    endGroupPage(page3);
    endLevel2Page();
    mainIndex.end();
}

} // namespace
} // namespace html

using namespace html;

// Backslashes in a given report directory become forward slashes; an empty directory falls back to
// the default under the settings directory.
THtmlGenerator::THtmlGenerator(const THtmlData& setup, HtmlRecordSet& records,
                               const QStringList& captions)
    : m_setup(setup), m_records(records), m_captions(captions),
      m_reportDirectory(setup.reportDirectory.isEmpty()
                            ? defaultReportDirectory(directories().settingsDirectory)
                            : QString(setup.reportDirectory).replace('\\', '/')) {}

// Without grouping no question is asked; otherwise the answer is false when the user says No.
bool THtmlGenerator::confirmGrouping() const {
    if (m_setup.groupBy1 == 0)
        return true;
    return platform::confirm("When you want to Group records by a data field your database MUST "
                             "BE SORTED by this field. Do you want to Continue?");
}

// Creates the whole directory path when it is missing. QTemporaryFile removes the probe file
// itself when it goes out of scope.
bool THtmlGenerator::prepareDirectory() const {
    if (!QDir(m_reportDirectory).exists() && !QDir().mkpath(m_reportDirectory)) {
        platform::error(m_reportDirectory + " directory could not be created!");
        return false;
    }
    // Found out now rather than after a run that leaves every page unwritten.
    QTemporaryFile probe(joinPath(m_reportDirectory, "write-test-XXXXXX"));
    if (probe.open())
        return true;
    platform::error(QStringLiteral("Files cannot be written in the directory %1 (it is "
                                   "read-only or you have no permission to write there). "
                                   "Choose another directory for the HTML report.")
                        .arg(m_reportDirectory));
    return false;
}

// A relative main file name is placed inside the report directory. The error count is reset first
// and taken from the site only when the pictures were ready, so a stopped run reports 0 errors.
bool THtmlGenerator::generate(const QString& mainFile) {
    m_errorCount = 0;
    m_mainFilePath =
        QDir::isRelativePath(mainFile) ? joinPath(m_reportDirectory, mainFile) : mainFile;
    GeneratedFiles written(m_reportDirectory);
    SiteWriter site(m_setup, m_records, m_captions, m_reportDirectory, written);
    const bool picturesReady = preparePagePictures(m_setup, site.files(), written);
    if (picturesReady) {
        site.writeMainPage(m_mainFilePath);
        m_errorCount = site.errorCount();
    }
    // Also after a run stopped half-way: what it wrote is the report's to delete.
    written.save();
    return picturesReady;
}

// Nothing is shown when there were no errors; otherwise the count is added to the warning.
void THtmlGenerator::reportErrors(int errorCount) {
    if (errorCount > 0)
        platform::warning("Warning! Database Errors were encountered (some records may be "
                          "corrupted).\rNumber of Errors: " +
                          QString::number(errorCount));
}
