// How `greenhex run` ends when it is told to (SIGTERM, SIGINT) and when it is killed
// (SIGKILL), run as its own process against a collector of the test on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpsCollector.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ChildProcess;
using testing_support::HttpsCollector;

// An https endpoint on 127.0.0.1 where nothing answers: the port is taken, never listened on,
// so every connection is refused at once.
class DownEndpoint {
public:
    DownEndpoint() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            m_url = "https://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/collect";
    }
    ~DownEndpoint() {
        if (m_fd >= 0) close(m_fd);
    }
    DownEndpoint(const DownEndpoint&) = delete;
    DownEndpoint& operator=(const DownEndpoint&) = delete;
    const std::string& Url() const { return m_url; }

private:
    int m_fd = -1;
    std::string m_url;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The envelopes of a saved log file: each followed by ",".
json SavedEnvelopes(const fs::path& file) {
    std::string text = ReadText(file);
    if (!text.empty()) text.pop_back();
    return json::parse("[" + text + "]");
}

std::vector<std::string> Names(const fs::path& dir, const char* pattern) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const fs::path& p : engine::Files::List(dir, pattern))
        out.push_back(p.filename().string());
    return out;
}

class RunnerStopTest : public testing::Test {
protected:
    testing_support::TempDir temp;
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
    const fs::path logs = data / "log_new_memory";

    fs::path Script(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    std::vector<std::string> Args(const fs::path& script, const std::string& endpoint,
                                  const std::string& ca = "") const {
        std::vector<std::string> args = {GREENHEX_BINARY,  "run",        "--script",
                                         script.string(),  "--data-dir", data.string(),
                                         "--log-endpoint", endpoint};
        if (!ca.empty()) {
            args.push_back("--log-ca");
            args.push_back(ca);
        }
        return args;
    }
};

// Told to stop, with or without rendering, the run ends in order: its frame ends, the
// records not yet sent are saved for the next start, and the status says which signal.
TEST_F(RunnerStopTest, TermAndIntEndTheRunInOrderAndSaveItsQueue) {
    DownEndpoint down;
    ASSERT_NE(down.Url(), "");
    const fs::path script = Script("long.txt", "frames 30\ndump uploads\nframes 1000000\n");
    struct Case {
        int signal;
        bool render;
        int status;
        const char* name;
    };
    const Case cases[] = {{SIGTERM, false, 143, "SIGTERM"},
                          {SIGINT, false, 130, "SIGINT"},
                          {SIGTERM, true, 143, "SIGTERM"},
                          {SIGINT, true, 130, "SIGINT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.render ? " --render" : ""));
        fs::remove_all(data);
        std::vector<std::string> args = Args(script, down.Url());
        if (c.render) args.push_back("--render");
        ChildProcess run(args);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.WaitForOutput("{\"dump\":", 10000)) << run.Err();
        run.Signal(c.signal);
        const std::optional<int> status = run.Wait(5000);
        ASSERT_TRUE(status.has_value()) << "still running after " << c.name;
        EXPECT_EQ(*status, c.status) << run.Err();
        EXPECT_NE(run.Err().find(std::string("greenhex: stopped by ") + c.name), std::string::npos)
            << run.Err();

        // Everything queued is in one saved file, and no queue file is left to send it twice.
        const json dump = json::parse(run.Out().substr(run.Out().find("{\"dump\":")));
        const std::vector<std::string> saved = Names(logs, "*.txt");
        ASSERT_EQ(saved.size(), 1u);
        const json envelopes = SavedEnvelopes(logs / saved[0]);
        EXPECT_GE(envelopes.size(), dump["dump"]["uploads"]["queued"].get<std::size_t>());
        EXPECT_GT(envelopes.size(), 0u);
        EXPECT_TRUE(Names(logs, "*.queue").empty());
    }
}

}  // namespace
