/*
 * Covers the file helpers with real files in temporary folders: text, raw bytes, saved objects,
 * enciphered save strings, name-based scrambling and reads from package URLs. The families report
 * failure differently, some by a code, a flag or an empty result and others by throwing, and the
 * tests fix which does which. Saved objects must also survive a failed overwrite. Cipher settings
 * are shared by the whole process, so a test that changes them resets them before it ends.
 */
#include "game/services/CFileUtil.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/PackageUrl.h"
#include "engine/platform/Paths.h"
#include "game/services/ServiceSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using game::CFileUtil;
using Bytes = CFileUtil::Bytes;
namespace fs = std::filesystem;

Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

std::string Read(const fs::path& p) {
    return engine::Files::ReadText(p);
}

TEST(CFileUtil, TextFilesAndTheirFailures) {
    testing_support::TempDir dir;
    const std::string f = (dir / "a.txt").string();
    // SaveFile and AppendFile end their text with a newline and AppendFileSameLine does not, so
    // "abc", then "x", then "y" becomes "abc\nxy\n".
    EXPECT_EQ(CFileUtil::SaveFile(f, "abc"), 0);
    EXPECT_EQ(CFileUtil::LoadFile(f), "abc\n");
    EXPECT_EQ(CFileUtil::AppendFileSameLine(f, "x"), 0);
    EXPECT_EQ(CFileUtil::LoadFile(f), "abc\nx");
    EXPECT_EQ(CFileUtil::AppendFile(f, "y"), 0);
    EXPECT_EQ(CFileUtil::LoadFile(f), "abc\nxy\n");
    // Despite its name this writes plain text, with a newline, and replaces what the file held.
    EXPECT_TRUE(CFileUtil::SaveDecryptString("s", f));
    EXPECT_EQ(CFileUtil::LoadDecryptString(f), "s\n");

    EXPECT_EQ(CFileUtil::AppendFile((dir / "new.txt").string(), "z"), 0) << "append creates";
    EXPECT_EQ(CFileUtil::CreateDirectory((dir / "d/e/f").string()), 0);
    EXPECT_EQ(CFileUtil::CreateDirectory((dir / "d/e/f").string()), 0) << "existing folder";
    EXPECT_EQ(CFileUtil::CreateDirectory(f + "/sub"), -1) << "parent is a file";
    EXPECT_EQ(CFileUtil::SaveFile((dir / "no/such/x.txt").string(), "abc"), -1);
    EXPECT_FALSE(CFileUtil::SaveDecryptString("abc", (dir / "no/such/x.txt").string()));

    // An absent file is no exception for these loaders: those returning bytes give nullopt, which
    // differs from an empty file, and those returning text give an empty string.
    const std::string missing = (dir / "missing").string();
    EXPECT_EQ(CFileUtil::LoadFile(missing), "");
    EXPECT_EQ(CFileUtil::LoadFileBytes(missing), std::nullopt);
    EXPECT_EQ(CFileUtil::LoadObject(missing), std::nullopt);
    EXPECT_EQ(CFileUtil::LoadEncryptBytes(missing), std::nullopt);
    EXPECT_EQ(CFileUtil::LoadEncryptString(missing), "");
    EXPECT_EQ(CFileUtil::LoadDecryptString(missing), "");
    EXPECT_EQ(CFileUtil::LoadFile(dir.path().string()), "") << "a folder is unreadable";

    CFileUtil::DeleteFile(f);
    EXPECT_FALSE(fs::exists(f));
    CFileUtil::DeleteFile(f);  // missing: no error
    CFileUtil::TestFileAction();
}

TEST(CFileUtil, LoadFileDecodesByteOrderMarks) {
    testing_support::TempDir dir;
    // Every row spells the same text, a followed by U+00E9, which is C3 A9 in UTF-8. Rows
    // containing zero bytes pass an explicit length, or the string would stop at the first zero.
    // Some literals are split before the a because a hex escape would otherwise swallow it as
    // another digit. The UTF-32 mark FF FE 00 00 starts with the UTF-16 mark FF FE, so the longer
    // one has to be recognised first.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8",
         "\xEF\xBB\xBF"
         "a\xC3\xA9"},
        {"utf16le", std::string("\xFF\xFE"
                                "a\0\xE9\0",
                                6)},
        {"utf16be", std::string("\xFE\xFF\0a\0\xE9", 6)},
        {"utf32le", std::string("\xFF\xFE\0\0a\0\0\0\xE9\0\0\0", 12)},
        {"none", "a\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Files::Write(dir / c.name, c.bytes);
        EXPECT_EQ(CFileUtil::LoadFile((dir / c.name).string()), "a\xC3\xA9");
    }
}

