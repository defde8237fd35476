// A person's first minute of the default level, in a real window under a virtual X display:
// `greenhex play` is driven with X pointer input (xdotool) and watched through the state
// file it writes (`--state`). Run by tools/xvfb-test.sh; skipped in the headless suite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Generous: a loaded machine renders the window slowly, a sanitizer build more so.
constexpr auto kPatience = std::chrono::seconds(40);

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// `greenhex play` in a window, its state written to a file, its sound to a file.
class PlayedGame {
public:
    // On the map (`--scene Scenes/HexGame`, or the scene given), or from the package's
    // start: its story.
    explicit PlayedGame(const testing_support::TempDir& dir, bool story = false,
                        const std::string& scene = "Scenes/HexGame")
        : m_state((dir / "state.json").string()),
          m_log((dir / "play.log").string()),
          m_audio((dir / "audio.raw").string()) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("SDL_DISKAUDIOFILE=", 0) != 0)
                env.push_back(v);
        }
        env.push_back("SDL_AUDIODRIVER=disk");  // what would be heard, written to a file
        env.push_back("SDL_DISKAUDIOFILE=" + m_audio);
        std::vector<std::string> args = {GREENHEX_BINARY, "play",    "--screen", "480",
                                         "270",           "--state", m_state};
        if (!story) args.insert(args.end(), {"--scene", scene});
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        m_started =
            posix_spawn(&m_pid, GREENHEX_BINARY, &files, nullptr, argv.data(), envp.data()) == 0;
        if (!m_started) m_pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~PlayedGame() { Stop(); }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    bool started() const { return m_started; }

    // Stops the game with SIGTERM, which ends it in order, and returns its exit status; -1
    // when it died of a signal or had to be killed.
    int Stop() {
        if (m_pid > 0) kill(m_pid, SIGTERM);
        const auto giveUp = Clock::now() + kPatience;
        while (running()) {
            if (Clock::now() > giveUp) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m_exit;
    }
    // False once the game has ended; its exit status is kept.
    bool running() {
        if (m_pid <= 0) return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == 0) return true;
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
        return false;
    }

    std::optional<json> State() const {
        std::ifstream f(m_state);
        if (!f) return std::nullopt;
        json j = json::parse(f, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }
    // The first state that satisfies `done`; none (with a failure naming `what`) when the
    // game does not get there in time.
    std::optional<json> WaitFor(const std::string& what,
                                const std::function<bool(const json&)>& done) {
        const auto giveUp = Clock::now() + kPatience;
        std::optional<json> last;
        while (Clock::now() < giveUp && running()) {
            if (auto s = State()) {
                if (done(*s)) return s;
                last = std::move(s);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        ADD_FAILURE() << "the game did not get to: " << what
                      << "\nlast state: " << (last ? last->dump().substr(0, 3000) : "none")
                      << "\nlog:\n"
                      << Log();
        return std::nullopt;
    }
    std::string Log() const {
        std::ifstream f(m_log);
        std::ostringstream all;
        all << f.rdbuf();
        return all.str();
    }
    std::string audio() const { return m_audio; }

private:
    std::string m_state, m_log, m_audio;
    pid_t m_pid = -1;
    int m_exit = -1;
    bool m_started = false;
};

// Runs xdotool with `args`; true when it succeeded.
bool Xdotool(const std::string& args) {
    return std::system(("xdotool " + args).c_str()) == 0;
}

// The id of the game's window once it shows; "" when none does within 40 seconds.
std::string GameWindow() {
    return Output("timeout 40 xdotool search --sync --onlyvisible --name '^Greenhex$' | head -n 1");
}

const json* Cell(const json& state, int x, int y) {
    for (const json& c : state["dump"]["cells"])
        if (c["pos"] == json::array({x, y})) return &c;
    return nullptr;
}

// The window point of cell (x, y) in the state's view; none when it is out of view.
std::optional<std::pair<int, int>> CellPoint(const json& state, int x, int y) {
    for (const json& c : state["view"]["cells"])
        if (c["pos"] == json::array({x, y}))
            return std::make_pair(c["at"][0].get<int>(), c["at"][1].get<int>());
    return std::nullopt;
}

bool HasBuilding(const json& state, int type, int level, int x, int y) {
    for (const json& b : state["dump"]["buildings"])
        if (b["type"] == type && b["level"] == level && b["pos"] == json::array({x, y}))
            return true;
    return false;
}

TEST(WindowUnderX, PlaysTheFirstLevelWithTheMouse) {
    if (!std::getenv("GREENHEX_X_TEST")) GTEST_SKIP() << "runs under xvfb-run (tools/xvfb-test.sh)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    testing_support::TempDir dir;
    PlayedGame game(dir);
    ASSERT_TRUE(game.started());
    const std::string window = GameWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Greenhex\n" << game.Log();
    const auto at = [&](std::pair<int, int> p) {
        return "mousemove --window " + window + " " + std::to_string(p.first) + " " +
               std::to_string(p.second);
    };

    // The guide: each fully shown line is tapped away on the text box at the bottom.
    auto s = game.WaitFor("the guide's first line", [](const json& j) {
        return j["dump"]["talk"].is_object() && j["dump"]["talk"]["complete"] == true;
    });
    ASSERT_TRUE(s);
    const int width = (*s)["view"]["window"][0], height = (*s)["view"]["window"][1];
    ASSERT_EQ(width, 480);
    const std::pair<int, int> textBox{width / 2, height * 88 / 100};
    for (int lines = 0; lines < 10 && (*s)["dump"]["talk"].is_object(); ++lines) {
        const int step = (*s)["dump"]["talk"]["step"];
        ASSERT_TRUE(Xdotool(at(textBox) + " click 1"));
        s = game.WaitFor("the line after step " + std::to_string(step), [step](const json& j) {
            const json& t = j["dump"]["talk"];
            return t.is_null() || (t["step"] > step && t["complete"] == true);
        });
        ASSERT_TRUE(s);
    }
    s = game.WaitFor("the map after the guide", [](const json& j) {
        return j["dump"]["talk"].is_null() && j["dump"]["switches"]["cameraDrag"] == true;
    });
    ASSERT_TRUE(s);

    // The window resized to another shape: the rest is played in it, so every tap and drag
    // below also shows that points map to the right cells at the new size.
    ASSERT_TRUE(Xdotool("windowsize " + window + " 400 300"));
    s = game.WaitFor("the window at 400 x 300", [](const json& j) {
        return j["view"]["window"] == json::array({400, 300});
    });
    ASSERT_TRUE(s);
    const int newHeight = 300;

    // A tap on a glowing cloud clears it.
    ASSERT_EQ((*Cell(*s, 1, -2))["cloud"], 2);
    const auto cloud = CellPoint(*s, 1, -2);
    ASSERT_TRUE(cloud);
    ASSERT_TRUE(Xdotool(at(*cloud) + " click 1"));
    s = game.WaitFor("the cloud on (1, -2) cleared",
                     [](const json& j) { return (*Cell(j, 1, -2))["cloud"] == 1; });
    ASSERT_TRUE(s);

    // A drag on the ground pans the view south, to the farms.
    const double startZ = (*s)["dump"]["camera"]["pos"][2];
    ASSERT_TRUE(Xdotool(at(*cloud) + " mousedown 1"));
    ASSERT_TRUE(Xdotool(at({cloud->first, cloud->second - newHeight / 4})));
    ASSERT_TRUE(game.WaitFor("the camera panning", [startZ](const json& j) {
        return j["dump"]["camera"]["pos"][2].get<double>() < startZ - 1;
    }));
    ASSERT_TRUE(Xdotool(at({cloud->first, cloud->second - newHeight / 2})));
    ASSERT_TRUE(Xdotool("mouseup 1"));
    s = game.WaitFor("both farms in view after the pan", [startZ](const json& j) {
        return j["dump"]["camera"]["pos"][2].get<double>() < startZ - 8 && CellPoint(j, 2, -5) &&
               CellPoint(j, 4, -5) && !j["dump"]["drag"].is_object();
    });
    ASSERT_TRUE(s);
    ASSERT_TRUE(HasBuilding(*s, 101, 1, 2, -5));
    ASSERT_TRUE(HasBuilding(*s, 101, 1, 4, -5));

    // The farm on (2, -5) dragged onto its twin on (4, -5): one farm of level 2.
    const auto from = *CellPoint(*s, 2, -5), to = *CellPoint(*s, 4, -5);
    ASSERT_TRUE(Xdotool(at(from) + " mousedown 1"));
    ASSERT_TRUE(Xdotool(at({(2 * from.first + to.first) / 3, (2 * from.second + to.second) / 3})));
    ASSERT_TRUE(game.WaitFor("the farm dragged",
                             [](const json& j) { return j["dump"]["drag"].is_object(); }));
    ASSERT_TRUE(Xdotool(at(to)));
    ASSERT_TRUE(game.WaitFor("the farm over its twin", [](const json& j) {
        return j["dump"]["drag"].is_object() && j["dump"]["drag"]["pos"] == json::array({4, -5});
    }));
    ASSERT_TRUE(Xdotool("mouseup 1"));
    s = game.WaitFor("the two farms merged", [](const json& j) {
        return j["dump"]["drag"].is_null() && HasBuilding(j, 101, 2, 4, -5) &&
               !HasBuilding(j, 101, 1, 2, -5);
    });
    ASSERT_TRUE(s);

    // SIGTERM ends the game in order: 128 + 15.
    EXPECT_EQ(game.Stop(), 143) << game.Log();
    EXPECT_NE(game.Log().find("greenhex: stopped by SIGTERM"), std::string::npos) << game.Log();
    EXPECT_NE(game.Log().find("greenhex: playing in a window"), std::string::npos);

    // Music and effects were mixed: the sound written is not silence.
    std::ifstream audio(game.audio(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(audio)), {});
    int loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                (static_cast<uint8_t>(bytes[i + 1]) << 8));
        if (sample > 1000 || sample < -1000) ++loud;
    }
    EXPECT_GT(loud, 1000) << bytes.size() << " bytes of sound";
}

