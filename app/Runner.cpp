/*
 * Turns a text script into commands and drives the running game with them, frame by frame.
 * ParseScript checks the script line by line, against kGrammar and then CheckArgs, before a frame
 * runs; Execute relies on this and converts arguments without checks of its own. RunScript hands
 * the commands in order to one ScriptRun, which feeds input to the engine, runs frames and returns
 * an error text that ends the script. Dumps, log lines and statistics share one output stream, and
 * RunOutput adds the last two for as long as it lives.
 */
#include "app/Runner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/DumpSections.h"
#include "app/DumpValue.h"
#include "app/UIDump.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequests.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "game/events/GridEventMgr.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "game/services/LogAutomation.h"

namespace app {
namespace {

// Both counts are inclusive and leave out the command name: press-cell takes 2 or 3, a cell and an
// optional corner.
struct Grammar {
    std::string_view name;
    int minArgs;
    int maxArgs;
};

// Every command of the script language; those whose subsystem is missing fail at run time.
constexpr Grammar kGrammar[] = {
    {"frames", 1, 1},     {"dt", 1, 1},           {"wait", 1, 1},     {"press", 2, 2},
    {"drag", 2, 2},       {"release", 2, 2},      {"tap", 2, 2},      {"press-cell", 2, 3},
    {"drag-cell", 2, 3},  {"release-cell", 2, 3}, {"tap-cell", 2, 2}, {"key", 1, 1},
    {"event", 3, 3},      {"click", 1, 1},        {"sync", 0, 0},     {"dump", 0, 64},
    {"screenshot", 1, 1}, {"hold", 2, 2},         {"move", 2, 2},     {"rtap", 2, 2},
};

// The whole text must be used up: "12x" fails because ptr stops at the x. An empty text, a leading
// plus sign and a value too big for long long fail too.
bool IsInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Finite decimals only: from_chars also takes "inf" and "nan".
bool IsNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Both ends belong to the range. A number too long for long long is already refused by IsInt, so
// the comparison never sees a wrapped value.
bool IsIntIn(const std::string& s, long long low, long long high) {
    long long i = 0;
    return IsInt(s, i) && i >= low && i <= high;
}

// The ranges every script value is checked against before the first frame runs.
constexpr long long kMaxFrames = 1000000;  // per frames or wait command
constexpr double kMinDt = 0.0001;
constexpr double kMaxDt = 1;
constexpr double kMaxWait = 3600;
constexpr double kMaxPoint = 1000000;  // screen points, in pixels either way
// Cells and event ids are held to the range of int because Execute reads them with std::stoi,
// which throws beyond it.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// Argument checks that need no running game. `dt` is the frame time in force at the line.
std::string CheckArgs(const ScriptCommand& c, double& dt) {
    // The branches index c.args directly, so the argument count must have been tested against
    // kGrammar first, as ParseScript does.
    double d = 0;
    if (c.name == "frames") {
        if (!IsIntIn(c.args[0], 0, kMaxFrames))
            return "frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames);
    } else if (c.name == "dt") {
        if (!IsNumber(c.args[0], d) || d < kMinDt || d > kMaxDt)
            return "dt needs a number of seconds from 0.0001 to 1";
        // What the frame loop will be given: the float the runner keeps.
        dt = static_cast<float>(d);
    } else if (c.name == "wait") {
        if (!IsNumber(c.args[0], d) || d < 0 || d > kMaxWait)
            return "wait needs a number of seconds from 0 to 3600";
        // This estimate takes game time to run at normal speed. At 1/60 s a wait of 3600 needs
        // 216000 frames and passes; at dt 0.0001 it would need 36 million and is refused, the
        // longest wait there being about 100 s. The division is sound because dt never drops below
        // its checked minimum.
        if (d / dt > static_cast<double>(kMaxFrames))
            return "wait " + c.args[0] + " needs more than " + std::to_string(kMaxFrames) +
                   " frames at this dt";
    } else if (c.name == "key") {
        if (engine::KeyFromName(c.args[0]) == engine::KeyCode::None)
            return "unknown key '" + c.args[0] + "'";
    } else if (c.name == "hold") {
        if (engine::KeyFromName(c.args[0]) == engine::KeyCode::None)
            return "unknown key '" + c.args[0] + "'";
        if (!IsNumber(c.args[1], d) || d < 0 || d > kMaxWait)
            return "hold needs a number of seconds from 0 to 3600";
        if (d / dt > static_cast<double>(kMaxFrames))
            return "hold " + c.args[1] + " needs more than " + std::to_string(kMaxFrames) +
                   " frames at this dt";
    } else if (c.name == "event") {
        for (const auto& a : c.args)
            if (!IsIntIn(a, kIntMin, kIntMax))
                return "event needs a cell (two whole numbers) and an event id, each from "
                       "-2147483648 to 2147483647";
    } else if (c.name == "dump") {
        // With no names the loop does nothing and the command stands for every section. A name
        // must match a section exactly.
        for (const auto& a : c.args) {
            bool known = false;
            for (const auto& s : DumpSections())
                known = known || s.name == a;
            if (!known) return "unknown dump section '" + a + "'";
        }
    } else if (c.name.ends_with("-cell")) {
        // A cell, then a corner from 0 to 5.
        for (size_t i = 0; i < c.args.size(); ++i) {
            // Example: "press-cell 3 -2 6" passes both cell numbers and fails on the corner, since
            // 6 is above 5. tap-cell never gets here with a corner, as its grammar stops at two
            // arguments.
            const bool corner = i == 2;
            if (!IsIntIn(c.args[i], corner ? 0 : kIntMin, corner ? 5 : kIntMax))
                return corner ? c.name + " needs a corner from 0 to 5"
                              : c.name +
                                    " needs a cell of whole numbers from -2147483648 to "
                                    "2147483647";
        }
    } else if (c.name != "click" && c.name != "screenshot" && c.name != "sync") {
        // What is left takes screen points: press, drag, release, tap, move and rtap. A new
        // command without a branch of its own lands here too and must then have numbers for
        // arguments.
        for (const auto& a : c.args)
            if (!IsNumber(a, d) || std::fabs(d) > kMaxPoint)
                return c.name + " needs numbers from -1000000 to 1000000, got '" + a + "'";
    }
    return {};
}

std::string LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        default:
            return "error";
    }
}