TEST(CFileUtil, BinaryFilesRaiseTheirErrors) {
    testing_support::TempDir dir;
    const std::string d = dir.path().string();
    CFileUtil::WriteBinary(d, "b.bin", B("xyz"));
    EXPECT_EQ(CFileUtil::ReadBinary(d, "b.bin"), B("xyz"));
    // With an empty name the first argument is taken as the whole path.
    EXPECT_EQ(CFileUtil::ReadBinary(d + "/b.bin", ""), B("xyz"));
    EXPECT_EQ(CFileUtil::OReadBinary(d, "b.bin"), B("xyz"));
    // Unlike the loaders for text and objects, the binary helpers throw on I/O failure, so callers
    // need a handler.
    EXPECT_THROW(CFileUtil::ReadBinary(d, "missing"), fs::filesystem_error);
    EXPECT_THROW(CFileUtil::OReadBinary(d, "missing"), fs::filesystem_error);
    EXPECT_THROW(CFileUtil::WriteBinary(d + "/no/such", B("x")), fs::filesystem_error);

    CFileUtil::WriteByteFile({"a", "b"}, d, "lines.txt");
    EXPECT_EQ(Read(dir / "lines.txt"), "a\nb\n");
    EXPECT_THROW(CFileUtil::WriteByteFile({}, d, "empty.txt"), std::invalid_argument);
    // The empty list is rejected before the file is opened, so no empty file is left on disk.
    EXPECT_FALSE(fs::exists(dir / "empty.txt"));
    CFileUtil::WriteStringFile(d, "s.txt", "val");
    EXPECT_EQ(Read(dir / "s.txt"), "val");
    // An empty value is skipped without an error and no file appears.
    CFileUtil::WriteStringFile(d, "none.txt", "");
    EXPECT_FALSE(fs::exists(dir / "none.txt"));
    // The file exists, but a plain path is not a package URL, so the result is still nullopt.
    EXPECT_EQ(CFileUtil::ReadJarBytes((dir / "s.txt").string()), std::nullopt);
}

TEST(CFileUtil, SaveObjectWritesAndDeletes) {
    testing_support::TempDir dir;
    const std::string p = (dir / "obj.bin").string();
    // The number is how many leading bytes to save: 3 of "abcdef" leaves "abc". The overload
    // without it saves them all.
    EXPECT_TRUE(CFileUtil::SaveObject(B("abcdef"), 3, p));
    EXPECT_EQ(Read(p), "abc");
    EXPECT_EQ(CFileUtil::LoadObject(p), B("abc"));
    EXPECT_EQ(CFileUtil::LoadFileBytes(p), B("abc"));
    EXPECT_TRUE(CFileUtil::SaveObject(B("whole"), p));
    EXPECT_EQ(Read(p), "whole");
    // Saving no object means deleting the stored one, and it succeeds even when there is nothing
    // to delete.
    EXPECT_TRUE(CFileUtil::SaveObject(std::nullopt, p));
    EXPECT_FALSE(fs::exists(p));
    EXPECT_TRUE(CFileUtil::SaveObject(std::nullopt, p)) << "nothing to delete";

    testing_support::LogCapture log;
    EXPECT_FALSE(CFileUtil::SaveObject(B("abc"), (dir / "no/such/obj.bin").string()));
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_TRUE(log.Errors().empty()) << "I/O failures are reported by the result only";
}

