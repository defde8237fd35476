/*
 * Checks the library that seals text for URLs, content and files, and that also compresses text.
 * Calls return the output length on success and a negative number on failure, with the result
 * passed back through an argument. The hex key comes from the shared service settings and the
 * on/off switch is a static flag, so tests that change either put it back for the ones that
 * follow.
 */
#include "game/services/ExternalLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Files.h"
#include "game/services/ServiceSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using game::ExternalLib;

// Accepts printable ASCII other than the quote and the backslash, so such text can stand inside a
// JSON string without escaping.
bool SafeForJson(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return c >= 0x20 && c != '"' && c != '\\' && c < 0x7F;
    });
}

// Holds what could upset a text format: escaped quotes, backslashes and multi-byte characters. In
// a raw literal the \n is two characters, not a line break.
const std::string kRecord =
    R"({"ksid":0,"uid":"5f0c","did":"","os":"Linux_6.1","cb_count":"001","log_type":"zellikevent",)"
    R"("operate":"14-CLOUD_CLEAR_X_Y \"quoted\"","pos":[3, -2],"text":"中文\n"})";

TEST(ExternalLib, UrlCipherRoundTripsAndIsSafeInsideJson) {
    std::string sealed, again, opened;
    const int code = ExternalLib::EncryptUrl(kRecord, sealed);
    EXPECT_EQ(code, static_cast<int>(sealed.size()));
    EXPECT_TRUE(SafeForJson(sealed)) << sealed;
    // Looks for the record's first eight bytes in the output, which would show up if the text were
    // passed through.
    EXPECT_EQ(sealed.find(kRecord.substr(0, 8)), std::string::npos) << "not enciphered";
    ExternalLib::EncryptUrl(kRecord, again);
    EXPECT_NE(sealed, again) << "each call takes a fresh nonce";

    EXPECT_EQ(ExternalLib::DecryptUrl(sealed, opened), static_cast<int>(kRecord.size()));
    EXPECT_EQ(opened, kRecord);
    ExternalLib::EncryptUrl("", sealed);
    ExternalLib::DecryptUrl(sealed, opened);
    // The variable still held the record, so this also shows that opening an empty text overwrites
    // the old output.
    EXPECT_EQ(opened, "");
}

TEST(ExternalLib, AlteredOrForeignCipherTextIsRefused) {
    // The stale value shows that a failed call empties its output instead of leaving old text that
    // could pass for a result.
    std::string sealed, opened = "stale";
    ExternalLib::EncryptUrl(kRecord, sealed);
    std::string altered = sealed;
    // Picks a replacement that differs from the character already there, so the text is altered
    // whatever the nonce produced.
    altered[20] = altered[20] == 'A' ? 'B' : 'A';
    EXPECT_LT(ExternalLib::DecryptUrl(altered, opened), 0);
    EXPECT_EQ(opened, "");
    EXPECT_LT(ExternalLib::DecryptUrl("not\"base64", opened), 0);

    // A url cipher text is not a content cipher text: the purpose is authenticated.
    EXPECT_LT(ExternalLib::DecryptContent(sealed, opened), 0);

    // Another key opens nothing, and a change of the setting reaches every entry: the
    // encipher entry, last used under the shipped key, must not miss the change back.
    game::ServiceSettings::Current().cryptCompressKey = std::string(64, '7');
    EXPECT_LT(ExternalLib::DecryptUrl(sealed, opened), 0);
    game::ServiceSettings::Reset();
    std::string again;
    ExternalLib::EncryptUrl(kRecord, again);
    EXPECT_GT(ExternalLib::DecryptUrl(again, opened), 0);
    // The text sealed before the key changed opens again, so resetting the settings brings back
    // the same key.
    EXPECT_GT(ExternalLib::DecryptUrl(sealed, opened), 0);
    EXPECT_EQ(opened, kRecord);
}

TEST(ExternalLib, BadKeySettingThrows) {
    std::string out;
    // The key must be 64 hex digits, or 32 bytes. The rows are empty, too short, the right length
    // with a letter outside hex, and two digits too long.
    for (const std::string& key :
         std::vector<std::string>{"", "abc", std::string(64, 'g'), std::string(66, '1')}) {
        game::ServiceSettings::Current().cryptCompressKey = key;
        EXPECT_THROW(ExternalLib::EncryptUrl("x", out), std::invalid_argument) << key;
    }
    game::ServiceSettings::Reset();
}

