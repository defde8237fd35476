/*
 * Builds small package folders on disk and checks how extension-less resource paths turn into
 * files, or into a fault that says why not. Find hands its verdict back in a result, while the
 * LoadText and Open tests also compare the errors that reach the log. The last test goes through
 * the current package, which has to be set before it is asked for.
 */
#include "engine/assets/Package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TempPackage.h"

using engine::Package;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TempPackage;

namespace fs = std::filesystem;

TEST(Package, ResolvesResourcePaths) {
    TempPackage dir;
    dir.Write("CsvConfig/表.csv", "bytes\r\n");
    dir.Write("Sprites/icon.png", "png");
    dir.Write("Sprites/icon.json", "{}");
    dir.Write("notes.md", "unknown extension");
    // A folder whose name looks like a candidate file, so that "Folder" gives NotAFile rather than
    // Missing.
    fs::create_directories(dir.Root() / "Folder.json");
    auto package = Package::Open(dir.Root());
    ASSERT_NE(package, nullptr);

    struct Case {
        const char* path;
        Package::Fault fault;
    };
    // The extension is not part of a path, so "表.csv" is Missing although that very file exists,
    // and letter case counts. "CsvConfig/../CsvConfig/表" would land on a real file and is still
    // refused, as is a backslash.
    const Case cases[] = {
        {"CsvConfig/表", Package::Fault::None},
        {"CsvConfig/./表", Package::Fault::None},
        {"CsvConfig/表.csv", Package::Fault::Missing},
        {"csvconfig/表", Package::Fault::Missing},
        {"notes", Package::Fault::Missing},
        {"", Package::Fault::EmptyPath},
        {"../outside", Package::Fault::Escapes},
        {"CsvConfig/../CsvConfig/表", Package::Fault::Escapes},
        {"/etc/passwd", Package::Fault::Escapes},
        {"Sprites\\icon", Package::Fault::Escapes},
        {"Sprites/icon", Package::Fault::Ambiguous},
        {"Folder", Package::Fault::NotAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = package->Find(c.path);
        EXPECT_EQ(r.fault, c.fault) << r.message;
        if (c.fault == Package::Fault::None) {
            // Both fault-free rows name the same file, hence the fixed expectation; a new row for
            // another file needs its own.
            EXPECT_EQ(r.file, fs::canonical(dir.Root() / "CsvConfig/表.csv"));
        } else {
            EXPECT_FALSE(r.message.empty());
        }
    }
    // A kind narrows the candidates, so a sprite and a template may share a name.
    constexpr std::string_view kPng[] = {".png"};
    // The same path is Ambiguous above; the filter leaves one of its two files.
    EXPECT_EQ(package->Find("Sprites/icon", kPng).fault, Package::Fault::None);
    EXPECT_THAT(package->Find("CsvConfig/表.csv").message, HasSubstr("without extension"));
}

// A link is judged by where it ends, not where it lies: the link to inside.txt resolves, while a
// linked file and a linked folder that end outside are refused.
TEST(Package, SymlinksLeadingOutsideAreRefused) {
    TempPackage outside;
    outside.Write("secret.txt", "no");
    TempPackage dir;
    dir.Write("inside.txt", "yes");
    fs::create_directories(dir.Root() / "Links");
    fs::create_symlink(outside.Root() / "secret.txt", dir.Root() / "Links/secret.txt");
    fs::create_symlink(dir.Root() / "inside.txt", dir.Root() / "Links/inside.txt");
    fs::create_directory_symlink(outside.Root(), dir.Root() / "Out");
    auto package = Package::Open(dir.Root());
    EXPECT_EQ(package->Find("Links/secret").fault, Package::Fault::Escapes);
    EXPECT_EQ(package->Find("Out/secret").fault, Package::Fault::Escapes);
    EXPECT_EQ(package->Find("Links/inside").fault, Package::Fault::None);
}

TEST(Package, LoadText) {
    TempPackage dir;
    // The length is given because a plain literal would end at the zero byte; the text must come
    // back byte for byte.
    dir.Write("a/b.txt", std::string("x\0y", 3));
    auto package = Package::Open(dir.Root());
    const auto bytes = package->LoadText("a/b");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, std::string("x\0y", 3));

    LogCapture cap;
    EXPECT_FALSE(package->LoadText("a/missing").has_value());
    EXPECT_FALSE(package->LoadText("../a/b").has_value());
    ASSERT_EQ(cap.Errors().size(), 2u);
    EXPECT_EQ(cap.Errors()[0], "Package: resource path 'a/missing' names no file in the package");
    EXPECT_EQ(cap.Errors()[1], "Package: resource path '../a/b' leads outside the package");
}

TEST(Package, OpenAndCurrent) {
    LogCapture cap;
    EXPECT_EQ(Package::Open("/nonexistent/greenhex"), nullptr);
    EXPECT_THAT(cap.Errors(),
                testing::ElementsAre("Package: '/nonexistent/greenhex' is not a folder"));
    TempPackage dir;
    dir.Write("settings.json", "{\"startScene\": \"Scenes/HexGame\"}");
    dir.MakeCurrent();
    ASSERT_NE(Package::Current(), nullptr);
    EXPECT_EQ(Package::Current()->Root(), fs::canonical(dir.Root()));
    // value_or turns absent settings into a failed comparison.
    EXPECT_EQ(Package::Current()->LoadSettingsText().value_or(""),
              "{\"startScene\": \"Scenes/HexGame\"}");
}
