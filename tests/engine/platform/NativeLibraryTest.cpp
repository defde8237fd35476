#include "engine/platform/NativeLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace {

using engine::NativeLibrary;
using engine::NativeLibraryError;

TEST(NativeLibrary, OpensOnFirstSymbolFromItsOwnFolderOnly) {
    // zlib's development link is a stand-in for a library of ours in a known folder.
    const std::filesystem::path dir = "/usr/lib/x86_64-linux-gnu";
    if (!std::filesystem::exists(dir / "libz.so")) GTEST_SKIP() << "no libz.so";
    NativeLibrary zlib("z", dir);
    EXPECT_FALSE(zlib.IsOpen());
    auto* version = zlib.Function<const char*()>("zlibVersion");
    EXPECT_TRUE(zlib.IsOpen());
    EXPECT_STREQ(version(), "1.2.13");
    EXPECT_THROW(zlib.Symbol("no_such_symbol"), NativeLibraryError);

    // The same name in an empty folder is not found, even though the loader would find it.
    testing_support::TempDir empty;
    NativeLibrary elsewhere("z", empty.path());
    EXPECT_THROW(elsewhere.Symbol("zlibVersion"), NativeLibraryError);
}

TEST(NativeLibrary, NamesCannotLeaveTheFolder) {
    for (const char* name : {"", "../z", "/usr/lib/x86_64-linux-gnu/libz", "z.so 1"}) {
        SCOPED_TRACE(name);
        NativeLibrary lib(name, "/usr/lib/x86_64-linux-gnu");
        EXPECT_THROW(lib.Symbol("zlibVersion"), NativeLibraryError);
    }
}

TEST(NativeLibrary, DefaultFolderIsLibNextToTheExecutableFolder) {
    NativeLibrary lib("crypt_compress");
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(lib.FilePath(), exe.parent_path().parent_path() / "lib" / "libcrypt_compress.so");
}

}  // namespace
