/*
 * Checks name patterns, folder listing, plain and atomic writes and the errors they raise, on real
 * files. Each test that touches the disk works in its own temporary folder, so the listings and
 * entry counts see only what that test made.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/TempDir.h"

namespace {

using engine::Files;
namespace fs = std::filesystem;

TEST(Files, MatchPattern) {
    struct Case {
        const char* name;
        const char* pattern;
        bool want;
    };
    // The pattern must cover the whole name, and a star may stand for nothing. In "abxbc" against
    // "a*bc" the first b is followed by x, so the star has to grow to "bx" before the rest fits.
    const Case cases[] = {
        {"log_1.txt", "*.txt", true},
        {"log_1.txt_tmp", "*.txt", false},
        {"log_1.txt_tmp", "*.txt_tmp", true},
        {".txt", "*.txt", true},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"abc", "a*b*c", true},
        {"abxbc", "a*bc", true},
        {"abxbd", "a*bc", false},
        {"", "*", true},
        {"x", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(Files::MatchPattern(c.name, c.pattern), c.want);
    }
}

TEST(Files, ListMatchesRegularFilesSortedByPath) {
    testing_support::TempDir dir;
    for (const char* name : {"log_20.txt", "log_10.txt", "log_30.txt_tmp", "other.dat"})
        Files::Write(dir / name, "x");
    // The name fits *.txt, but this is a folder and so must stay out of the list.
    fs::create_directory(dir / "folder.txt");
    const std::vector<fs::path> want = {dir / "log_10.txt", dir / "log_20.txt"};
    EXPECT_EQ(Files::List(dir.path(), "*.txt"), want);
    EXPECT_EQ(Files::List(dir.path(), "*.txt_tmp").size(), 1u);
}

TEST(Files, WriteAppendReadRemove) {
    testing_support::TempDir dir;
    const fs::path file = dir / "a.txt";
    Files::Write(file, "abc");
    Files::Append(file, "\nx");
    EXPECT_EQ(Files::ReadText(file), "abc\nx");
    EXPECT_TRUE(Files::Remove(file));
    // Removing a file that is already gone returns false and doesn't throw.
    EXPECT_FALSE(Files::Remove(file));
}

TEST(Files, FailuresCarryTheErrno) {
    testing_support::TempDir dir;
    try {
        Files::ReadBytes(dir / "missing");
        FAIL() << "no error";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
    }
    // Write doesn't create missing parent folders.
    EXPECT_THROW(Files::Write(dir / "no/such/folder/f", "x"), fs::filesystem_error);
}

TEST(Files, WriteAtomicReplacesWholeOrNotAtAll) {
    testing_support::TempDir dir;
    const fs::path file = dir / "save.bin";
    Files::WriteAtomic(file, "old");
    Files::WriteAtomic(file, "new content");
    EXPECT_EQ(Files::ReadText(file), "new content");
    // The rename onto a folder fails after the temporary file was written.
    fs::create_directories(dir / "taken" / "child");
    EXPECT_THROW(Files::WriteAtomic(dir / "taken", "x"), fs::filesystem_error);
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    // Only save.bin and taken count: the iterator doesn't go down into taken, so child isn't seen.
    EXPECT_EQ(entries, 2u) << "a temporary file was left behind";
    EXPECT_EQ(Files::ReadText(file), "new content");
}

}  // namespace
