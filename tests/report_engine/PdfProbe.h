#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// What a reader of a PDF file sees, through the poppler tools: its text, its page count and
// sizes, and a page as a picture.
namespace pdfprobe {

// The text of page `page` (from 1), or of every page when 0, in reading order; pages are
// separated by a form feed.
QString text(const QString& path, int page = 0);
// One entry per page.
QStringList pageTexts(const QString& path);
int pageCount(const QString& path);
// Of the first page, in points.
QSizeF pageSize(const QString& path);
QImage pageImage(const QString& path, int page, int dotsPerInch);

// A word of a page where a reader finds it: its box in points from the page's top left corner.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> words(const QString& path, int page);

} // namespace pdfprobe
