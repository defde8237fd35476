// How `greenhex run` ends when it is told to (SIGTERM, SIGINT) and when it is killed
// (SIGKILL), run as its own process against a collector of the test on 127.0.0.1.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpsCollector.h"
#include "tests/support/LoopbackPort.h"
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
    std::string Url() const {
        return "https://127.0.0.1:" + std::to_string(m_port.port()) + "/collect";
    }

private:
    testing_support::LoopbackPort m_port{false};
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

// Complete "stat" lines: each one says its record was queued.
int StatLines(const std::string& out) {
    int n = 0;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"stat\":", 0) == 0 && line.back() == '}') ++n;
    return n;
}

// Every envelope a collector accepted, in arrival order.
std::vector<json> Envelopes(const HttpsCollector& collector) {
    std::vector<json> out;
    for (const std::string& body : collector.Bodies())
        for (const json& e : json::parse(body))
            out.push_back(e);
    return out;
}

// What the envelopes of the collectors tell: distinct records by id, repeats, and whether
// every copy of an id is the same envelope and every process's records are numbered without
// a gap (a record lost from the middle of a run would leave one).
struct Delivery {
    std::size_t envelopes = 0;
    std::size_t records = 0;
    std::size_t repeats = 0;
    std::vector<std::string> problems;
};

Delivery Tally(const std::vector<json>& envelopes) {
    Delivery d;
    std::map<std::string, std::string> byId;
    std::map<std::string, std::set<long>> numbersByRun;
    for (const json& e : envelopes) {
        ++d.envelopes;
        if (!e.contains("id") || !e["id"].is_string()) {
            d.problems.push_back("an envelope without an id: " + e.dump());
            continue;
        }
        const std::string id = e["id"];
        const std::string text = e.dump();
        auto [it, fresh] = byId.emplace(id, text);
        if (!fresh) {
            ++d.repeats;
            if (it->second != text) d.problems.push_back("two records with the id " + id);
            continue;
        }
        const std::size_t dash = id.find('-');
        numbersByRun[id.substr(0, dash)].insert(std::stol(id.substr(dash + 1)));
    }
    d.records = byId.size();
    for (const auto& [run, numbers] : numbersByRun)
        if (*numbers.begin() != 1 || static_cast<std::size_t>(*numbers.rbegin()) != numbers.size())
            d.problems.push_back("records of run " + run +
                                 " missing: " + std::to_string(numbers.size()) + " of " +
                                 std::to_string(*numbers.rbegin()));
    return d;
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
        ASSERT_TRUE(run.WaitForOutput("{\"dump\":", 30000)) << run.Err();
        run.Signal(c.signal);
        const std::optional<int> status = run.Wait(30000);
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

// A record made while events go on, one or two a frame.
std::string BusyScript(int events) {
    std::string text = "frames 1\n";
    for (int i = 0; i < events; ++i)
        text += "event 0 0 30104\nframes 2\n";
    return text;
}

// 40 kills (SIGKILL) at random moments, seeded, with the collector down for every run; the
// next start, with the collector up, delivers every record any of them reported queued.
TEST_F(RunnerStopTest, NoRecordLostOverFortyKillsWithTheCollectorDown) {
    DownEndpoint down;
    HttpsCollector up;
    ASSERT_NE(down.Url(), "");
    ASSERT_NE(up.Url(), "") << up.StartError();
    // Frames without --render draw nothing, so it takes this many events to outlast a kill.
    const fs::path busy = Script("busy.txt", BusyScript(4000));
    std::mt19937 random(20270104);
    // A run takes about 600 ms; every one is killed well before its end, counted from its
    // first record (a sanitizer build may take longer to start than the whole window), and
    // early enough that the 40 runs together stay below the queue's limit of 10,000.
    std::uniform_int_distribution<int> moment(0, 40);  // ms after the first record
    constexpr int kKills = 40;
    int reported = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        ChildProcess run(Args(busy, down.Url()));
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.WaitForOutput("{\"stat\":", 30000)) << run.Err();
        run.Drain(moment(random));
        run.Signal(SIGKILL);
        ASSERT_EQ(run.Wait(5000), 128 + SIGKILL) << "kill " << kill << " came after the end";
        reported += StatLines(run.Out());
    }
    EXPECT_FALSE(Names(logs, "*.queue").empty());

    ChildProcess last(Args(Script("sync.txt", "frames 1\nsync\n"), up.Url(), up.CaFile()));
    ASSERT_EQ(last.Wait(60000), 0) << last.Err();
    reported += StatLines(last.Out());

    const Delivery d = Tally(Envelopes(up));
    EXPECT_TRUE(d.problems.empty()) << testing::PrintToString(d.problems);
    // Every record reported is there; more may be, queued before a kill cut its line short.
    EXPECT_GE(d.records, static_cast<std::size_t>(reported));
    EXPECT_EQ(d.repeats, 0u);
    EXPECT_TRUE(Names(logs, "*.queue").empty());
    EXPECT_TRUE(Names(logs, "*.txt").empty());
    RecordProperty("reported", reported);
    RecordProperty("delivered", static_cast<int>(d.records));
    std::cout << "[ figures  ] " << kKills << " kills: " << reported << " records reported, "
              << d.records << " delivered, 0 lost\n";
}

