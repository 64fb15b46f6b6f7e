/*
 * Prints category summaries of the fixture's table and checks them by reading the text back out of
 * PDF files. pdfPages runs the report engine straight into a PDF target. The destination test goes
 * through SummaryPrint with a chooser that reports no printer and answers file questions with a
 * preset path. Each PDF gets a fresh numbered name in the test directory, so a later run never
 * reads an earlier file. Answers to questions are scripted through m_messages, and the count of
 * shown messages tells which questions and errors appeared.
 */
#include "SummaryPrint.h"

#include "PdfProbe.h"
#include "PrintOutput.h"
#include "SummaryFixture.h"
#include "_Rptform.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using summary::SummaryDestination;
using summary::SummaryPrintout;

namespace {

class AnsweringChooser : public reportengine::OutputChooser {
public:
    // With no printer reported, SummaryPrint has to ask before falling back to a PDF file.
    bool printerInstalled() const override { return false; }
    std::unique_ptr<QPrinter> choosePrinter(const reportengine::PageSetup&,
                                            const QString&) override {
        return nullptr;
    }
    // Records the suggested name and answers with the preset path, which the test sets before each
    // run.
    QString choosePdfFile(const QString& suggestedName) override {
        suggested = suggestedName;
        return pdfPath;
    }

    QString suggested;
    QString pdfPath;
};

QStringList nonEmptyLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

class SummaryPrintTest : public SummaryFixture {
protected:
    SummaryPrintout printout() {
        summary::SummaryDialogModel model(database());
        model.chooseGroupField(Category);
        return model.printout();
    }

    // Uses the summary page setup and a PDF target, requires engine.run to succeed and returns the
    // text of each page.
    QStringList pdfPages(const SummaryPrintout& printout) {
        const QString path = pdfPath();
        reportengine::ReportEngine engine;
        engine.setPageSetup(summary::summaryPageSetup());
        summary::SummaryReport report(engine, printout, "Printing page %p");
        reportengine::PdfTarget target(path);
        EXPECT_TRUE(engine.run(report, target));
        return pdfprobe::pageTexts(path);
    }

    QString pdfPath() {
        return QString::fromStdString(
            (m_dir / ("summary" + std::to_string(++m_pdfs) + ".pdf")).string());
    }

    int m_pdfs = 0;
};

} // namespace

TEST_F(SummaryPrintTest, PrintsTheTitleTheColumnTitlesTheGroupsAndTheTotal) {
    add({"Tools", 2.50, 3});
    add({"tools", 10, 1});
    add({"Books", -4.25, 2});
    add({"", 5, 1});
    // Tools is 7.50+10=17.50, Books -8.50 and the empty group 5.00, for a total of 14.00 over 7
    // items. The shares are therefore 35.7, -60.7 and 125.0, and the total line shows no share.
    const QStringList pages = pdfPages(printout());
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = nonEmptyLines(pages[0]);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Summary By Category");
    EXPECT_TRUE(lines[1].contains(QRegularExpression("^Category\\s+Count\\s+Value\\s+%$")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QRegularExpression("^\\(empty\\)\\s+1\\s+5.00\\s+35.7$")));
    EXPECT_TRUE(lines[3].contains(QRegularExpression("^Books\\s+2\\s+-8.50\\s+-60.7$")));
    EXPECT_TRUE(lines[4].contains(QRegularExpression("^Tools\\s+4\\s+17.50\\s+125.0$")));
    EXPECT_TRUE(lines[5].contains(QRegularExpression("^Total :\\s+7\\s+14.00$")))
        << lines[5].toStdString();
    // Amounts stand right-aligned under each other.
    const QStringList raw = pages[0].split('\n');
    // Finds where the text ends in the first raw line that holds it, or returns -1 if none does.
    // Equal results mean the amounts line up on the right.
    const auto rightEdge = [&](const QString& text) {
        for (const QString& line : raw)
            if (line.contains(text))
                return line.indexOf(text) + text.size();
        return qsizetype(-1);
    };
    EXPECT_EQ(rightEdge("-8.50"), rightEdge("17.50"));
    EXPECT_EQ(rightEdge("5.00"), rightEdge("14.00"));
}