// The story from the first frame of `play`: the clip plays, a key skips it, a click on the
// talk panel goes on to the next line.
TEST(WindowUnderX, TheStoryStartsWithItsClipAndAKeySkipsIt) {
    if (!std::getenv("GREENHEX_X_TEST")) GTEST_SKIP() << "runs under xvfb-run (tools/xvfb-test.sh)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    testing_support::TempDir dir;
    PlayedGame game(dir, true);
    ASSERT_TRUE(game.started());
    const std::string window = GameWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Greenhex\n" << game.Log();
    const auto running = [](const json& j, const std::string& node) {
        const json& story = j["dump"]["story"];
        if (!story.is_object()) return false;
        for (const json& n : story["running"])
            if (n == node) return true;
        return false;
    };
    auto s = game.WaitFor("the opening clip",
                          [&](const json& j) { return running(j, "节点:VideoNode Opening"); });
    ASSERT_TRUE(s);
    EXPECT_EQ((*s)["dump"]["story"]["graph"], "Graph/StoryGraph");
    // Without a window manager the keyboard follows the pointer.
    ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 5 5 key space").c_str()), 0);
    s = game.WaitFor("the first line after the skipped clip",
                     [&](const json& j) { return running(j, "Welcome"); });
    ASSERT_TRUE(s);
    EXPECT_NE(game.Log().find("跳过视频:Video/Opening"), std::string::npos) << game.Log();
    const int width = (*s)["view"]["window"][0], height = (*s)["view"]["window"][1];
    ASSERT_EQ(
        std::system(("xdotool mousemove --window " + window + " " + std::to_string(width / 2) +
                     " " + std::to_string(height / 2) + " click 1")
                        .c_str()),
        0);
    ASSERT_TRUE(game.WaitFor("the second line", [&](const json& j) { return running(j, "Ask"); }));
    EXPECT_EQ(game.Stop(), 143) << game.Log();  // stopped in order: 128 + 15
}