// Kills while a saved log file is being posted, after the collector stored it and before
// its answer came (it waits 2 s): the file goes again at the next start, and so do the
// batches in flight, but every copy carries the id of the first, so the collector can drop it.
TEST_F(RunnerStopTest, KillsDuringASavedFileUploadRepeatOnlyWhatTheIdMarks) {
    DownEndpoint down;
    HttpsCollector slow({.answerDelayMs = 2000});
    HttpsCollector fast;
    ASSERT_NE(down.Url(), "");
    ASSERT_NE(slow.Url(), "") << slow.StartError();
    ASSERT_NE(fast.Url(), "") << fast.StartError();
    int reported = 0;

    // A run that ends in order with the collector down saves its records in a log file.
    ChildProcess saving(Args(Script("busy.txt", BusyScript(60)), down.Url()));
    ASSERT_EQ(saving.Wait(60000), 0) << saving.Err();
    reported += StatLines(saving.Out());
    const std::vector<std::string> saved = Names(logs, "*.txt");
    ASSERT_EQ(saved.size(), 1u);
    const std::string firstId = SavedEnvelopes(logs / saved[0]).at(0).at("id");

    const fs::path waiting = Script("wait.txt", "frames 1\nframes 1000000\n");
    constexpr int kKills = 3;
    for (int k = 0; k < kKills; ++k) {
        ChildProcess run(Args(waiting, slow.Url(), slow.CaFile()));
        ASSERT_TRUE(run.started());
        // Posted by this run and stored: the answer is 2 s away, the kill comes first.
        const std::size_t before = slow.Bodies().size();
        const auto stored = [&] {
            const std::vector<std::string> bodies = slow.Bodies();
            for (std::size_t i = before; i < bodies.size(); ++i)
                if (bodies[i].find(firstId) != std::string::npos) return true;
            return false;
        };
        for (int i = 0; i < 3000 && !stored(); ++i)
            run.Drain(10);
        ASSERT_TRUE(stored()) << run.Err();
        run.Signal(SIGKILL);
        ASSERT_EQ(run.Wait(5000), 128 + SIGKILL);
        reported += StatLines(run.Out());
        EXPECT_EQ(Names(logs, "*.txt"), saved);  // not marked sent: it goes again
    }

    ChildProcess last(Args(Script("sync.txt", "frames 1\nsync\n"), fast.Url(), fast.CaFile()));
    ASSERT_EQ(last.Wait(60000), 0) << last.Err();
    reported += StatLines(last.Out());

    std::vector<json> all = Envelopes(slow);
    for (json& e : Envelopes(fast))
        all.push_back(std::move(e));
    const Delivery d = Tally(all);
    EXPECT_TRUE(d.problems.empty()) << testing::PrintToString(d.problems);
    EXPECT_GE(d.records, static_cast<std::size_t>(reported));
    // The saved file went once per kill and once more at the end.
    EXPECT_GE(d.repeats, static_cast<std::size_t>(kKills) * 60);
    EXPECT_TRUE(Names(logs, "*").empty());
    RecordProperty("repeats", static_cast<int>(d.repeats));
    std::cout << "[ figures  ] " << kKills << " kills during a saved-file upload: " << d.envelopes
              << " envelopes delivered, " << d.records << " records, " << d.repeats
              << " repeats, every one marked by its id\n";
}

}  // namespace