TEST_F(SummaryPrintTest, ALongListContinuesOverPagesUnderRepeatedColumnTitles) {
    // Group i has value i and quantity 1. Names padded to three digits sort in number order, and
    // the total is 130*131/2=8515.
    for (int i = 1; i <= 130; ++i)
        add({QString("Group %1").arg(i, 3, 10, QChar('0')).toStdString(), 1.0 * i, 1});
    const QStringList pages = pdfPages(printout());
    ASSERT_GE(pages.size(), 3);
    QStringList groups;
    for (int page = 0; page < pages.size(); ++page) {
        const QStringList lines = nonEmptyLines(pages[page]);
        // Only the first page has the title above the column titles; every later page starts with
        // the column titles.
        const int head = page == 0 ? 1 : 0;
        EXPECT_EQ(lines.value(0) == "Summary By Category", page == 0);
        EXPECT_TRUE(lines.value(head).startsWith("Category")) << page;
        // section keeps the first two words, so Group and its number remain.
        for (const QString& line : lines.mid(head + 1))
            if (line.startsWith("Group"))
                groups << line.section(' ', 0, 1);
    }
    ASSERT_EQ(groups.size(), 130);
    for (int i = 0; i < 130; ++i)
        EXPECT_EQ(groups[i], QString("Group %1").arg(i + 1, 3, 10, QChar('0')));
    // The total appears once in the whole printout, as the last line of the last page.
    EXPECT_EQ(pages.join("").count("Total :"), 1);
    EXPECT_TRUE(nonEmptyLines(pages.last())
                    .last()
                    .contains(QRegularExpression("^Total :\\s+130\\s+8515.00$")));
}

TEST_F(SummaryPrintTest, ANameTooLongForItsColumnIsCutAndTheNumbersStay) {
    // Cabinet and 50 W's make a 58-character name.
    const std::string longName = "Cabinet " + std::string(50, 'W');
    add({longName, 3, 1});
    const QStringList lines = nonEmptyLines(pdfPages(printout()).value(0));
    ASSERT_GE(lines.size(), 3);
    EXPECT_FALSE(lines[2].contains(QString::fromStdString(longName)));
    EXPECT_TRUE(lines[2].contains(QRegularExpression("^Cabinet W+\\s+1\\s+3.00\\s+100.0$")))
        << lines[2].toStdString();
}

TEST_F(SummaryPrintTest, GoesToAFileToThePreviewOrThroughThePrinterQuestion) {
    add({"Tools", 2.50, 3});
    const SummaryPrintout list = printout();
    AnsweringChooser chooser;
    summary::SummaryPrint run(nullptr, chooser);

    chooser.pdfPath = pdfPath();
    ASSERT_TRUE(run.run(SummaryDestination::File, list));
    // The file question is offered the title with .pdf added.
    EXPECT_EQ(chooser.suggested, "Summary By Category.pdf");
    EXPECT_TRUE(pdfprobe::text(chooser.pdfPath).contains("Tools"));

    QString previewed;
    run.setPreviewOpener([&](const reportengine::PageList& pages) {
        previewed = pages.pages().front().plainText();
    });
    ASSERT_TRUE(run.run(SummaryDestination::Preview, list));
    EXPECT_TRUE(previewed.contains("Summary By Category"));
    // 7.50 is 2.50 times 3.
    EXPECT_TRUE(previewed.contains("7.50"));

    // No printer: a PDF file is offered instead.
    chooser.pdfPath = pdfPath();
    // With no printer, a question comes first. No ends the run unprinted and writes nothing.
    m_messages.answerNext(platform::MessageAnswer::No);
    EXPECT_FALSE(run.run(SummaryDestination::Printer, list));
    EXPECT_FALSE(QFile::exists(chooser.pdfPath));
    m_messages.answerNext(platform::MessageAnswer::Yes);
    // Yes falls back to the chooser's PDF path.
    EXPECT_TRUE(run.run(SummaryDestination::Printer, list));
    EXPECT_TRUE(pdfprobe::text(chooser.pdfPath).contains("Summary By Category"));
    ASSERT_EQ(m_messages.shown().size(), 2);
    EXPECT_TRUE(m_messages.texts().first().startsWith("No printers installed"));

    // A file that cannot be written is said so, and nothing counts as printed; the status
    // window waits for its OK.
    QTimer okPresser;
    // Clicks OK on any visible report form every 50 ms, so run returns instead of blocking the
    // test.
    QObject::connect(&okPresser, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TReportForm*>(window);
                form && form->isVisible() && form->button()->text() == "OK")
                form->button()->click();
    });
    okPresser.start(50);
    // No directory named missing exists under m_dir, so the file cannot be written.
    chooser.pdfPath = QString::fromStdString((m_dir / "missing" / "x.pdf").string());
    EXPECT_FALSE(run.run(SummaryDestination::File, list));
    // The write failure adds a third message to the two printer questions.
    EXPECT_EQ(m_messages.shown().size(), 3);
}
