/*
 * Writes the HTML around a page's body and reads the files a set-up names. SetupFiles resolves a
 * set-up path against the report directory and caches each file's lines, or their absence, so a
 * file used by many pages is read once and reported at most once. THtmlPageParts writes the page
 * start, the layout table with its menus, the header and the footer, and the matching ends. Each
 * start and end pair tests the same flags, so what one opens the other closes. The layout table
 * leaves its body cell open in between. GroupIndex keeps a column counter across its start, entry
 * and end calls, and PageTemplate finds marker lines with a regular expression.
 */
#include "_html1.h"

#include "HtmlMarkup.h"
#include "SettingsFile.h"
#include "platform/FileLookup.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace html {

QString SetupFiles::resolve(const QString& setupPath) const {
    QString path = setupPath;
    // Backslashes become '/' first, so a name written with '\' passes the same relative-path test;
    // a relative name is joined to the report directory.
    path.replace('\\', '/');
    if (QDir::isRelativePath(path))
        path = joinPath(m_reportDirectory, path);
    return QString::fromStdString(platform::resolvePath(path.toStdString()).string());
}

std::optional<QStringList> SetupFiles::readLines(const QString& setupPath, MissingFile missing) {
    const QString path = resolve(setupPath);
    // Keyed by the resolved path. A failed read is cached as nullopt as well and is not retried
    // during the run.
    auto known = m_read.constFind(path);
    if (known == m_read.cend())
        known = m_read.insert(path, readTextLines(path));
    // An existing file that cannot be read is reported; a missing one is reported only with
    // ReportMissing.
    const bool report = QFileInfo::exists(path) || missing == ReportMissing;
    // m_reported limits the message to once per resolved path for this object. The message names
    // the path as the set-up wrote it.
    if (!*known && report && !m_reported.contains(path)) {
        m_reported.insert(path);
        platform::error(setupPath + " file could not be opened!");
    }
    return *known;
}

QString charsetLine() {
    return QStringLiteral(
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">");
}

void THtmlPageParts::pageStart(HtmlPageFile& out, const TPageData& page) const {
    // Without page attributes nothing is written, not even the charset line; pageEnd tests the
    // same flag.
    if (!page.includeAttributes)
        return;
    const TPageBlock& block = page.page;
    // With a prolog, the HTML and HEAD wrapper carries the title and meta tags; without one, only
    // the charset line comes before BODY.
    if (block.includeProlog) {
        out.line("<HTML>");
        out.line("<HEAD>");
        out.line(charsetLine());
        if (!block.title.isEmpty())
            out.line("<TITLE>" + escaped(block.title) + "</TITLE>");
        if (!page.keywords.isEmpty())
            out.line("<META NAME=\"keywords\" CONTENT=\"" + escaped(page.keywords.join(", ")) +
                     "\">");
        if (!page.description.isEmpty()) {
            // All description lines go inside one CONTENT attribute, and only the last one closes
            // it: with lines a and b, the second line written ends in b">.
            out.text("<META NAME=\"description\" CONTENT=\"");
            for (qsizetype i = 0; i < page.description.size(); ++i)
                out.line(escaped(page.description[i]) +
                         (i + 1 == page.description.size() ? "\">" : ""));
        }
        out.line("</HEAD>");
    } else {
        out.line(charsetLine());
    }
    QString body = QStringLiteral("<BODY LINK=\"%1\" VLINK=\"%2\" ALINK=\"%3\" BGCOLOR=\"%4\"")
                       .arg(colorText(block.linkColor), colorText(block.visitedLinkColor),
                            colorText(block.activeLinkColor), colorText(block.backgroundColor));
    if (!block.backgroundPicture.isEmpty())
        body += " BACKGROUND=\"" +
                escaped(pictureReference(block.backgroundPicture, m_imageFormat)) + '"';
    out.line(body + '>');
}

