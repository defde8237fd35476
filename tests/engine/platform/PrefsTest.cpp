/*
 * Checks that preferences survive in prefs.txt under the data folder and that the copy in memory
 * stays in step with it. Each test first points the data folder at a temporary one, so stores
 * don't mix. Values are set, the memory copy is dropped by a reset, and the next read loads the
 * file again; some tests write the file by hand to control what is loaded.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include "engine/core/EngineContext.h"
#include "engine/platform/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Prefs;

TEST(Prefs, SurvivesReloadWithAnyKeyOrText) {
    testing_support::TempDataDir data;
    // Tabs and line ends separate the fields and lines of the file and a backslash starts an
    // escape, so this text, used as both key and value, comes back whole only if it is escaped on
    // the way out.
    const std::string odd = "tab\tline\nback\\slash\r中文";
    Prefs::SetString("ZellikUID", "5f0c6f8e-1b2a-4c3d-9e8f-0a1b2c3d4e5f");
    Prefs::SetInt("statIndex_0", 1);
    Prefs::SetInt("negative", -42);
    Prefs::SetString(odd, odd);
    Prefs::Reset();  // forget the memory copy: everything below comes from the file
    EXPECT_EQ(Prefs::GetString("ZellikUID"), "5f0c6f8e-1b2a-4c3d-9e8f-0a1b2c3d4e5f");
    EXPECT_EQ(Prefs::GetInt("statIndex_0"), 1);
    EXPECT_EQ(Prefs::GetInt("negative"), -42);
    EXPECT_EQ(Prefs::GetString(odd), odd);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.txt"));
}

// The process reset forgets the memory copy, after the managers that write through it: what
// a reset leaves is what the file holds.
TEST(Prefs, TheProcessResetForgetsTheMemoryCopy) {
    testing_support::TempDataDir data;
    Prefs::SetInt("statIndex_0", 3);
    engine::Files::Write(data / "prefs.txt", "# greenhex preferences 1\ni\tstatIndex_0\t5\n");
    // Still 3 although the file now says 5: reads are answered from memory once it is loaded.
    EXPECT_EQ(Prefs::GetInt("statIndex_0"), 3);
    engine::EngineContext::Reset();
    EXPECT_EQ(Prefs::GetInt("statIndex_0"), 5);
}

TEST(Prefs, DefaultsForMissingKeysAndOtherKinds) {
    testing_support::TempDataDir data;
    EXPECT_FALSE(Prefs::HasKey("statIndex_0"));
    EXPECT_EQ(Prefs::GetInt("statIndex_0"), 0);
    EXPECT_EQ(Prefs::GetString("ZellikUID", "none"), "none");
    Prefs::SetString("k", "7");
    EXPECT_TRUE(Prefs::HasKey("k"));
    // The text "7" is not converted: a key of another kind counts as missing and gives the
    // default.
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    Prefs::DeleteKey("k");
    // Reading from the file again shows that the deletion was written, not just made in memory.
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST(Prefs, BadLinesAreSkippedWithAWarning) {
    testing_support::TempDataDir data;
    engine::Files::Write(data / "prefs.txt",
                         "# greenhex preferences 1\n"
                         "i\tgood\t3\n"
                         "i\tbad\tthree\n"
                         "x\tkind\t1\n"
                         "s\tescape\tbad\\q\n"
                         "no tabs here\n"
                         "s\ttext\tfine\n");
    // The file is loaded by the first read, so the capture has to begin before it.
    testing_support::LogCapture log;
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_EQ(Prefs::GetString("text"), "fine");
    EXPECT_FALSE(Prefs::HasKey("bad"));
    EXPECT_FALSE(Prefs::HasKey("escape"));
    const auto warnings = log.Warnings();
    // One for each bad line, 3 to 6, and no repeats although four reads follow: the file is parsed
    // once.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("prefs.txt:3: warning:"), std::string::npos) << warnings[0];
}

TEST(Prefs, AnotherDataFolderHasItsOwnStore) {
    testing_support::TempDataDir first;
    Prefs::SetInt("n", 1);
    {
        testing_support::TempDir second;
        engine::Paths::SetPersistentDataPath(second.path());
        EXPECT_FALSE(Prefs::HasKey("n"));
        Prefs::SetInt("n", 2);
        // The path goes back before the second folder's object is destroyed at the end of this
        // block.
        engine::Paths::SetPersistentDataPath(first.path());
    }
    EXPECT_EQ(Prefs::GetInt("n"), 1);
}

}  // namespace