// A save that fails half way keeps the earlier object: the new one goes to a temporary
// file that replaces the old only once it is complete.
TEST(CFileUtil, FailedSaveObjectKeepsTheEarlierObject) {
    testing_support::TempDir dir;
    const std::string p = (dir / "obj.bin").string();
    ASSERT_TRUE(CFileUtil::SaveObject(B("earlier"), p));

    testing_support::LogCapture log;
    // Four bytes are asked for and only three exist. This is refused and logged, unlike plain I/O
    // failures, which only show in the result.
    EXPECT_FALSE(CFileUtil::SaveObject(B("abc"), 4, p));
    ASSERT_EQ(log.Errors().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(log.Errors()[0].rfind("SAVE_FILE_FAIL:[", 0), 0u);
    EXPECT_NE(log.Errors()[0].find("], path:" + p), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(Read(p), "earlier");

    // A real write error in mid-file: the file-size limit cuts the write short.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write beyond the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, which is the case wanted here.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The 100000 bytes are far beyond the limit of 4096, so the write breaks off part of the way
    // through.
    const bool saved = CFileUtil::SaveObject(Bytes(100000, 7), p);
    // The limit applies to the whole process, including any log file the test run writes. It is
    // lifted before the result is checked, since a reported failure may itself need to write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(p), "earlier");
    // One entry in the folder means just the earlier object is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1)
        << "the temporary file was left behind";
}

TEST(CFileUtil, CipherRoundTripAndEmptyText) {
    // Lengths around the 8-byte cipher block: none, below, one short of a block, exactly one
    // block, and many blocks. Bytes of 0xFF and UTF-8 text show that the data is not treated as
    // characters.
    const Bytes cases[] = {
        {}, B("a"), B("12345678"), B("1234567"), B("中文 save \"string\""), Bytes(1000, 0xFF)};
    for (const Bytes& b : cases) {
        const std::string text = CFileUtil::Encrypt(b);
        // Base64 writes groups of four characters, padded at the end.
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(CFileUtil::Decrypt(text), b) << text;
    }
    // Padding is always added, so empty input still yields one full block: 8 bytes, which Base64
    // turns into 12 characters including one equals sign.
    EXPECT_EQ(CFileUtil::Encrypt(Bytes{}), "tNJMxW7w8Gs=");
    EXPECT_EQ(CFileUtil::Encrypt(Bytes{}).size(), 12u);
}

TEST(CFileUtil, DecryptRejectsWhatIsNotASaveString) {
    const char* cases[] = {
        "",                  // no block at all
        "not base64!",       // alphabet
        "tNJMxW7w8Gs",       // missing padding
        "AAAA",              // 3 bytes: not a whole block
        "AAAAAAAAAAA=",      // a block whose padding is wrong
        "tNJMxW7w8Gs=tNJM",  // text after the padding
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // Each kind of malformed text ends in the same exception type, so a caller can handle them
        // together.
        EXPECT_THROW(CFileUtil::Decrypt(c), std::invalid_argument);
    }
}

TEST(CFileUtil, CipherKeyIsASetting) {
    // The key must be exactly 8 bytes, and this one has 5.
    game::ServiceSettings::Current().saveStringKey = "short";
    EXPECT_THROW(CFileUtil::Encrypt(B("x")), std::invalid_argument);
    // This key has the right length but is one of the few for which DES enciphering twice restores
    // the input, so it is refused.
    game::ServiceSettings::Current().saveStringKey = "\x01\x01\x01\x01\x01\x01\x01\x01";
    EXPECT_THROW(CFileUtil::Encrypt(B("x")), std::invalid_argument) << "weak key";
    game::ServiceSettings::Current().saveStringKey = "Other#K1";
    const std::string other = CFileUtil::Encrypt(B("x"));
    // The setting is read at each call, so the reset takes effect at once and the same input now
    // gives a different text.
    game::ServiceSettings::Reset();
    EXPECT_NE(CFileUtil::Encrypt(B("x")), other);
}

/// Runs a shell command; its standard output, or nullopt when it fails.
std::optional<std::string> Shell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char buf[4096];
    // Reads until fread returns 0, at the end of the output. Bytes are appended by count, so zero
    // bytes survive.
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    // The status is zero only when the command exited normally with code 0. A command that
    // succeeds but prints nothing gives an empty string, not nullopt.
    return ::pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// Save strings are plain DES-CBC: another implementation with the same key and vector reads
// ours, and we read its.
TEST(CFileUtil, SaveStringsInteroperateWithOpenSsl) {
    // The command line tool takes key and vector as hex, two digits for each byte, so 16 digits
    // make the 8 bytes DES needs. The same value serves as both.
    const std::string hexKey = "5061783723342639";  // "Pax7#4&9"
    const std::string des =
        "openssl enc -des-cbc -provider legacy -provider default -K " + hexKey + " -iv " + hexKey;
    // Tries the cipher on empty input first, so a machine whose openssl lacks DES skips the test
    // rather than failing it.
    if (!Shell("printf '' | " + des + " >/dev/null 2>&1"))
        GTEST_SKIP() << "openssl has no legacy provider for DES";
    testing_support::TempDir dir;
    const std::string plain = "{\"gold\":1200,\"name\":\"中文\"}\nline two";
    engine::Files::Write(dir / "plain.txt", plain);

    // The -a option selects Base64 and -A keeps it on one line; without -A openssl would wrap the
    // text at 64 characters.
    const auto theirs = Shell(des + " -a -A -in " + (dir / "plain.txt").string());
    ASSERT_TRUE(theirs);
    EXPECT_EQ(CFileUtil::Decrypt(*theirs), B(plain));

    engine::Files::Write(dir / "ours.b64", CFileUtil::Encrypt(B(plain)) + "\n");
    const auto back = Shell(des + " -d -a -A -in " + (dir / "ours.b64").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
}

TEST(CFileUtil, Scramblers) {
    Bytes data = B("hello world");
    const Bytes original = data;
    CFileUtil::EncryptLua(data, "abcdef");
    // The mask is the number of characters in the name, 6 for "abcdef", applied to each byte by
    // XOR. Applying it a second time restores the data, so one function both scrambles and
    // restores.
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(data[i], original[i] ^ 6);
    EXPECT_EQ(CFileUtil::EncryptLua(data, "abcdef"), original);
    // The count is cut to one byte, so 256 characters give a mask of 0 and the data stays as it
    // was.
    EXPECT_EQ(CFileUtil::EncryptLua(data, std::string(256, 'n')), original) << "256 wraps to 0";
    CFileUtil::EncryptLua(data, "中文");  // two characters, six bytes
    // Characters are counted, not UTF-8 bytes: the mask is 2 here, not 6.
    EXPECT_EQ(data[0], original[0] ^ 2);

    Bytes bundle(80);
    for (size_t i = 0; i < bundle.size(); ++i)
        bundle[i] = static_cast<std::uint8_t>(i);
    const Bytes plainBundle = bundle;
    const std::uint8_t mask = game::ServiceSettings::Current().assetBundleMask;
    CFileUtil::EncryptAssetBundle(bundle);
    EXPECT_EQ(bundle[0], plainBundle[0] ^ mask);
    // Only the first 50 bytes are masked, so index 49 is the last one changed and index 50 is left
    // as it was.
    EXPECT_EQ(bundle[49], plainBundle[49] ^ mask);
    EXPECT_EQ(bundle[50], plainBundle[50]);
    CFileUtil::EncryptAssetBundle(bundle);
    EXPECT_EQ(bundle, plainBundle);
    // A bundle shorter than 50 bytes is masked up to its own end, and a second pass restores it.
    Bytes shortBundle = B("abc");
    CFileUtil::EncryptAssetBundle(shortBundle);
    CFileUtil::EncryptAssetBundle(shortBundle);
    EXPECT_EQ(shortBundle, B("abc"));
}

TEST(CFileUtil, ScrambledFilesUseTheirOwnName) {
    testing_support::TempDir dir;
    Bytes content = B("print('hi')");
    // The name gives the mask: "main.lua" has 8 characters. The loader derives it from the file
    // name alone, without the folder, so the content must be scrambled under the name it is stored
    // as.
    CFileUtil::EncryptLua(content, "main.lua");
    CFileUtil::WriteBinary(dir.path().string(), "main.lua", content);
    EXPECT_EQ(CFileUtil::LoadEncryptString((dir / "main.lua").string()), "print('hi')");
    CFileUtil::WriteBinary(dir.path().string(), "other.lua", content);
    // "other.lua" has 9 characters, so unmasking with 9 instead of 8 leaves a wrong bit in each
    // byte. A name of the same length would not show the difference.
    EXPECT_NE(CFileUtil::LoadEncryptString((dir / "other.lua").string()), "print('hi')");
}

TEST(CFileUtil, TextUtilities) {
    struct SubCase {
        const char* path;
        const char* split;
        const char* want;
    };
    // The result starts one character after the start of the last match, whatever the length of
    // the split. For "a::b" the match is at 1, so the text from 2 on, ":b", is returned. Without a
    // match the whole path comes back.
    const SubCase subs[] = {{"a/b/c.txt", "/", "c.txt"},
                            {"c.txt", "/", "c.txt"},
                            {"a::b", "::", ":b"},  // after the first character of the split
                            {"a/", "/", ""}};
    for (const SubCase& c : subs)
        EXPECT_EQ(CFileUtil::GetSubPath(c.path, c.split), c.want) << c.path;

    // Characters are dropped from the end until an ASCII letter is found, so "a1b2" keeps its
    // inner digit and "123" loses everything. Non-ASCII letters are dropped as well.
    const std::pair<const char*, const char*> skips[] = {
        {"abc123!", "abc"}, {"123", ""}, {"", ""}, {"a1b2", "a1b"}, {"Zz", "Zz"}, {"ab中", "ab"}};
    for (const auto& [in, want] : skips)
        EXPECT_EQ(CFileUtil::SkipLastSymble(in), want) << in;
}

TEST(CFileUtil, ReadFileInLineReportsRepeatsOncePerFile) {
    testing_support::TempDir dir;
    engine::Files::Write(dir / "labels.txt", "a\nb\r\na\n\nb\n");
    // With a already known, the first line reports it and the third stays silent. The first b is
    // new and is stored, its line ending stripped, and the second b is then reported. The blank
    // line is neither stored nor reported.
    std::unordered_map<std::string, std::string> seen = {{"a", "a"}};
    testing_support::LogCapture log;
    CFileUtil::ReadFileInLine((dir / "labels.txt").string(), seen);
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"[]:a", "[]:b"}));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.at("b"), "b");

    log.messages.clear();
    CFileUtil::ReadFileInLine((dir / "missing.txt").string(), seen);
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"does not exist:" + (dir / "missing.txt").string()}));
    // An absent file is logged and leaves the map untouched.
    EXPECT_EQ(seen.size(), 2u);
}