namespace {

QString marginColor(bool used, TColor color) {
    // Empty when the margin color is not used, so the cell gets no BGCOLOR.
    return used ? " BGCOLOR=\"" + colorText(color) + '"' : QString();
}

bool showsMenu(TPageMenu shown, TPageMenu menu) {
    return shown == menu || shown == TPageMenu::Both;
}

bool hasLayoutTable(const TPageData& page) {
    return page.includeAttributes && page.page.embedInTable;
}

} // namespace

void THtmlPageParts::layoutTableStart(HtmlPageFile& out, const TPageData& page) const {
    if (!hasLayoutTable(page))
        return;
    const TPageBlock& block = page.page;
    // A 2x2 grid. The top-left corner cell is sized by the left and top margins, the top-right
    // cell holds the horizontal menu and the bottom-left the vertical one. The bottom-right cell
    // stays open for the body until layoutTableEnd closes it.
    out.line(R"(<TABLE WIDTH="100%" BORDER="0" CELLSPACING="0" CELLPADDING="5">)");
    out.line("<TR>");
    out.line(QStringLiteral("<TD WIDTH=\"%1\" HEIGHT=\"%2\"")
                 .arg(block.leftMargin)
                 .arg(block.topMargin) +
             marginColor(block.useLeftMarginColor, block.leftMarginColor) + '>');
    out.line("</TD>");
    out.line("<TD NOWRAP" + marginColor(block.useTopMarginColor, block.topMarginColor) + '>');
    if (showsMenu(block.menu, TPageMenu::Horizontal))
        menu(out, page.horizontalMenu, MenuKind::Horizontal);
    out.line("</TD>");
    out.line("</TR>");
    out.line("<TR>");
    out.line("<TD VALIGN=TOP" + marginColor(block.useLeftMarginColor, block.leftMarginColor) + '>');
    if (showsMenu(block.menu, TPageMenu::Vertical))
        menu(out, page.verticalMenu, MenuKind::Vertical);
    out.line("</TD>");
    out.line("<TD>");
}

void THtmlPageParts::layoutTableEnd(HtmlPageFile& out, const TPageData& page) const {
    if (!hasLayoutTable(page))
        return;
    out.line("</TD>");
    out.line("</TR>");
    out.line("</TABLE>");
}

void THtmlPageParts::pageEnd(HtmlPageFile& out, const TPageData& page) const {
    if (!page.includeAttributes)
        return;
    out.line("</BODY>");
    if (page.page.includeProlog)
        out.line("</HTML>");
}

void THtmlPageParts::menu(HtmlPageFile& out, const THtmlMenu& menu, MenuKind kind) const {
    const TTextAttributes& font = menu.attributes;
    // Here the fourth Emphasis flag is always false; GroupIndex passes its centered setting in
    // that place.
    const Emphasis emphasis{font.bold, font.italic, font.underline, false};
    for (const THtmlMenuItem& item : menu.items) {
        const bool linked = !item.link.isEmpty();
        if (linked)
            out.text("\t<A HREF=\"" + escaped(item.link) + "\">");
        if (!item.picture.isEmpty())
            out.text("<IMG BORDER=0 SRC=\"" +
                     escaped(pictureReference(item.picture, m_imageFormat)) + "\" ALT=\"" +
                     escaped(item.hint) + "\">");
        out.line(fontTag(font.color, font.size, font.face));
        out.lineIfAny(headingOpen(font.style));
        out.lineIfAny(styleOpens(emphasis));
        if (item.displayText)
            out.text(escaped(item.text));
        // A horizontal item ends its line after a space; a vertical item is followed by <BR>, so
        // each one sits on its own line.
        if (kind == MenuKind::Horizontal) {
            out.line(linked ? " </A>" : " ");
        } else {
            out.text(linked ? "  </A>" : " ");
            out.line("<BR>");
        }
        // Tags close in the reverse order of opening: emphasis, then heading, then FONT.
        out.lineIfAny(styleCloses(emphasis));
        out.lineIfAny(headingClose(font.style));
        out.line("</FONT>");
    }
}

