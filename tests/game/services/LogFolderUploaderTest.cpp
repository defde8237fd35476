#include "game/services/LogFolderUploader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/WebRequests.h"
#include "game/services/LogFileWriter.h"
#include "tests/support/HttpsCollector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HttpsCollector;
using TovoGame::LogFileWriter;
using TovoGame::LogFolderUploader;
using TovoGame::LogUploadSettings;

void Write(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // uploader looks. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to make comparisons stable.
    std::sort(out.begin(), out.end());
    return out;
}

// Polls the upload in flight, frame by frame, until the pass is over (ten seconds at most).
std::optional<double> FinishPass(LogFolderUploader& uploader) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<double> pause;
    while (!(pause = uploader.Poll()) && std::chrono::steady_clock::now() < deadline)
        engine::WebRequests::Wait(20);
    // Empty if the deadline passed first, so a stuck upload fails the caller's comparison and does
    // not hang the test.
    return pause;
}

// Holds what an uploader needs: a folder, the file writer, settings and a clock. Without a
// collector the endpoint keeps its default. The log folder itself is not made here, since a
// missing folder is one of the cases tested.
struct Fixture {
    explicit Fixture(const HttpsCollector* collector) : files((dir / "log_new_memory").string()) {
        if (collector != nullptr) {
            settings.endpoint = collector->Url();
            settings.caFile = collector->CaFile();
        }
    }
    fs::path Folder() const { return dir / "log_new_memory"; }

    // Must stay above files: members are built in declaration order, and the constructor uses dir
    // to form the path for files.
    testing_support::TempDir dir;
    LogFileWriter files;
    LogUploadSettings settings;
    double now = 0;
};

TEST(LogFolderUploader, MissingFolderWaitsTheIdleInterval) {
    Fixture f(nullptr);
    // The clock reads f.now at each call, so a test moves time by assigning to it.
    LogFolderUploader uploader(f.files, f.settings, [&] { return f.now; });
    // A missing folder gives the long pause of 120, while a waiting file without an endpoint gives
    // the short pause of 5 below.
    EXPECT_EQ(uploader.BeginPass(), 120.0);
    // Without an endpoint a finished file waits.
    fs::create_directories(f.Folder());
    Write(f.Folder() / "log_1.txt", "{},");
    EXPECT_EQ(uploader.BeginPass(), 5.0);
    EXPECT_FALSE(uploader.Uploading());
}

TEST(LogFolderUploader, PastHundredFilesAllButTheFirstAreDeletedUnsent) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    Fixture f(&collector);
    fs::create_directories(f.Folder());
    // Makes log_1000 to log_1100, which is 101 finished files and one past the limit.
    for (int i = 0; i < 101; ++i)
        Write(f.Folder() / ("log_" + std::to_string(1000 + i) + ".txt"), "{\"n\":1},");
    Write(f.Folder() / "log_1.txt_tmp", "{\"tmp\":1},");
    LogFolderUploader uploader(f.files, f.settings, [&] { return f.now; });

    EXPECT_EQ(uploader.BeginPass(), 5.0);
    // The pass that deletes also sends nothing; log_1000.txt goes out in the next one. In text
    // order "log_1.txt_tmp" comes first because a dot sorts before a digit.
    EXPECT_EQ(Names(f.Folder()), (std::vector<std::string>{"log_1.txt_tmp", "log_1000.txt"}));
    EXPECT_TRUE(collector.Bodies().empty());

    testing_support::LogCapture cap;
    EXPECT_EQ(uploader.BeginPass(), std::nullopt);
    EXPECT_EQ(FinishPass(uploader), 5.0);
    ASSERT_EQ(collector.Bodies().size(), 1u);
    // The file holds records that each end in a comma. The upload drops the last comma and adds
    // brackets, which makes the body a JSON array.
    EXPECT_EQ(collector.Bodies()[0], "[{\"n\":1}]");
    // The unfinished file is left alone in a pass that has a finished file to send.
    EXPECT_EQ(Names(f.Folder()), std::vector<std::string>{"log_1.txt_tmp"});
    EXPECT_EQ(cap.Infos(), std::vector<std::string>{"upload log file: " +
                                                    (f.Folder() / "log_1000.txt").string()});
}

TEST(LogFolderUploader, FilesMarkedSentAreDeletedUnsent) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    Fixture f(&collector);
    fs::create_directories(f.Folder());
    // Accepted by the collector, then the process ended before deleting it.
    Write(f.Folder() / "log_1.txt_sent", "{\"old\":1},");
    Write(f.Folder() / "log_2.txt", "{\"new\":1},");
    LogFolderUploader uploader(f.files, f.settings, [&] { return f.now; });
    EXPECT_EQ(uploader.BeginPass(), std::nullopt);
    EXPECT_EQ(FinishPass(uploader), 5.0);
    EXPECT_EQ(collector.Bodies(), std::vector<std::string>{"[{\"new\":1}]"});
    EXPECT_TRUE(Names(f.Folder()).empty());
}