// Carries out commands one by one. The frame time set by a dt line is kept here for the lines
// after it, so one object has to run the whole script.
class ScriptRun {
public:
    ScriptRun(std::ostream& out, std::string screenshotDir)
        : m_out(out), m_screenshotDir(std::move(screenshotDir)) {}
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Returns an error text, or empty when the command ran.
    std::string Execute(const ScriptCommand& c) {
        if (c.name == "frames") {
            Frames(std::stoll(c.args[0]));
        } else if (c.name == "dt") {
            // The same narrowing to float as in CheckArgs, so the frame counts estimated there fit
            // the frames run here.
            m_dt = static_cast<float>(std::stod(c.args[0]));
        } else if (c.name == "wait") {
            return Wait(std::stod(c.args[0]));
        } else if (c.name == "hold") {
            // Held while the frames of S seconds run; the next frame sees it go up.
            const engine::KeyCode key = engine::KeyFromName(c.args[0]);
            engine::Input::KeyEvent(key, true);
            // The error text is kept rather than returned at once, so that the key goes up even
            // when the wait fails. With 0 seconds no frame runs between down and up.
            std::string problem = Wait(std::stod(c.args[1]));
            engine::Input::KeyEvent(key, false);
            return problem;
        } else if (c.name == "key") {
            engine::Input::QueueKeyTap(engine::KeyFromName(c.args[0]));
            Frames(1);
        } else if (c.name == "move") {
            engine::Input::MouseMove({std::stof(c.args[0]), std::stof(c.args[1])});
            Frames(1);
        } else if (c.name == "rtap") {
            const engine::Vec2 p{std::stof(c.args[0]), std::stof(c.args[1])};
            // Button 1, where Pointer passes no button. Like tap, this takes two frames: one after
            // the press and one after the release.
            engine::PointerEvents::Press(p, 1);
            Frames(1);
            engine::PointerEvents::Release(p, 1);
            Frames(1);
        } else if (c.name == "event") {
            // Unlike the input commands, this one runs no frame. A script that wants to see what
            // the event does over time has to ask for frames afterwards.
            game::GridEventMgr::GetInstance().DoEvent({std::stoi(c.args[0]), std::stoi(c.args[1])},
                                                      std::stoi(c.args[2]));
        } else if (c.name == "dump") {
            Dump(c.args);
        } else if (c.name == "sync") {
            // Frames until no web request is in flight and the remote log has nothing left to
            // post (a retry pause included), for at most 10 s of real time.
            const double giveUp = engine::Time::realtimeSinceStartup() + 10;
            // The limit is in real time because a pass moves game time by just one dt, however
            // long the network takes. Reaching the limit is no error: the script goes on as if all
            // had been sent.
            while ((engine::WebRequests::InFlight() > 0 ||
                    TovoGame::LogAutomation::UploadsPending()) &&
                   engine::Time::realtimeSinceStartup() < giveUp) {
                engine::WebRequests::Wait(5);
                // After a quit Frames returns false at once, so the loop ends instead of waiting
                // on without frames.
                if (!Frames(1)) break;
            }
        } else if (c.name == "click") {
            // Delivered in the next frame's input stage, where a finger's click would be.
            std::string error;
            const std::string path = c.args[0];
            const int hook = engine::FrameLoop::AddHook(
                engine::FrameLoop::Stage::PreUpdate, [&error, path] { error = ClickPath(path); });
            Frames(1);
            // The hook writes to the local error through a reference and would be called again in
            // later frames, so it has to go before this block is left, on the failing path as
            // well.
            engine::FrameLoop::RemoveHook(hook);
            if (!error.empty()) return error;
        } else if (c.name == "press" || c.name == "drag" || c.name == "release") {
            Pointer(c.name, {std::stof(c.args[0]), std::stof(c.args[1])});
        } else if (c.name == "tap") {
            const engine::Vec2 p{std::stof(c.args[0]), std::stof(c.args[1])};
            Pointer("press", p);
            Pointer("release", p);
        } else if (c.name == "press-cell" || c.name == "drag-cell" || c.name == "release-cell" ||
                   c.name == "tap-cell") {
            // Worked out once, before any frame runs: a tap presses and releases at the same
            // screen point even if the camera moves in between.
            std::optional<engine::Vec2> p = CellScreenPoint(c.args);
            if (!p) return c.name + " needs the hex game's camera, and the scene has none";
            if (c.name == "tap-cell") {
                Pointer("press", *p);
                Pointer("release", *p);
            } else {
                // Cuts the five characters of "-cell", so "drag-cell" becomes the "drag" that
                // Pointer knows.
                Pointer(c.name.substr(0, c.name.size() - 5), *p);
            }
        } else if (c.name == "screenshot") {
            if (!RendersPixels()) return "screenshot needs a renderer: run with --render";
            std::string error;
            // With the folder "shots", "a.png" becomes "shots/a.png", while "/tmp/a.png" stays as
            // it is. Without a folder the name is used as written.
            std::string file = c.args[0];
            if (!m_screenshotDir.empty() && !file.empty() && file[0] != '/')
                file = m_screenshotDir + "/" + file;
            if (!engine::Renderer::Screenshot(file, engine::Input::screenSize(), error))
                return "screenshot: " + error;
        } else {
            // A name that kGrammar accepts but that has no branch above ends here, so a new
            // command needs both.
            return "'" + c.name + "' needs a subsystem this build does not have yet";
        }
        return {};
    }

private:
    // Frames until S more seconds of game time have passed; an error text when a stopped
    // clock never gets there.
    std::string Wait(double seconds) {
        const double target = engine::Time::time() + seconds;
        // A tolerance for the float frame times summed into the clock. The frame cap
        // ends a wait that a stopped clock (time scale 0) would never end; a quit ends it
        // too.
        long long run = 0;
        bool running = true;
        // Example: wait 0.5 at 1/60 s and normal speed runs 30 frames; should their sum fall a
        // hair short of 0.5, the tolerance prevents a 31st. A wait of 0 runs none.
        for (; running && engine::Time::time() < target - 1e-6 && run < kMaxFrames; ++run)
            running = Frames(1);
        // After a quit, running is false and the wait counts as done without an error. The text is
        // for a wait that used up its frames with the clock still short.
        if (running && engine::Time::time() < target - 1e-6)
            return "wait ran " + std::to_string(kMaxFrames) +
                   " frames and game time did not get there (time scale " +
                   std::to_string(engine::Time::timeScale()) + ")";
        return {};
    }

