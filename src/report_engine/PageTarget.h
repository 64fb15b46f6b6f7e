#pragma once

#include "PageItems.h"
#include "PageSetup.h"

#include <QString>
#include <memory>
#include <vector>

class QPrinter;
class QPainter;

namespace reportengine {

// Where composed pages go: a printer, a PDF file or a list in memory for the preview.
class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Starts a document of pages laid out by `setup`; false when the output cannot be opened.
    virtual bool begin(const PageSetup& setup, const QString& title) = 0;
    virtual void addPage(const Page& page) = 0;
    // Finishes the document; false when it could not be completed.
    virtual bool end() = 0;
    // Why begin or end failed.
    virtual QString errorText() const { return {}; }
};

// The pages kept in memory, as the preview shows them; they can be sent to another target
// afterwards.
class PageList : public PageTarget {
public:
    bool begin(const PageSetup& setup, const QString& title) override;
    void addPage(const Page& page) override { m_pages.push_back(page); }
    bool end() override { return true; }

    const std::vector<Page>& pages() const { return m_pages; }
    int count() const { return static_cast<int>(m_pages.size()); }
    const PageSetup& setup() const { return m_setup; }
    const QString& title() const { return m_title; }

    // Sends every page to `target`, label outlines left out.
    bool sendTo(PageTarget& target) const;

private:
    std::vector<Page> m_pages;
    PageSetup m_setup;
    QString m_title;
};

// Draws each page on a printer as it comes; the printer may be a system printer or QPrinter's
// own PDF output.
class PrinterTarget : public PageTarget {
public:
    explicit PrinterTarget(std::unique_ptr<QPrinter> printer);
    ~PrinterTarget() override;

    bool begin(const PageSetup& setup, const QString& title) override;
    void addPage(const Page& page) override;
    bool end() override;
    QString errorText() const override { return m_error; }

protected:
    QString m_error;

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_firstPage = true;
};

// A PDF file at `path`, replaced when it exists.
class PdfTarget : public PrinterTarget {
public:
    explicit PdfTarget(const QString& path);

    bool begin(const PageSetup& setup, const QString& title) override;

private:
    QString m_path;
};

} // namespace reportengine
