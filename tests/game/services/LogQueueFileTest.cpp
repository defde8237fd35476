#include "game/services/LogQueueFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using TovoGame::LogQueueFile;

std::unique_ptr<LogQueueFile> Make(const fs::path& folder) {
    std::string error;
    auto file = LogQueueFile::Create(folder.string(), nullptr, error);
    EXPECT_NE(file, nullptr) << error;
    return file;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Envelopes(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i)
        out.push_back("{\"body\":\"r" + std::to_string(i) + "\"}");
    return out;
}

TEST(LogQueueFile, WhatWasNeitherSentNorDroppedComesBackOnceTheProcessIsGone) {
    testing_support::TempDir dir;
    auto file = Make(dir.path());
    for (int i = 0; i < 10; ++i)
        file->Queued(static_cast<std::uint64_t>(i), "{\"body\":\"r" + std::to_string(i) + "\"}");
    file->Done('S', {0, 1, 2, 5});
    file->Done('D', {3});
    // A file its process still holds is not touched.
    EXPECT_TRUE(LogQueueFile::ReadLeftovers(dir.path().string()).files.empty());

    const std::string path = file->Path();
    file.reset();  // as a kill leaves it: no end of its own
    LogQueueFile::Leftovers left = LogQueueFile::ReadLeftovers(dir.path().string());
    std::vector<std::string> want = Envelopes(4, 5);
    for (const auto& e : Envelopes(6, 10))
        want.push_back(e);
    EXPECT_EQ(left.envelopes, want);
    EXPECT_EQ(left.badLines, 0);
    ASSERT_EQ(left.files.size(), 1u);
    EXPECT_EQ(dir.path() / left.files[0], fs::path(path));

    // Taken over: noted in the new file, the old one deleted, nothing read twice.
    auto next = Make(dir.path());
    next->TakeOver(left, 0);
    EXPECT_FALSE(fs::exists(path));
    next.reset();
    EXPECT_EQ(LogQueueFile::ReadLeftovers(dir.path().string()).envelopes, want);
}

TEST(LogQueueFile, TornAndDamagedLinesAreSkippedTheRestIsRead) {
    testing_support::TempDir dir;
    auto file = Make(dir.path());
    for (int i = 0; i < 4; ++i)
        file->Queued(static_cast<std::uint64_t>(i), "{\"body\":\"r" + std::to_string(i) + "\"}");
    const fs::path path = file->Path();
    file.reset();
    std::string text = Read(path);
    // One byte of the second line changed, and a last line a kill cut short.
    const std::size_t second = text.find('\n') + 1;
    text[second + 20] ^= 1;
    const std::size_t last = text.rfind('\n', text.size() - 2) + 1;
    text.resize(text.size() - 5);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ASSERT_GT(text.size(), last);

    const LogQueueFile::Leftovers left = LogQueueFile::ReadLeftovers(dir.path().string());
    EXPECT_EQ(left.envelopes, (std::vector<std::string>{"{\"body\":\"r0\"}", "{\"body\":\"r2\"}"}));
    EXPECT_EQ(left.badLines, 2);
}

// A kill during a take-over leaves the envelopes in the old file or in the new one, never in
// both: before the block was whole, the old file counts; after it, before the delete, the new.
TEST(LogQueueFile, AKillDuringATakeOverLeavesEachEnvelopeOnce) {
    for (const bool blockWhole : {false, true}) {
        SCOPED_TRACE(blockWhole ? "killed before the delete" : "killed inside the block");
        testing_support::TempDir dir;
        auto old = Make(dir.path());
        old->Queued(0, "{\"body\":\"a\"}");
        const std::string oldPath = old->Path();
        old.reset();
        const std::string oldText = Read(oldPath);
        LogQueueFile::Leftovers left = LogQueueFile::ReadLeftovers(dir.path().string());
        auto taker = Make(dir.path());
        taker->Queued(7, "{\"body\":\"b\"}");
        taker->TakeOver(left, 8);
        const std::string takerPath = taker->Path();
        taker.reset();
        std::ofstream(oldPath, std::ios::binary) << oldText;  // not deleted yet
        if (!blockWhole) {
            const std::string text = Read(takerPath);
            // Cut inside the block, after its copy of the envelope.
            std::ofstream(takerPath, std::ios::binary | std::ios::trunc)
                << text.substr(0, text.find("{\"body\":\"a\"}") + 14);
        }
        // Also a rewrite cut short: its part goes, the file it was to replace stands.
        std::ofstream(dir.path() / "send_1_0.queue.part") << "00000000 E 9 {}\n";

        std::vector<std::string> again = LogQueueFile::ReadLeftovers(dir.path().string()).envelopes;
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, (std::vector<std::string>{"{\"body\":\"a\"}", "{\"body\":\"b\"}"}));
        EXPECT_FALSE(fs::exists(dir.path() / "send_1_0.queue.part"));
    }
}

TEST(LogQueueFile, AFileMostlySentIsRewrittenWithWhatWaits) {
    testing_support::TempDir dir;
    auto file = Make(dir.path());
    const std::vector<std::string> all = Envelopes(0, 5000);
    std::vector<std::uint64_t> sent;
    for (std::uint64_t i = 0; i < all.size(); ++i) {
        file->Queued(i, all[i]);
        if (i < 4990) sent.push_back(i);
    }
    file->Done('S', sent);
    file->CompactIfWorth(10, [&] {
        std::vector<LogQueueFile::Entry> live;
        for (std::uint64_t i = 4990; i < 5000; ++i)
            live.emplace_back(i, all[i]);
        return live;
    });
    EXPECT_EQ(file->Lines(), 10u);
    EXPECT_LT(fs::file_size(file->Path()), 400u);
    // Written on after the rewrite, still under its lock.
    file->Done('S', {4990});
    EXPECT_TRUE(LogQueueFile::ReadLeftovers(dir.path().string()).files.empty());
    file.reset();
    EXPECT_EQ(LogQueueFile::ReadLeftovers(dir.path().string()).envelopes,
              std::vector<std::string>(all.begin() + 4991, all.end()));
}

}  // namespace