    // The screen point of the centre of cell (C, R), or of its corner K.
    static std::optional<engine::Vec2> CellScreenPoint(const std::vector<std::string>& args) {
        const engine::Camera* camera = game::CameraMgr::GetInstance().mainCam.Get();
        if (!camera) return std::nullopt;
        const engine::Int2 cell{std::stoi(args[0]), std::stoi(args[1])};
        // Without a third argument the corner is -1, which lies outside the 0 to 5 a script may
        // name and asks for the centre.
        const int corner = args.size() > 2 ? std::stoi(args[2]) : -1;
        const engine::Vec3 s =
            camera->WorldToScreenPoint(game::Hex_MapMgr::GetGridVertexPos(cell, corner));
        return engine::Vec2{s.x, s.y};
    }

    // One pointer action ("press", "drag", "release") at a screen point, delivered in its
    // own frame, which runs.
    void Pointer(const std::string& action, engine::Vec2 p) {
        // An action with any other name would do nothing but run the frame, so callers must pass
        // one of these three words exactly.
        if (action == "press") engine::PointerEvents::Press(p);
        if (action == "drag") engine::PointerEvents::Move(p);
        if (action == "release") engine::PointerEvents::Release(p);
        Frames(1);
    }

    // False once the game quit: frames no longer run, the rest of the script still does.
    bool Frames(long long n) {
        bool running = true;
        // Stops at the first frame that reports the quit. With n = 0 nothing runs and the answer
        // is true, whatever state the game is in.
        for (long long i = 0; i < n && running; ++i)
            running = engine::FrameLoop::RunFrame(m_dt);
        // Whoever reads the output while the game runs gets the log lines of these frames before
        // the next command starts.
        m_out.flush();
        return running;
    }