TEST(ExternalLib, ContentZipAndStrings) {
    std::string sealed, opened;
    ASSERT_GT(ExternalLib::EncryptContent(kRecord, sealed), 0);
    EXPECT_TRUE(SafeForJson(sealed));
    EXPECT_GT(ExternalLib::DecryptContent(sealed, opened), 0);
    EXPECT_EQ(opened, kRecord);

    // The buffer form needs one byte beyond the text for a closing zero. The 0xAA filling shows
    // that the zero is really written.
    std::vector<std::uint8_t> in(sealed.begin(), sealed.end()), out(kRecord.size() + 1, 0xAA);
    EXPECT_EQ(ExternalLib::DecryptContent(in, static_cast<int>(in.size()), out),
              static_cast<int>(kRecord.size()));
    EXPECT_EQ(std::string(out.begin(), out.end() - 1), kRecord);
    EXPECT_EQ(out.back(), 0);
    // A buffer of exactly the text's length has no room for the closing zero, so it is refused
    // rather than filled without one.
    std::vector<std::uint8_t> tooSmall(kRecord.size());
    EXPECT_LT(ExternalLib::DecryptContent(in, static_cast<int>(in.size()), tooSmall), 0);

    const std::string repetitive(5000, 'a');
    std::string zipped;
    ASSERT_GT(ExternalLib::ZipContent(repetitive, zipped), 0);
    // 5000 equal letters compress far enough to stay under 200 characters even after being written
    // as plain ASCII.
    EXPECT_LT(zipped.size(), 200u);
    EXPECT_TRUE(SafeForJson(zipped));
    std::vector<std::uint8_t> zin(zipped.begin(), zipped.end()), zout(5001);
    EXPECT_EQ(ExternalLib::UnzipContent(zin, static_cast<int>(zin.size()), zout), 5000);
    EXPECT_EQ(std::string(zout.begin(), zout.end() - 1), repetitive);

    testing_support::LogCapture log;
    const std::string s = ExternalLib::EncryptString("save me");
    // The return code, equal to the sealed length, is logged as an error on success too.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"EncryptString code " + std::to_string(s.size())}));
    EXPECT_EQ(ExternalLib::DecryptString(s), "save me");
    EXPECT_EQ(ExternalLib::EncryptString(""), "");
    EXPECT_EQ(ExternalLib::EncryptInit(), 0);
}

TEST(ExternalLib, FilesRoundTripAndKeepTheTargetOnFailure) {
    testing_support::TempDir dir;
    const std::string plain = (dir / "plain.txt").string(), sealed = (dir / "sealed.bin").string(),
                      back = (dir / "back.txt").string();
    engine::Files::Write(plain, kRecord);
    EXPECT_GT(ExternalLib::EncryptFile(plain, sealed), 0);
    EXPECT_EQ(engine::Files::ReadText(sealed).find("zellikevent"), std::string::npos);
    EXPECT_EQ(ExternalLib::DecryptFile(sealed, back), static_cast<int>(kRecord.size()));
    EXPECT_EQ(engine::Files::ReadText(back), kRecord);

    // Both failing calls aim at this file. Its old content must survive, so the target may not be
    // emptied before the input has proved good.
    engine::Files::Write(back, "kept");
    EXPECT_LT(ExternalLib::DecryptFile(plain, back), 0) << "not a sealed file";
    EXPECT_LT(ExternalLib::EncryptFile((dir / "missing").string(), back), 0);
    EXPECT_EQ(engine::Files::ReadText(back), "kept");
}

TEST(ExternalLib, PassesThroughWhenSwitchedOff) {
    // The switch is static and shared by the process, so it is turned back on at the end of the
    // test.
    ExternalLib::WITH_ENCRYPT = false;
    std::string out = "old";
    EXPECT_EQ(ExternalLib::EncryptUrl(kRecord, out), 0);
    EXPECT_EQ(out, kRecord);
    EXPECT_EQ(ExternalLib::ZipContent("abc", out), 0);
    EXPECT_EQ(out, "abc");
    std::vector<std::uint8_t> in = {1, 2, 3}, buf(4, 9);
    EXPECT_EQ(ExternalLib::UnzipContent(in, 2, buf), 0);
    // Switched off, the call copies the 2 bytes asked for out of 3, adds a zero and leaves the
    // rest of the buffer alone, so the last 9 remains. It returns 0 rather than a length.
    EXPECT_EQ(buf, (std::vector<std::uint8_t>{1, 2, 0, 9}));
    // The force argument overrides the switch for this one call, so the text is sealed and a
    // length comes back.
    EXPECT_GT(ExternalLib::EncryptUrl(kRecord, out, /*force=*/true), 0);
    EXPECT_NE(out, kRecord);
    ExternalLib::WITH_ENCRYPT = true;
}

}  // namespace
