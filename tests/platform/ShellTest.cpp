/*
 * Checks how the desktop shell hands web, mail and document addresses to the desktop opener, and
 * how it reports a refusal. FakeDesktop replaces PATH with a temporary directory of sh scripts.
 * Each script appends its arguments as one line to a shared requests file, so a test can compare
 * what was handed out with what it expected. The tests then check the results and the lastFailure
 * text of platform::shell(): an xdg-open refusal, the fallback to gio, the message when neither
 * exists, and which address forms are refused before any program runs.
 */
#include "platform/Shell.h"

#include "TempDir.h"

#include <QFile>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A desktop whose programs are the scripts of one directory, the only one on PATH, each
// recording its arguments.
class FakeDesktop {
public:
    // The caller's PATH is saved before PATH is replaced by the fake bin directory alone, so no
    // real opener on the machine can be found.
    FakeDesktop() : m_path(qgetenv("PATH")) {
        qputenv("PATH", QByteArray::fromStdString(m_bin.path().string()));
    }
    // Puts back the PATH saved at construction, so later tests see the real environment again.
    ~FakeDesktop() { qputenv("PATH", m_path); }

    // Writes an sh script whose first command appends "$@" to the requests file before body runs,
    // so a body ending in "exit N" decides the status the shell sees. For example, gio called as
    // "gio open URL" logs the line "open URL".
    void program(const std::string& name, const std::string& body) {
        const fs::path file = m_bin / name;
        std::ofstream(file) << "#!/bin/sh\necho \"$@\" >> \"" << requestsFile() << "\"\n" << body;
        // Without the execute bit in owner_all the shell could not run the script; the call
        // replaces all other permission bits.
        fs::permissions(file, fs::perms::owner_all);
    }
    // One entry per recorded call. A requests file that was never created, because no script ran,
    // gives an empty list, and the gio test relies on that.
    QStringList requests() const {
        QFile file(QString::fromStdString(requestsFile()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    // The log lives in m_data rather than m_bin, so it does not sit among the programs on PATH.
    std::string requestsFile() const { return (m_data / "requests").string(); }

    TempDir m_bin;
    TempDir m_data;
    QByteArray m_path;
};

} // namespace

// The script fails mailto: addresses with a message on stderr and exit 3, fails .rtf paths
// silently with exit 4, and succeeds for anything else. The failure text is the stderr line when
// there is one, and otherwise a sentence naming the exit status.
TEST(DesktopShell, HandsAddressesToXdgOpenAndGivesItsReasonWhenItRefuses) {
    FakeDesktop desktop;
    desktop.program("xdg-open", "case \"$1\" in mailto:*)\n"
                                "  echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                "  exit 3;;\n"
                                "*.rtf) exit 4;;\n"
                                "esac\n");
    platform::Shell& shell = platform::shell();

    EXPECT_TRUE(shell.openWeb("http://larkspan.example.org/help"));
    EXPECT_TRUE(shell.lastFailure().isEmpty());
    EXPECT_FALSE(shell.openMail("support@example.org"));
    EXPECT_EQ(shell.lastFailure(),
              "xdg-open: no method available for opening 'mailto:support@example.org'");
    // withShellFailure appends the last failure to the given message after two carriage returns.
    EXPECT_EQ(platform::withShellFailure("Could not locate your email client software!"),
              "Could not locate your email client software!\r\rxdg-open: no method available "
              "for opening 'mailto:support@example.org'");
    EXPECT_FALSE(shell.openDocument("/opt/larkspan/manual.rtf"));
    EXPECT_EQ(shell.lastFailure(), "xdg-open ended with exit status 4.");
    EXPECT_EQ(desktop.requests(),
              (QStringList{"http://larkspan.example.org/help", "mailto:support@example.org",
                           "file:///opt/larkspan/manual.rtf"}));
}

// The inner block ends the first FakeDesktop, which restores PATH and removes its scripts, before
// bare saves PATH and sets its own empty bin directory.
TEST(DesktopShell, FallsBackToGioAndSaysWhenTheDesktopHasNeither) {
    {
        FakeDesktop desktop;
        desktop.program("gio", "exit 0\n");
        EXPECT_TRUE(platform::shell().openWeb("https://larkspan.example.org/"));
        // gio is run with "open" ahead of the address.
        EXPECT_EQ(desktop.requests(), QStringList{"open https://larkspan.example.org/"});
    }
    FakeDesktop bare;
    EXPECT_FALSE(platform::shell().openMail("support@example.org"));
    EXPECT_EQ(platform::shell().lastFailure(),
              "Neither xdg-open nor gio was found to hand it to the desktop.");
    // No script ran, so the requests file was never written.
    EXPECT_TRUE(bare.requests().isEmpty());
}

TEST(DesktopShell, HandsOnlyCompleteAddressesAsWritten) {
    FakeDesktop desktop;
    desktop.program("xdg-open", "exit 0\n");
    platform::Shell& shell = platform::shell();
    struct Case {
        bool mail;
        QString address;
        QString handed; // empty: refused
    };
    // Web addresses keep their scheme, lose surrounding spaces, have inner spaces percent-encoded
    // and keep an existing %20. A bare host name, an option-like word and an empty string are
    // refused. Mail addresses gain or lowercase mailto:, and a mailto: found after leading text is
    // taken from there.
    const Case cases[] = {
        // A short number must not pass for a host and port; an escaped digit is read back.
        {false, "tel:12", "tel:12"},
        {false, "tel:%3912", "tel:912"},
        {false, " https://larkspan.example.org/a b ", "https://larkspan.example.org/a%20b"},
        {false, "file:///tmp/Report%201/index.html", "file:///tmp/Report%201/index.html"},
        {false, "larkspan.example.org", ""},
        {false, "--help", ""},
        {false, "", ""},
        {true, "support@example.org", "mailto:support@example.org"},
        {true, "MAILTO:support@example.org", "mailto:support@example.org"},
        {true, "Orders: mailto:orders@example.org", "mailto:orders@example.org"},
        {true, "mailto:a@example.org?subject=Two words",
         "mailto:a@example.org?subject=Two%20words"},
    };
    QStringList handed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const bool opened = c.mail ? shell.openMail(c.address) : shell.openWeb(c.address);
        // A case should open exactly when it names a handed form.
        EXPECT_EQ(opened, !c.handed.isEmpty());
        if (opened) {
            handed << c.handed;
            EXPECT_TRUE(shell.lastFailure().isEmpty());
        } else {
            // The refusal message quotes the trimmed input.
            EXPECT_EQ(shell.lastFailure(),
                      QString("\"%1\" is not a complete address.").arg(c.address.trimmed()));
        }
    }
    // Refused addresses never reach xdg-open, so the log holds only the handed forms, in case
    // order.
    EXPECT_EQ(desktop.requests(), handed);
}
