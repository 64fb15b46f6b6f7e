#pragma once

#include "HtmlPageFile.h"
#include "_htmlhlp.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The parts of a page around its body: the page start and end, the layout table with its
// menus, the page header and footer, the group index that links to the next level's pages,
// and the HTML template files pages may be built into.
namespace html {

// Files the set-up names (templates, header and footer files, pictures), found in any letter
// case; names written with "\" and relative names (taken from the report directory) work too.
class SetupFiles {
public:
    explicit SetupFiles(QString reportDirectory) : m_reportDirectory(std::move(reportDirectory)) {}

    const QString& reportDirectory() const { return m_reportDirectory; }
    QString resolve(const QString& setupPath) const;
    enum MissingFile { IgnoreMissing, ReportMissing };
    // The lines of a text file; nothing for a missing or unreadable one. A file that cannot be
    // read is reported once per run (a missing one only when asked).
    std::optional<QStringList> readLines(const QString& setupPath,
                                         MissingFile missing = IgnoreMissing);

private:
    QString m_reportDirectory;
    QHash<QString, std::optional<QStringList>> m_read;
    QSet<QString> m_reported;
};

// The line that declares the pages' character set: their text is written in Windows-1252.
QString charsetLine();

class THtmlPageParts {
public:
    THtmlPageParts(TImageFormat imageFormat, SetupFiles& files)
        : m_imageFormat(imageFormat), m_files(files) {}

    // Each writes nothing unless the page's attributes are included.
    void pageStart(HtmlPageFile& out, const TPageData& page) const;
    void layoutTableStart(HtmlPageFile& out, const TPageData& page) const;
    void layoutTableEnd(HtmlPageFile& out, const TPageData& page) const;
    void pageEnd(HtmlPageFile& out, const TPageData& page) const;
    // Each writes nothing unless included.
    void pageHeader(HtmlPageFile& out, const TPageData& page) const;
    void pageFooter(HtmlPageFile& out, const TPageData& page) const;

private:
    enum class MenuKind { Horizontal, Vertical };
    void menu(HtmlPageFile& out, const THtmlMenu& menu, MenuKind kind) const;
    void headerOrFooter(HtmlPageFile& out, const THFData& part) const;
    void titlePart(HtmlPageFile& out, const THFData& part) const;
    void textPart(HtmlPageFile& out, const THFData& part) const;

    TImageFormat m_imageFormat;
    SetupFiles& m_files;
};

// The links to the pages of the next level, as a list or a table of so many columns.
class GroupIndex {
public:
    GroupIndex(HtmlPageFile& out, const TGroupIndexBlock& block, TColor pageBackground)
        : m_out(out), m_block(block), m_pageBackground(pageBackground) {}

    void start();
    void entry(const QString& pageFile, const QString& text);
    void end();

private:
    void fontOpen();
    bool hasFont() const;

    HtmlPageFile& m_out;
    const TGroupIndexBlock& m_block;
    TColor m_pageBackground;
    int m_column = 1;
};

// A template file copied into a page. A line holding "<!--" and, after it, "NORVANTIS:" and
// one of A (page start), H (header), B (body) or F (footer), in any letter case, is a marker.
class PageTemplate {
public:
    enum Marker : char { Attributes = 'A', Header = 'H', Body = 'B', Footer = 'F' };
    static std::optional<Marker> markerOf(const QString& line);

    explicit PageTemplate(QStringList lines) : m_lines(std::move(lines)) {}

    // Copies lines from where the last copy stopped, each marker line followed by what
    // `insert` writes for the markers in `handled`; others are ordinary lines. With
    // `stopAtBody` the copy stops after a handled body marker and answers true.
    template <class Insert>
    bool copy(HtmlPageFile& out, const QString& handled, bool stopAtBody, Insert&& insert) {
        while (m_next < m_lines.size()) {
            const QString& line = m_lines[m_next++];
            out.line(line);
            const auto marker = markerOf(line);
            if (!marker || !handled.contains(QChar(*marker)))
                continue;
            if (*marker == Attributes)
                m_attributesMet = true;
            insert(*marker);
            if (*marker == Body && stopAtBody)
                return true;
        }
        return false;
    }
    bool attributesMet() const { return m_attributesMet; }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
    bool m_attributesMet = false;
};

} // namespace html