// The battle with the mouse: space ends the scout's line, a box selects our five, a right
// click on open ground sends them off.
TEST(WindowUnderX, TheBattleTakesABoxAndAnOrder) {
    if (!std::getenv("GREENHEX_X_TEST")) GTEST_SKIP() << "runs under xvfb-run (tools/xvfb-test.sh)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    testing_support::TempDir dir;
    PlayedGame game(dir, false, "Scenes/Fight");
    ASSERT_TRUE(game.started());
    const std::string window = GameWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Greenhex\n" << game.Log();
    auto s = game.WaitFor("the scout's line holding the scene", [](const json& j) {
        return j["dump"]["fight"].is_object() && j["dump"]["fight"]["mode"] == "DialogueMoment";
    });
    ASSERT_TRUE(s);
    const int w = (*s)["view"]["window"][0], h = (*s)["view"]["window"][1];
    const auto at = [&](double fx, double fy) {
        return "mousemove --window " + window + " " + std::to_string(int(fx * w)) + " " +
               std::to_string(int(fy * h));
    };
    ASSERT_TRUE(Xdotool(at(0.5, 0.5) + " key space"));
    ASSERT_TRUE(game.WaitFor(
        "play again", [](const json& j) { return j["dump"]["fight"]["mode"] == "Gameplay"; }));
    // Our five stand along the bottom of the view.
    ASSERT_TRUE(Xdotool(at(0.23, 0.58) + " mousedown 1"));
    ASSERT_TRUE(Xdotool("sleep 0.2 " + at(0.5, 0.7)));
    ASSERT_TRUE(Xdotool("sleep 0.2 " + at(0.78, 0.8)));
    ASSERT_TRUE(game.WaitFor("the box",
                             [](const json& j) { return j["dump"]["fight"]["box"].is_array(); }));
    ASSERT_TRUE(Xdotool("mouseup 1"));
    s = game.WaitFor("five selected",
                     [](const json& j) { return j["dump"]["fight"]["selected"].size() == 5; });
    ASSERT_TRUE(s);
    ASSERT_TRUE(Xdotool(at(0.3, 0.45) + " click 3"));
    ASSERT_TRUE(game.WaitFor("an order under way", [](const json& j) {
        for (const json& u : j["dump"]["fight"]["units"])
            if (u["faction"] == 0 && u["state"] != 5) return false;
        return true;
    }));
    EXPECT_EQ(game.Stop(), 143) << game.Log();
}

}  // namespace
