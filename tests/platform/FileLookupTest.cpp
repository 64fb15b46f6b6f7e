/*
 * Checks the case-insensitive file lookup in platform. findEntry finds one name in one directory,
 * resolvePath walks every component of a path, existsIgnoringCase reports whether such a match
 * exists, and sameNameIgnoringCase compares two bare names. Found parts take their spelling on
 * disk.
 */
#include "platform/FileLookup.h"

#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {
void touch(const fs::path& path) {
    // Writes one byte so the file exists with content; the stream closes at the end of the
    // statement.
    std::ofstream(path) << "x";
}
} // namespace

TEST(FileLookup, FindsEntriesWhateverTheirLetterCase) {
    TempDir dir;
    touch(dir / "DATA.MDX");
    fs::create_directory(dir / "Backup");
    touch(dir / "Backup" / "list1.dbf");

    EXPECT_EQ(findEntry(dir.path(), "data.mdx"), dir / "DATA.MDX");
    EXPECT_EQ(findEntry(dir.path(), "Data.Mdx"), dir / "DATA.MDX");
    // A name that matches no entry gives an empty optional.
    EXPECT_FALSE(findEntry(dir.path(), "data.dbf").has_value());
    EXPECT_EQ(resolvePath(dir / "BACKUP" / "LIST1.DBF"), dir / "Backup" / "list1.dbf");
    EXPECT_TRUE(existsIgnoringCase(dir / "backup" / "List1.dbf"));
    EXPECT_FALSE(existsIgnoringCase(dir / "backup" / "list2.dbf"));
}

TEST(FileLookup, ExactSpellingWinsOverAnotherCase) {
    TempDir dir;
    // The two files only exist separately on a file system that tells letter case apart. There, an
    // exact spelling is preferred over a match in another case.
    touch(dir / "copy.dbf");
    touch(dir / "COPY.DBF");
    EXPECT_EQ(findEntry(dir.path(), "COPY.DBF"), dir / "COPY.DBF");
    EXPECT_EQ(findEntry(dir.path(), "copy.dbf"), dir / "copy.dbf");
}

TEST(FileLookup, MissingPartsKeepTheGivenSpelling) {
    TempDir dir;
    fs::create_directory(dir / "DATA");
    // DATA exists and takes its spelling on disk; BACKUP and Data.dbf do not exist, so they stay
    // as given.
    EXPECT_EQ(resolvePath(dir / "data" / "BACKUP" / "Data.dbf"),
              dir / "DATA" / "BACKUP" / "Data.dbf");
}

TEST(FileLookup, ComparesOnlyWholeNames) {
    EXPECT_TRUE(sameNameIgnoringCase("Master.DBF", "master.dbf"));
    EXPECT_FALSE(sameNameIgnoringCase("master.dbf", "master.dbf1"));
    // Punctuation is compared as it is: '_' and '-' differ, and a longer name is no match.
    EXPECT_FALSE(sameNameIgnoringCase("data_1.dbf", "data-1.dbf"));
}