void THtmlPageParts::pageHeader(HtmlPageFile& out, const TPageData& page) const {
    if (page.includeHeader)
        headerOrFooter(out, page.header);
}

void THtmlPageParts::pageFooter(HtmlPageFile& out, const TPageData& page) const {
    if (page.includeFooter)
        headerOrFooter(out, page.footer);
}

void THtmlPageParts::headerOrFooter(HtmlPageFile& out, const THFData& part) const {
    // A file is copied in unchanged after an empty line. If it cannot be read, nothing is written
    // for the part: no title, picture or text is built instead.
    if (part.source == THFSource::HtmlFile) {
        if (const auto lines = m_files.readLines(part.htmlFile)) {
            out.line();
            for (const QString& line : *lines)
                out.line(line);
        }
        return;
    }
    const TPictureAlignment alignment = part.pictureAlignment;
    // BelowTitle writes the title before the picture and every other alignment writes it after.
    // Only pictures above or below the title can be centered.
    const bool aboveOrBelow =
        alignment == TPictureAlignment::AboveTitle || alignment == TPictureAlignment::BelowTitle;
    if (alignment == TPictureAlignment::BelowTitle)
        titlePart(out, part);
    const bool centered = part.titleAttributes.centered && aboveOrBelow;
    if (centered)
        out.line("<CENTER>");
    if (!part.picture.isEmpty()) {
        const QString image =
            "<IMG SRC=\"" + escaped(pictureReference(part.picture, m_imageFormat)) + '"';
        if (alignment == TPictureAlignment::Left)
            out.line(image + " ALIGN=left> <BR>");
        else if (alignment == TPictureAlignment::Right)
            out.line(image + " ALIGN=right> <BR>");
        else
            out.line(image + '>');
    }
    if (centered)
        out.line("</CENTER>");
    if (alignment != TPictureAlignment::BelowTitle)
        titlePart(out, part);
    if (!part.lines.isEmpty())
        textPart(out, part);
}

void THtmlPageParts::titlePart(HtmlPageFile& out, const THFData& part) const {
    if (part.title.isEmpty())
        return;
    const TTextAttributes& font = part.titleAttributes;
    // A style with no heading tag counts as 0. With a heading, FONT gets size 0 instead of the set
    // size, and only bold, italic and underline apply. Without one, emphasisOf takes the emphasis
    // from the attributes.
    const int style = headingOpen(font.style).isEmpty() ? 0 : font.style;
    const Emphasis emphasis =
        style != 0 ? Emphasis{font.bold, font.italic, font.underline, false} : emphasisOf(font);
    if (style != 0) {
        out.line(fontTagWithSize(font.color, 0));
        out.line(headingOpen(style, font.centered));
    } else {
        out.line(fontTagWithSize(font.color, font.size));
    }
    out.lineIfAny(styleOpens(emphasis));
    out.line(escaped(part.title));
    out.lineIfAny(styleCloses(emphasis));
    out.lineIfAny(headingClose(style));
    out.line("</FONT>");
    const bool beside = part.pictureAlignment == TPictureAlignment::Left ||
                        part.pictureAlignment == TPictureAlignment::Right;
    // Written only after a picture that sits beside the title.
    if (!part.picture.isEmpty() && beside)
        out.line("<BR CLEAR=LEFT>");
}

void THtmlPageParts::textPart(HtmlPageFile& out, const THFData& part) const {
    const TTextAttributes& font = part.textAttributes;
    // The user's lines are written unescaped, as HTML source, unlike the escaped title.
    const int style = headingOpen(font.style).isEmpty() ? 0 : font.style;
    const Emphasis emphasis{font.bold, font.italic, font.underline, false};
    out.line("<P>");
    if (font.centered)
        out.line("<CENTER>");
    if (style != 0) {
        out.line(fontTagWithSize(font.color, 0));
        out.line(headingOpen(style));
    } else {
        out.line(fontTagWithSize(font.color, font.size));
    }
    out.lineIfAny(styleOpens(emphasis));
    for (const QString& line : part.lines)
        out.line(line);
    out.lineIfAny(styleCloses(emphasis));
    out.lineIfAny(headingClose(style));
    out.line("</FONT>");
    if (font.centered)
        out.line("</CENTER>");
    out.line("</P>");
}

