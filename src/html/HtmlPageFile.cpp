/*
 * Writes one generated page through a memory buffer. Text is converted to Windows-1252 and
 * appended to the buffer, which goes to disk whenever it reaches 256 KiB; close writes the rest
 * and flushes. A failed write only sets a flag that close reports, and writing continues after it.
 */
#include "HtmlPageFile.h"

#include "platform/Cp1252.h"

namespace html {
namespace {

constexpr qsizetype kBufferLimit = 256 * 1024;

} // namespace

HtmlPageFile::~HtmlPageFile() {
    close();
}

bool HtmlPageFile::create(const QString& path) {
    close();
    m_path = path;
    m_failed = false;
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// After a failed create the file is not open, so the text is dropped without an error.
void HtmlPageFile::text(const QString& text) {
    if (!isOpen())
        return;
    const std::string bytes = platform::cp1252::fromUnicode(text);
    m_buffer.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    flushWhenFull();
}

void HtmlPageFile::line(const QString& text) {
    this->text(text);
    if (isOpen())
        m_buffer.append("\r\n");
}

void HtmlPageFile::lineIfAny(const QString& text) {
    if (!text.isEmpty())
        line(text);
}

void HtmlPageFile::flushWhenFull() {
    if (m_buffer.size() < kBufferLimit)
        return;
    if (m_file.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

// On a file that is already closed this returns the kept flag, so a second close repeats the first
// close's result.
bool HtmlPageFile::close() {
    if (!isOpen())
        return !m_failed;
    if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
    if (!m_file.flush())
        m_failed = true;
    m_file.close();
    return !m_failed;
}

} // namespace html