    void Dump(const std::vector<std::string>& only) {
        const auto line = engine::json::Node::NewTable();
        line->Set("dump", DumpTable(only));
        m_out << DumpLine(*line);
        m_out.flush();
    }

    // Borrowed: the stream must outlive this object.
    std::ostream& m_out;
    std::string m_screenshotDir;
    // Must equal the dt that ParseScript starts with, or its limits for wait and hold would be
    // worked out for another frame time.
    float m_dt = 1.0f / 60.0f;
};

}  // namespace

engine::json::NodePtr DumpTable(const std::vector<std::string>& only) {
    using engine::json::Node;
    const auto dump = Node::NewTable();
    dump->Set("frame", static_cast<int64_t>(engine::Time::frameCount()));
    dump->Set("time", DumpNumber(engine::Time::time()));
    for (const DumpSection& s : DumpSections()) {
        // A name that matches no section is passed over silently here; for scripts, CheckArgs has
        // already refused it.
        bool wanted = only.empty();
        for (const auto& name : only)
            wanted = wanted || name == s.name;
        // A section that is not available is left out even when asked for by name, and its value
        // is not built.
        if (wanted && SectionAvailable(s.name)) dump->Set(s.name, s.value());
    }
    return dump;
}

// Both callbacks capture this and write to m_out, so the object must stay where it is, which is
// why it cannot be copied, and the stream must outlive it.
RunOutput::RunOutput(std::ostream& out) : m_out(out) {
    m_logToken = engine::Log::Subscribe([this](const engine::LogMessage& m) {
        using engine::json::Node;
        const auto log = Node::NewTable();
        log->Set("frame", static_cast<int64_t>(engine::Time::frameCount()));
        log->Set("level", LevelName(m.level));
        log->Set("text", m.text);
        const auto line = Node::NewTable();
        line->Set("log", log);
        // Not flushed here; Frames, Dump, RunScript and the destructor do that.
        m_out << DumpLine(*line);
    });
    TovoGame::LogAutomation::StartStatLines([this](const std::string& l) { m_out << l << "\n"; });
}