// Package URLs of the desktop build name files of the package's streaming-assets folder.
class CFileUtilPackage : public testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetPackagePath(m_package.path());
        fs::create_directories(m_package / "StreamingAssets/sub");
        engine::Files::Write(m_package / "StreamingAssets/sub/data.bin", "package bytes");
        // Placed beside the streaming-assets folder, so the tests on leaving that folder aim at a
        // file that does exist.
        engine::Files::Write(m_package / "secret.txt", "outside");
    }
    void TearDown() override { engine::Paths::Reset(); }

    std::string Url(const std::string& rel) const { return engine::PackageUrl::AssetRoot() + rel; }

    // Built before SetUp runs and removed after TearDown, so the package path never points at a
    // deleted folder while it is set.
    testing_support::TempDir m_package;
};

TEST_F(CFileUtilPackage, ReadsThroughTheWebRequestLayer) {
    testing_support::LogCapture log;
    EXPECT_EQ(CFileUtil::ReadJarBytes(Url("sub/data.bin")), B("package bytes"));
    EXPECT_EQ(CFileUtil::OReadBinary(Url("sub"), "data.bin"), B("package bytes"));
    EXPECT_EQ(CFileUtil::LoadObject(Url("sub/data.bin")), B("package bytes"));
    EXPECT_EQ(CFileUtil::LoadDecryptString(Url("sub/data.bin")), "package bytes");
    const auto infos = log.Infos();
    // Stops the test here when nothing was logged, because the next line reads the first entry.
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos[0], "[FILE Path]" + Url("sub/data.bin"));
    const auto errors = log.Errors();
    // 13 is the length of "package bytes". The size is logged as an error even though the read
    // succeeded.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "[FILE Content]13"), errors.end());
    for (const std::string& e : errors) {
        // Progress lines depend on how quickly the read finishes and may be absent, so only those
        // that were logged have their form checked.
        if (e.rfind("[Jar File Reading!]", 0) == 0) {
            EXPECT_EQ(e.find("[Jar File Reading!]False[p]"), 0u) << e;
        }
    }
}

