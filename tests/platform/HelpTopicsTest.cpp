// Every help topic the program can ask for has a page of its own with something to read.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Gives an empty string when the file cannot be opened, which later counts as a page with no
// words.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The places a topic number is written in the code: a constant or table named for a help
// topic, a literal handed to the help seam or to a message with a Help button, and the
// numbers a `helpTopic()` function returns.
const QList<QRegularExpression>& topicForms() {
    // Built once. Each pattern captures the number part in group 1. The first pattern allows a
    // brace list such as '{218, 219}', so one capture can hold several numbers.
    static const QList<QRegularExpression> forms = {
        QRegularExpression(R"(\w*[Hh]elp\w*Topics?\s*=\s*\{?\s*([\d,\s]+?)\s*\}?\s*;)"),
        QRegularExpression(R"(showTopic\(\s*(\d+)\s*\))"),
        QRegularExpression(R"(MessageButtons::\w+,\s*(\d+)\s*\})"),
        QRegularExpression(R"(setHelpTopic\([^;]*,\s*(\d+)\s*\))"),
    };
    return forms;
}

void collectTopicsOf(const QString& text, const QString& file, QMap<int, QStringList>& topics) {
    // Splits a capture into its numbers and records the file against each one. The file is
    // appended again for every mention, so the list can repeat.
    const auto add = [&](const QString& numbers) {
        static const QRegularExpression number(R"(\d+)");
        for (const QRegularExpressionMatch& m : number.globalMatch(numbers))
            topics[m.captured().toInt()] << file;
    };
    for (const QRegularExpression& form : topicForms())
        for (const QRegularExpressionMatch& m : form.globalMatch(text))
            add(m.captured(1));
    // Matches a helpTopic() const definition lazily, up to the first newline followed by '}', so
    // the body ends at a closing brace in the first column. Only 'return <number>;' inside that
    // body counts.
    static const QRegularExpression topicFunction(
        R"(::helpTopic\(\)\s*const\s*\{(.*?)\n\})", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression returned(R"(return\s+(\d+)\s*;)");
    for (const QRegularExpressionMatch& body : topicFunction.globalMatch(text))
        for (const QRegularExpressionMatch& m : returned.globalMatch(body.captured(1)))
            add(m.captured(1));
}

QMap<int, QStringList> topicsUsedByTheProgram() {
    QMap<int, QStringList> topics;
    // Recurses through every .cpp and .h file below src; files are named relative to the source
    // root in failure messages.
    QDirIterator it(LARKSPAN_SOURCE_DIR "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        collectTopicsOf(readAll(path), QDir(LARKSPAN_SOURCE_DIR).relativeFilePath(path), topics);
    }
    topics.remove(0); // no topic
    return topics;
}

QString pageText(int topic) {
    QTextDocument page;
    // A missing page reads as empty HTML, so its text is empty; simplified() folds runs of
    // whitespace so that pages compare by wording alone.
    page.setHtml(readAll(QStringLiteral(LARKSPAN_SOURCE_DIR "/resources/help/%1.html").arg(topic)));
    return page.toPlainText().simplified();
}

} // namespace

TEST(HelpTopics, TheScanFindsEveryFormATopicIsWrittenIn) {
    QMap<int, QStringList> topics;
    // The sample has one line for each form. The last line assigns a constant's name, not a
    // number, and must add nothing.
    collectTopicsOf(R"(constexpr int kSortHelpTopic = 103;
static constexpr std::array<int, 2> kPageHelpTopics = {218, 219};
platform::help().showTopic(7);
{platform::MessageKind::Error, text, platform::MessageButtons::OkHelp, 62});
platform::setHelpTopic(this, 45);
int Dialog::helpTopic() const {
    if (menu)
        return 227;
    return 226;
}
int m_helpTopic = kHelpTopic;)",
                    "sample.cpp", topics);
    // QMap returns keys sorted: 226 and 227 come from the two returns in helpTopic(), and 218 and
    // 219 come from one brace list.
    EXPECT_EQ(topics.keys(), (QList<int>{7, 45, 62, 103, 218, 219, 226, 227}));
}

TEST(HelpTopics, EveryTopicHasAPageOfItsOwn) {
    const QMap<int, QStringList> topics = topicsUsedByTheProgram();
    // A low count means the patterns stopped matching the code, which would let every page check
    // pass on an almost empty map.
    ASSERT_GT(topics.size(), 30) << "the scan no longer finds the program's topics";
    QMap<QString, int> pageOfText;
    for (auto it = topics.begin(); it != topics.end(); ++it) {
        const QString text = pageText(it.key());
        const QString where = it.value().join(", ");
        // Words are counted on single spaces, which simplified() guarantees; for example, a page
        // of 24 words fails.
        EXPECT_GE(text.split(' ', Qt::SkipEmptyParts).size(), 25)
            << "help page " << it.key() << ".html is missing or says too little; used in "
            << where.toStdString();
        // pageOfText maps each page's text to the first topic that had it, so a copied page fails
        // here. Two missing pages, both empty, also fail here.
        EXPECT_FALSE(pageOfText.contains(text))
            << "help page " << it.key() << ".html repeats page " << pageOfText.value(text);
        pageOfText.insert(text, it.key());
    }
}

TEST(HelpTopics, TheContentsPageLinksOnlyToPagesThatExist) {
    const QString contents = readAll(LARKSPAN_SOURCE_DIR "/resources/help/0.html");
    ASSERT_FALSE(contents.isEmpty());
    // A pure in-page anchor such as '#top' does not match; each target is taken as a file name
    // relative to the help folder.
    static const QRegularExpression link(R"(href\s*=\s*["']([^"'#]+)["'])");
    for (const QRegularExpressionMatch& m : link.globalMatch(contents))
        EXPECT_TRUE(QFile::exists(LARKSPAN_SOURCE_DIR "/resources/help/" + m.captured(1)))
            << m.captured(1).toStdString();
}