RunOutput::~RunOutput() {
    // Both sources are cut off before the last flush, so no callback can reach the object once it
    // is gone.
    TovoGame::LogAutomation::StopStatLines();
    engine::Log::Unsubscribe(m_logToken);
    m_out.flush();
}

bool ParseScript(std::istream& in, const std::string& fileName, std::vector<ScriptCommand>& out,
                 std::ostream& err) {
    std::string text;
    int lineNo = 0;
    // Follows the dt lines in script order, so a wait is judged by the dt line before it, not by a
    // later one.
    double dt = 1.0f / 60.0f;
    while (std::getline(in, text)) {
        ++lineNo;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        ScriptCommand c;
        c.line = lineNo;
        // Blank and comment lines are skipped but still counted, so messages give the true line. A
        // # counts only as the start of the first word: "frames 5 # x" fails for having too many
        // arguments.
        if (!(words >> c.name) || c.name[0] == '#') continue;
        // Words are split at white space and quotes mean nothing, so a path or file name with a
        // space in it cannot be written.
        for (std::string w; words >> w;)
            c.args.push_back(w);
        const Grammar* g = nullptr;
        for (const Grammar& candidate : kGrammar)
            if (candidate.name == c.name) g = &candidate;
        std::string problem;
        if (!g) {
            problem = "unknown command '" + c.name + "'";
        } else if (static_cast<int>(c.args.size()) < g->minArgs ||
                   static_cast<int>(c.args.size()) > g->maxArgs) {
            problem = "wrong number of arguments for '" + c.name + "'";
        } else {
            problem = CheckArgs(c, dt);
        }
        if (!problem.empty()) {
            // Commands from earlier lines are already in out at this point, so a caller must not
            // run them after a false result.
            err << fileName << ":" << lineNo << ": " << problem << "\n";
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

int RunScript(const std::vector<ScriptCommand>& script, const std::string& fileName,
              std::ostream& out, std::ostream& err, const std::string& screenshotDir) {
    ScriptRun run(out, screenshotDir);
    for (const ScriptCommand& c : script) {
        const std::string problem = run.Execute(c);
        // Tested before the command's own problem, so a signal that cuts a command short is
        // reported as the stop, not as a script error. The status follows the shell convention:
        // SIGINT, signal 2, gives 130.
        if (const int signal = engine::StopSignals::Requested(); signal != 0) {
            // The game has quit; the session's end saves what waits to be sent.
            out.flush();
            err << "greenhex: stopped by " << engine::StopSignals::Name(signal) << " at frame "
                << engine::Time::frameCount() << "\n";
            return 128 + signal;
        }
        if (!problem.empty()) {
            // Flushed before the message is written, so that the two streams keep their order when
            // both go to one terminal.
            out.flush();
            err << fileName << ":" << c.line << ": " << problem << "\n";
            return 2;
        }
    }
    out.flush();
    return 0;
}

}  // namespace app
