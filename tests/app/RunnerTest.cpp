#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Commands.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out;
    std::string err;
};

// The lines of one kind ("dump", "log", "stat"), in order.
std::string Only(const std::string& out, const std::string& kind) {
    std::istringstream in(out);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"" + kind + "\":", 0) == 0) kept += line + "\n";
    return kept;
}

class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("greenhex-runner-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Result Run(const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        app::Args args = {"run", "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int status = app::Main(args, out, err);
        return {status, out.str(), err.str()};
    }
    fs::path dir;
};

TEST_F(RunnerTest, FramesThenDump) {
    const Result r = Run("# three frames\n\nframes 3\ndump timers\n");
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
    const Case cases[] = {
        {"frames 1\nfly away\n", ":2: unknown command 'fly'"},
        {"frames\n", ":1: wrong number of arguments for 'frames'"},
        {"frames -1\n", ":1: frames needs a whole number of frames"},
        {"key nope\n", ":1: unknown key 'nope'"},
        {"dump cells-and-more\n", ":1: unknown dump section 'cells-and-more'"},
        {"frames 2\nscreenshot a.png\n", ":2: screenshot needs a renderer"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST_F(RunnerTest, BadCommandLinesExit2) {
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"run"}, out, err), 2);
    EXPECT_EQ(app::Main({"run", "--script", (dir / "missing.txt").string()}, out, err), 2);
    EXPECT_EQ(Run("frames 1\n", {"--package", (dir / "nowhere").string()}).status, 2);
    EXPECT_EQ(Run("frames 1\n", {"--seed", "x"}).status, 2);
    EXPECT_EQ(Run("frames 1\n", {"--scene", "Scenes/Nowhere"}).status, 2);
    EXPECT_EQ(app::Main({"fly"}, out, err), 2);
}

TEST_F(RunnerTest, LogLinesEventsKeysAndWait) {
    const Result r = Run("dt 0.1\nkey F\nevent 2 3 10001\nwait 0.3\ndump timers\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The key's event and the script's event follow the scene's start events of frame 1.
    const std::string want =
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(0, 0) 执行:90001\"}}\n"
        "{\"log\":{\"frame\":1,\"level\":\"error\",\"text\":\"UIMgr (panels) is not in this build; "
        "event 90001 does nothing\"}}\n"
        "{\"log\":{\"frame\":1,\"level\":\"info\",\"text\":\"位置:(2, 3) 执行:10001\"}}\n"
        "{\"dump\":{\"frame\":4,\"time\":0.4,\"timers\":0}}\n";
    const std::string tail = Only(r.out, "log") + Only(r.out, "dump");
    ASSERT_GE(tail.size(), want.size());
    EXPECT_EQ(tail.substr(tail.size() - want.size()), want);
}

TEST_F(RunnerTest, SameSeedSameOutput) {
    const std::string script = "frames 10\nkey G\ndump\n";
    EXPECT_EQ(Run(script, {"--seed", "7"}).out, Run(script, {"--seed", "7"}).out);
}

TEST(PlayCommand, HeadlessDemoRunsTheDefaultPackage) {
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"play"}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("info: 位置:(0, 0) 执行:90001"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("warning: 点击K键"), std::string::npos);
}

}  // namespace
