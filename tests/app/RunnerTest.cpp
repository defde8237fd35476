/*
 * Runs the command line in-process through app::Main and checks exit status, printed lines and
 * files left behind. The fixture's Run writes a script into a temporary folder, adds options and
 * captures both streams; Only then picks one kind of JSON line, so a test need not depend on how
 * kinds interleave. Bad scripts and bad options are expected to end with status 2, while a scene
 * that is refused for its depth still ends with 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "tests/support/HttpsCollector.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The streams stay apart: script and option errors are looked for in err, while dumps, logs and
// statistics are in out.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// The lines of one kind ("dump", "log", "stat"), in order.
std::string Only(const std::string& out, const std::string& kind) {
    std::istringstream in(out);
    std::string kept;
    // A line counts only if it starts with the kind's key, so the same word inside a log text is
    // not taken. The final newline is put back on each kept line.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"" + kind + "\":", 0) == 0) kept += line + "\n";
    return kept;
}

class RunnerTest : public testing::Test {
protected:
    // A folder of its own, so runs of the suite side by side never share a script.
    testing_support::TempDir temp;
    // Must be declared after temp, because members are initialised in declaration order and this
    // one reads temp.
    const fs::path dir = temp.path();

    Result Run(const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path file = dir / "script.txt";
        // The unnamed stream closes at the end of this statement, so the script is fully on disk
        // before app::Main opens it. Each call overwrites the same file.
        std::ofstream(file) << script;
        app::Args args = {"run", "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int status = app::Main(args, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(RunnerTest, FramesThenDump) {
    // The comment and the blank line take no frame; three frames at 1/60 s give 0.05.
    const Result r =
        Run("# three frames\n\nframes 3\ndump timers\n", {"--scene", "Scenes/HexGame"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Only(r.out, "dump"), "{\"dump\":{\"frame\":3,\"time\":0.05,\"timers\":0}}\n");
    // The start-up statistics come first, at frame 0.
    EXPECT_EQ(Only(r.out, "stat")
                  .rfind("{\"stat\":{\"frame\":0,\"event\":\"CreateUId\",\"param\":null}}\n"
                         "{\"stat\":{\"frame\":0,\"event\":\"LOADING_END\",\"param\":null}}\n"
                         "{\"stat\":{\"frame\":1,",
                         0),
              0u);
}

TEST_F(RunnerTest, ScriptErrorsNameTheLineAndExit2) {
    struct Case {
        std::string script;
        std::string error;
    };
    // Each case holds a script and a part of its message, starting with the line number. Limits
    // are tried one step outside: 2147483648 is one past a 32-bit int, 6 one past the last corner.
    // 4294967296 would wrap to 0 in 32 bits, and nan compares false with both ends of a range. The
    // wait of 3600 is in range by itself but would need 36000000 frames at dt 0.0001.
    const Case cases[] = {
        {"frames 1\nfly away\n", ":2: unknown command 'fly'"},
        {"frames\n", ":1: wrong number of arguments for 'frames'"},
        {"frames -1\n", ":1: frames needs a whole number of frames"},
        {"key nope\n", ":1: unknown key 'nope'"},
        {"dump cells-and-more\n", ":1: unknown dump section 'cells-and-more'"},
        {"frames 2\nscreenshot a.png\n", ":2: screenshot needs a renderer"},
        // Every number is checked against its range before the first frame.
        {"frames 1\nevent 0 0 99999999999\n", ":2: event needs a cell (two whole numbers)"},
        {"event 0 0 2147483648\n", ":1: event needs a cell"},
        {"event 2147483648 0 10001\n", ":1: event needs a cell"},
        {"event 0 -2147483649 10001\n", ":1: event needs a cell"},
        {"frames 9223372036854775807\n", ":1: frames needs a whole number of frames from 0 to"},
        {"frames 1000001\n", ":1: frames needs a whole number"},
        {"wait inf\n", ":1: wait needs a number of seconds from 0 to 3600"},
        {"wait 1e308\n", ":1: wait needs a number of seconds"},
        {"wait nan\n", ":1: wait needs a number of seconds"},
        {"wait -1\n", ":1: wait needs a number of seconds"},
        {"dt 1e-50\nwait 1\n", ":1: dt needs a number of seconds from 0.0001 to 1"},
        {"dt inf\n", ":1: dt needs a number of seconds"},
        {"dt 0\n", ":1: dt needs a number of seconds"},
        {"dt 2\n", ":1: dt needs a number of seconds"},
        {"dt 0.0001\nwait 3600\n", ":2: wait 3600 needs more than 1000000 frames at this dt"},
        {"press 1e9 0\n", ":1: press needs numbers from -1000000 to 1000000, got '1e9'"},
        {"drag inf 0\n", ":1: drag needs numbers"},
        {"tap-cell 4294967296 0\n", ":1: tap-cell needs a cell of whole numbers"},
        {"press-cell 0 0 6\n", ":1: press-cell needs a corner from 0 to 5"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST_F(RunnerTest, ValuesAtTheEndsOfTheirRangesRun) {
    // dt 1 gives 2 frames and dt 0.0001 gives 3, so the dump is at frame 5. The time of 2.0003
    // prints as 2, and frames 0 adds nothing.
    const Result r =
        Run("dt 1\nwait 2\ndt 0.0001\nwait 0.0003\nframes 0\nevent -2147483648 "
            "2147483647 0\ndump timers\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Only(r.out, "dump"), "{\"dump\":{\"frame\":5,\"time\":2,\"timers\":0}}\n");
}

TEST_F(RunnerTest, SyncWaitsOutTheRetryPause) {
    // The first post fails: the start-up records wait through the retry pause.
    testing_support::HttpsCollector collector({.failEvery = 1, .failLimit = 1});
    // Without a running collector the rest would only fail in confusing ways, so the test stops
    // here.
    ASSERT_NE(collector.Url(), "") << collector.StartError();
    // sync has to come before the dump, which would otherwise be free to show records still
    // queued. The collector's own CA file lets its certificate be accepted.
    const Result r = Run("frames 1\nsync\ndump uploads\n",
                         {"--log-endpoint", collector.Url(), "--log-ca", collector.CaFile()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Nothing is left: every record the run made was accepted, after the one failure.
    const std::string dump = Only(r.out, "dump");
    // The number sent is left open, as it depends on how many records start-up makes.
    EXPECT_NE(dump.find("\"uploads\":{\"queued\":0,\"inFlight\":0,\"sent\":"), std::string::npos)
        << dump << r.err;
    EXPECT_NE(dump.find(",\"failed\":1}"), std::string::npos) << dump;
    EXPECT_EQ(collector.FailedCount(), 1);
    EXPECT_FALSE(collector.Bodies().empty());
}

TEST_F(RunnerTest, DeeplyNestedSceneIsRefusedNotACrash) {
    const fs::path package = dir / "package";
    // Works on a copy, so the extra scene never reaches the real content folder.
    fs::copy(std::string(GREENHEX_SOURCE_DIR) + "/content", package, fs::copy_options::recursive);
    // Each level opens an object and an array, and the second loop closes both in reverse order,
    // so the file is well-formed JSON and only its depth of 40000 is at issue.
    std::string deep = "{\"objects\": [";
    for (int i = 0; i < 40000; ++i)
        deep += "{\"name\": \"n\", \"children\": [";
    deep += "{}";
    for (int i = 0; i < 40000; ++i)
        deep += "]}";
    std::ofstream(package / "Scenes/Deep.json") << deep << "]}";
    const Result r = Run("frames 1\n", {"--package", package.string(), "--scene", "Scenes/Deep"});
    // The run goes on after refusing the objects, so the message is in the normal output and the
    // status stays 0.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Scenes/Deep: n: objects nest deeper than 100 levels"), std::string::npos);
}

TEST_F(RunnerTest, OnlyHttpsEndpoints) {
    // Plain http is refused even for the local machine.
    for (const char* endpoint : {"http://127.0.0.1:9/c", "file:///etc/hostname", "ftp://x/y"}) {
        const Result r = Run("frames 1\n", {"--log-endpoint", endpoint});
        EXPECT_EQ(r.status, 2) << endpoint;
        EXPECT_NE(r.err.find("--log-endpoint must be an https:// URL"), std::string::npos) << r.err;
    }
}

TEST_F(RunnerTest, StartUpRemovesTheTemporaryFilesOfKilledSaves) {
    const fs::path data = dir / "data";
    // One stale file lies in this subfolder, so the clean-up has to look below the top level.
    fs::create_directories(data / "saves");
    // Writers that are gone (no process has these ids), one that runs (this one), and files
    // that merely look alike.
    const std::string stale[] = {"prefs.txt.tmp2147483646_0", "saves/slot1.bin.tmp999999999_12"};
    // A removable name needs .tmp, a process id, an underscore and a number. These lack the
    // number, the id or a numeric id, or carry the id of this process, in which app::Main itself
    // runs.
    const std::string kept[] = {
        "prefs.txt", "notes.tmp", "a.tmp12_",
        "b.tmp_3",   "c.tmpx_1",  "saves/slot1.bin.tmp" + std::to_string(getpid()) + "_0"};
    for (const auto& f : stale)
        std::ofstream(data / f) << "part";
    for (const auto& f : kept)
        std::ofstream(data / f) << "keep";
    const Result r = Run("frames 1\n", {"--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const auto& f : stale)
        EXPECT_FALSE(fs::exists(data / f)) << f;
    for (const auto& f : kept)
        EXPECT_TRUE(fs::exists(data / f)) << f;
}

TEST_F(RunnerTest, BadCommandLinesExit2) {
    // In order: no script, a script that is not there, a package that is not there, a seed that is
    // no number, an unknown scene and an unknown command.
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"run"}, out, err), 2);
    EXPECT_EQ(app::Main({"run", "--script", (dir / "missing.txt").string()}, out, err), 2);
    EXPECT_EQ(Run("frames 1\n", {"--package", (dir / "nowhere").string()}).status, 2);
    EXPECT_EQ(Run("frames 1\n", {"--seed", "x"}).status, 2);
    EXPECT_EQ(Run("frames 1\n", {"--scene", "Scenes/Nowhere"}).status, 2);
    EXPECT_EQ(app::Main({"fly"}, out, err), 2);
}

TEST_F(RunnerTest, LogLinesEventsKeysAndWait) {
    // The key takes frame 1 and the event none, so 0.3 s at dt 0.1 ends on frame 4.
    const Result r = Run("dt 0.1\nkey F\nevent 2 3 10001\nwait 0.3\ndump timers\n",
                         {"--scene", "Scenes/HexGame"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The key's event and the script's event follow the scene's start events of frame 1.
    const std::string want =
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:90001\"}}\n"
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(2, 3) 执行:10001\"}}\n"
        "{\"dump\":{\"frame\":4,\"time\":0.4,\"timers\":0}}\n";
    // Only the end is compared, since the start events of the default package log first. The size
    // check guards the subtraction below, which would wrap around and make substr throw.
    const std::string tail = Only(r.out, "log") + Only(r.out, "dump");
    ASSERT_GE(tail.size(), want.size());
    EXPECT_EQ(tail.substr(tail.size() - want.size()), want);
}

TEST_F(RunnerTest, SameSeedSameOutput) {
    const std::string script = "frames 10\nkey G\ndump\n";
    // Compares two whole outputs with each other, not with stored text, so content may change
    // without touching this test.
    EXPECT_EQ(Run(script, {"--seed", "7"}).out, Run(script, {"--seed", "7"}).out);
}

TEST(PlayCommand, HeadlessDemoRunsTheDefaultPackage) {
    // Needs no script, hence no fixture. This command prints log lines as plain "info: " text,
    // where run prints JSON.
    std::ostringstream out, err;
    testing_support::TempDir shots;
    EXPECT_EQ(app::Main({"play", "--headless", "--out", shots.path().string()}, out, err), 0)
        << err.str();
    // Offscreen GL is present wherever the tests run; the demo's pictures land in the folder.
    EXPECT_TRUE(fs::is_regular_file(shots / "end.png")) << out.str();
    EXPECT_NE(out.str().find("info: 位置:(0, 0) 执行:90001"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("warning: 点击K键"), std::string::npos);
}

}  // namespace