bool GroupIndex::hasFont() const {
    // A FONT tag is written only when a face or a non-zero size is set.
    return !m_block.face.isEmpty() || m_block.size != 0;
}

void GroupIndex::fontOpen() {
    if (hasFont()) {
        QString tag = "<FONT";
        if (!m_block.face.isEmpty())
            tag += " FACE=\"" + escaped(m_block.face) + '"';
        if (m_block.size != 0)
            tag += QStringLiteral(" SIZE=\"%1\"").arg(m_block.size);
        m_out.line(tag + '>');
    }
    // Heading and emphasis tags are written even when no FONT tag is.
    m_out.lineIfAny(headingOpen(m_block.style));
    m_out.lineIfAny(styleOpens({m_block.bold, m_block.italic, false, m_block.centered}));
}

void GroupIndex::start() {
    if (m_block.centered)
        m_out.line("<CENTER>");
    // A positive column count gives a table with that many links per row; zero or less gives a
    // plain list.
    if (m_block.columns > 0) {
        QString table = R"(<TABLE CELLPADDING="8" BORDER="1")";
        // No BGCOLOR when the table color matches the page background or the table is transparent.
        if (m_block.tableColor != m_pageBackground && !m_block.transparentTable)
            table += " BGCOLOR=\"" + colorText(m_block.tableColor) + '"';
        m_out.line(table + '>');
        // m_column is the 1-based column the next entry goes into.
        m_column = 1;
    } else {
        fontOpen();
    }
}

void GroupIndex::entry(const QString& pageFile, const QString& text) {
    // In table mode each entry gets its own cell, and the font is opened again inside it.
    if (m_block.columns > 0) {
        if (m_column == 1)
            m_out.line("<TR>");
        m_out.line("<TD>");
        fontOpen();
    }
    m_out.line("<LI> <A HREF=\"" + escaped(pageFile) + "\">" + escaped(text) + "</A>");
    // With 3 columns, the third entry raises m_column to 4, which is more than 3, so the row
    // closes and counting restarts at 1.
    if (m_block.columns > 0 && ++m_column > m_block.columns) {
        m_out.line("</TR>");
        m_column = 1;
    }
}

void GroupIndex::end() {
    if (m_block.columns > 0) {
        // A partly filled row is padded: 5 entries in 3 columns leave m_column at 3, so one
        // <TD><BR></TD> completes the row.
        if (m_column > 1) {
            for (; m_column <= m_block.columns; ++m_column)
                m_out.line("<TD><BR></TD>");
            m_out.line("</TR>");
        }
        m_out.line("</TABLE>");
    } else {
        // Closes in the reverse order of fontOpen.
        m_out.lineIfAny(styleCloses({m_block.bold, m_block.italic, false, m_block.centered}));
        m_out.lineIfAny(headingClose(m_block.style));
        if (hasFont())
            m_out.line("</FONT>");
    }
    if (m_block.centered)
        m_out.line("</CENTER>");
}

std::optional<PageTemplate::Marker> PageTemplate::markerOf(const QString& line) {
    // Compiled once. The match can fall anywhere in the line, anything may come between "<!--" and
    // the marker word, and only the letter after the colon is captured.
    static const QRegularExpression marker(QStringLiteral("<!--.*NORVANTIS:([AHBF])"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = marker.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    // Upper-cased so that a lower-case letter maps too; the letter's char value is the enum value.
    return static_cast<Marker>(match.captured(1).at(0).toUpper().toLatin1());
}

} // namespace html
