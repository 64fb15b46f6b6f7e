/*
 * Lets tests read PDFs by running pdftotext, pdfinfo and pdftoppm and parsing what they print. run
 * starts a program, waits up to a minute and returns its standard output. A timeout, a start
 * failure or a nonzero exit throws std::runtime_error carrying the program's stderr, so each probe
 * either returns parsed output or throws. text and pageTexts give layout text, pageCount and
 * pageSize read pdfinfo's report, pageImage renders one page, and words reads word boxes.
 */
#include "PdfProbe.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace pdfprobe {
namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // throws as well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error(
            (program + " failed: " + process.readAllStandardError()).toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString text(const QString& path, int page) {
    QStringList arguments{"-layout", "-enc", "UTF-8"};
    // A positive page limits output to that page through -f and -l; otherwise the whole document
    // is read. "-" sends the text to standard output.
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return run("pdftotext", arguments << path << "-");
}

QStringList pageTexts(const QString& path) {
    // pdftotext ends each page with a form feed, so three pages "a\fb\fc\f" split into a, b, c and
    // an empty tail, which is dropped.
    QStringList pages = text(path).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

int pageCount(const QString& path) {
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(run("pdfinfo", {path}));
    // Returns -1 when the report has no Pages line.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Gives the width and height in points, or an empty size when no size line matches.
QSizeF pageSize(const QString& path) {
    const auto match =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(run("pdfinfo", {path}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

// With -singlefile pdftoppm writes stem.png with no page suffix. The image is read before the
// temporary directory is removed on return.
QImage pageImage(const QString& path, int page, int dotsPerInch) {
    QTemporaryDir directory;
    const QString stem = directory.filePath("page");
    run("pdftoppm", {"-png", "-r", QString::number(dotsPerInch), "-f", QString::number(page), "-l",
                     QString::number(page), "-singlefile", path, stem});
    return QImage(stem + ".png");
}

// -bbox prints HTML with word boxes in points from the top left. &amp; is replaced last so that
// "&amp;lt;" becomes "&lt;" and not "<".
QList<Word> words(const QString& path, int page) {
    const QString html = run("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", QString::number(page),
                                           "-l", QString::number(page), path, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> found;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto each = match.next();
        QString text = each.captured(5);
        text.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&amp;", "&");
        found.append(
            {text, QRectF(QPointF(each.captured(1).toDouble(), each.captured(2).toDouble()),
                          QPointF(each.captured(3).toDouble(), each.captured(4).toDouble()))});
    }
    return found;
}

} // namespace pdfprobe