TEST(LogFolderUploader, UnfinishedFileIsFinishedThenUploaded) {
    HttpsCollector collector;
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    Fixture f(&collector);
    fs::create_directories(f.Folder());
    Write(f.Folder() / "log_638000000000000000.txt_tmp", "{\"a\":1},{\"b\":\"x\"},");
    LogFolderUploader uploader(f.files, f.settings, [&] { return f.now; });

    // With no finished file present, this pass only renames the unfinished one. Sending it takes a
    // second pass.
    EXPECT_EQ(uploader.BeginPass(), 5.0);
    EXPECT_EQ(Names(f.Folder()), std::vector<std::string>{"log_638000000000000000.txt"});
    EXPECT_TRUE(collector.Bodies().empty());
    EXPECT_EQ(uploader.BeginPass(), std::nullopt);
    EXPECT_EQ(FinishPass(uploader), 5.0);
    ASSERT_EQ(collector.Bodies().size(), 1u);
    EXPECT_EQ(collector.Bodies()[0], "[{\"a\":1},{\"b\":\"x\"}]");
    EXPECT_TRUE(Names(f.Folder()).empty());
}

TEST(LogFolderUploader, FailedUploadKeepsTheFirstFileForTheNextPass) {
    HttpsCollector collector({.failEvery = 1});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    Fixture f(&collector);
    fs::create_directories(f.Folder());
    // By full path text, "log_10" comes before "log_9".
    Write(f.Folder() / "log_9.txt", "{\"late\":1},");
    // Comes first although it was written second and has the larger number, because the character
    // 1 sorts before 9.
    Write(f.Folder() / "log_10.txt", "{\"early\":1},");
    LogFolderUploader uploader(f.files, f.settings, [&] { return f.now; });
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(uploader.BeginPass(), std::nullopt);
        // The same file is picked in all three passes, so a file that keeps failing holds back the
        // ones after it.
        EXPECT_EQ(uploader.UploadingFile(), (f.Folder() / "log_10.txt").string());
        // A refused upload gives the same short pause as a successful one; the long pause is for
        // the timeout case below.
        EXPECT_EQ(FinishPass(uploader), 5.0);
    }
    EXPECT_EQ(collector.FailedCount(), 3);
    EXPECT_EQ(Names(f.Folder()), (std::vector<std::string>{"log_10.txt", "log_9.txt"}));
}

TEST(LogFolderUploader, TimedOutUploadWaitsTheIdleInterval) {
    HttpsCollector collector({.hangFirst = 1});
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    Fixture f(&collector);
    fs::create_directories(f.Folder());
    Write(f.Folder() / "log_1.txt", "{},");
    LogFolderUploader uploader(f.files, f.settings, [&] { return f.now; });
    EXPECT_EQ(uploader.BeginPass(), std::nullopt);
    // The limit lies between 59 and 61 on the test clock. At 59 the upload goes on, at 61 it is
    // given up, without any real waiting.
    f.now = 59;
    EXPECT_EQ(uploader.Poll(), std::nullopt);
    f.now = 61;
    EXPECT_EQ(uploader.Poll(), std::nullopt);  // marked as timed out
    // Giving up takes two polls: the one before marks the request, this one ends the pass and
    // returns the pause.
    EXPECT_EQ(uploader.Poll(), 120.0);
    EXPECT_FALSE(uploader.Uploading());
    EXPECT_EQ(Names(f.Folder()), std::vector<std::string>{"log_1.txt"});
    EXPECT_EQ(engine::WebRequests::InFlight(), 0u);
}

TEST(LogFileWriter, NamesAndSavedRecords) {
    testing_support::TempDir dir;
    const std::string folder = (dir / "logs").string();
    LogFileWriter writer(folder);
    EXPECT_EQ(writer.GetTmpLogFileName(123), folder + "/log_123.txt_tmp");
    const std::string now = writer.GetTmpLogFileName(-1);
    // Skips the folder and the five characters of "/log_". The conversion stops at the dot, which
    // leaves the number made from the current time.
    EXPECT_GT(std::stoll(now.substr(folder.size() + 5)), 630000000000000000);

    // Nothing raises the count in the game, so a save only makes the folder.
    int count = 0;
    writer.SaveLog("{\"a\":1}", count);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(Names(folder).empty());

    // The count is passed by reference and belongs to the caller. At 1 both saves append to the
    // same file.
    count = 1;
    writer.SaveLog("{\"a\":1}", count);
    writer.SaveLog("{\"b\":2}", count);
    ASSERT_EQ(Names(folder).size(), 1u);
    const fs::path first = fs::path(folder) / Names(folder)[0];
    EXPECT_EQ(first.extension(), ".txt_tmp");
    EXPECT_EQ(Read(first), "{\"a\":1},{\"b\":2},");

    testing_support::LogCapture cap;
    // At 101 the current file is finished and renamed, the count restarts at 1, and the third
    // record opens a new .txt_tmp file.
    count = 101;
    writer.SaveLog("{\"c\":3}", count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_EQ(cap.Errors()[0], "end save log :" + first.string());
    fs::path finished = first;
    // The extension runs from the last dot, so .txt_tmp is replaced as a whole.
    finished.replace_extension(".txt");
    EXPECT_EQ(Read(finished), "{\"a\":1},{\"b\":2},");
    EXPECT_EQ(Names(folder).size(), 2u);
}

}  // namespace