TEST_F(CFileUtilPackage, FailedReadsTryThreeTimes) {
    testing_support::LogCapture log;
    EXPECT_EQ(CFileUtil::ReadJarBytes(Url("missing.bin")), std::nullopt);
    EXPECT_EQ(CFileUtil::LoadObject(Url("missing.bin")), std::nullopt);
    EXPECT_EQ(CFileUtil::LoadDecryptString(Url("missing.bin")), "");
    size_t readErrors = 0, wwwErrors = 0;
    for (const std::string& e : log.Errors()) {
        // Each match adds one. The totals run over all three calls above, not over a single one.
        readErrors += e.rfind("[Read Jar Content Error]", 0) == 0;
        wwwErrors += e.rfind("[WWW Error]read streaming file error!  ", 0) == 0;
    }
    EXPECT_EQ(readErrors, 3u);
    EXPECT_EQ(wwwErrors, 3u);
}

TEST_F(CFileUtilPackage, NamesCannotLeaveTheStreamingAssets) {
    testing_support::LogCapture log;
    // The URLs try a direct step up, a step up by way of a subfolder, and two archive URLs naming
    // files elsewhere. Both loaders must refuse each of them with nullopt.
    for (const std::string& url :
         {Url("../secret.txt"), Url("sub/../../secret.txt"),
          std::string("jar:file:///etc/passwd!/assets/x"),
          std::string("jar:file://") + (m_package / "secret.txt").string()}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(CFileUtil::ReadJarBytes(url), std::nullopt);
        EXPECT_EQ(CFileUtil::LoadObject(url), std::nullopt);
    }
}

}  // namespace
