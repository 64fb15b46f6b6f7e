#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// One generated file: text in Windows-1252, lines ended by CR LF. A file that could not be
// created takes what is written and drops it, so the generation goes on past it.
namespace html {

class HtmlPageFile {
public:
    HtmlPageFile() = default;
    HtmlPageFile(const HtmlPageFile&) = delete;
    HtmlPageFile& operator=(const HtmlPageFile&) = delete;
    ~HtmlPageFile();

    // Creates or empties the file; false when it cannot be created.
    bool create(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    const QString& path() const { return m_path; }

    // Text without ending the line.
    void text(const QString& text);
    // Text, then the line end.
    void line(const QString& text = {});
    // Writes `text` as a line only when it is not empty.
    void lineIfAny(const QString& text);

    // Writes what is left; false when some of the file could not be written.
    bool close();

private:
    void flushWhenFull();

    QFile m_file;
    QString m_path;
    QByteArray m_buffer;
    bool m_failed = false;
};

} // namespace html
