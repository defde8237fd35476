#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/Commands.h"
#include "app/GameSession.h"
#include "app/PlayState.h"
#include "app/Runner.h"
#include "engine/app/MainLoop.h"
#include "engine/app/StopSignals.h"
#include "engine/app/Window.h"
#include "engine/assets/PackageSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasDraw.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// Played when the package has no demo script of its own.
// The start-up, a few seconds of frames and the developer keys.
constexpr const char* kDefaultDemo =
    "frames 60\n"
    "screenshot start.png\n"
    "key F\n"
    "frames 30\n"
    "key G\n"
    "frames 30\n"
    "key K\n"
    "frames 30\n"
    "screenshot end.png\n";

struct PlayOptions {
    RunOptions run;
    bool headless = false;    // never try a window
    long long maxFrames = 0;  // windowed: stop after this many rendered frames
    std::string outDir;       // headless: where screenshots go
    std::string stateFile;    // windowed: where the game's state is written while it plays
};

bool ParsePlay(const Args& args, PlayOptions& o, std::ostream& err) {
    Args rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--headless") {
            o.headless = true;
        } else if (args[i] == "--frames" && i + 1 < args.size()) {
            try {
                o.maxFrames = std::stoll(args[++i]);
            } catch (const std::exception&) {
                err << "greenhex play: --frames needs a whole number\n";
                return false;
            }
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            o.outDir = args[++i];
        } else if (args[i] == "--state" && i + 1 < args.size()) {
            o.stateFile = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    return ParseRunOptions(rest, o.run, err);
}

constexpr int kNoWindow = -1;

// Windowed play. The package and its first scene load while the GL library loads on
// another thread (Window::PreloadGl) and the system font is read on a third, then the
// window opens; its real size reaches the scene before its first frame as a resize would.
int PlayInWindow(PlayOptions& o, std::ostream& out, std::ostream& err,
                 std::chrono::steady_clock::time_point started) {
    engine::Window::Options w;
    w.size = o.run.screen.value_or(engine::Int2{1280, 720});
    o.run.window = true;
    o.run.screen = w.size;
    engine::Font::Prefetch();
    GameSession session;
    if (!session.Begin(o.run, err)) return 2;
    std::string error;
    auto window = engine::Window::Open(w, error);
    if (!window) {
        out << "greenhex: no window (" << error << ")\n";
        return kNoWindow;
    }
    auto backend = window->CreateBackend(error);
    if (!backend) {
        err << "greenhex: the window has no usable GL (" << error << ")\n";
        return 1;
    }
    engine::Renderer::SetBackend(std::move(backend));
    engine::InstallCanvasDrawing();
    engine::Audio::Open(true);  // silent, with a line saying so, when no device opens
    out << "greenhex: playing in a window (" << window->glVersion() << "), sound through "
        << engine::Audio::backendName() << "\n";
    std::optional<PlayStateWriter> state;
    if (!o.stateFile.empty()) state.emplace(o.stateFile);
    engine::MainLoop::Options loop;
    loop.maxFrames = o.maxFrames;
    loop.afterRender = [&](long long frame) {
        if (state) {
            std::string stateError;
            if (!state->MaybeWrite(*window, stateError)) {
                err << "greenhex play: " << stateError << "; no more state is written\n";
                state.reset();
            }
        }
        if (frame != 1) return;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        out << "greenhex: first frame after " << static_cast<int>(ms) << " ms\n";
        out.flush();
    };
    const long long frames = engine::MainLoop::Run(*window, loop);
    if (state) {
        std::string stateError;
        state->Write(*window, stateError);  // the state the game ended in
    }
    out << "greenhex: " << frames << " frames shown (" << engine::MainLoop::drawnFrames()
        << " drawn anew), " << engine::Time::frameCount() << " game ticks\n";
    engine::Audio::Close();
    engine::Renderer::Reset();
    if (const int signal = engine::StopSignals::Requested(); signal != 0) {
        err << "greenhex: stopped by " << engine::StopSignals::Name(signal) << " at frame "
            << engine::Time::frameCount() << "\n";
        return 128 + signal;
    }
    return 0;
}

std::string MakeOutDir(const std::string& wanted) {
    std::error_code ec;
    if (!wanted.empty()) {
        fs::create_directories(wanted, ec);
        return fs::is_directory(wanted, ec) ? wanted : std::string();
    }
    std::string pattern = (fs::temp_directory_path(ec) / "greenhex-play-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// No display: the package's demo script runs headless and its screenshots go to a folder.
int PlayHeadless(PlayOptions& o, std::ostream& out, std::ostream& err) {
    const std::string package = o.run.package.empty() ? GREENHEX_DEFAULT_PACKAGE : o.run.package;
    const fs::path demoFile = fs::path(package) / "Demo" / "PlayDemo.txt";
    std::string text = kDefaultDemo;
    std::string name = "built-in demo";
    if (std::ifstream f(demoFile); f) {
        std::ostringstream all;
        all << f.rdbuf();
        text = all.str();
        name = demoFile.string();
    }
    std::istringstream in(text);
    std::vector<ScriptCommand> script;
    if (!ParseScript(in, name, script, err)) return 2;

    const std::string dir = MakeOutDir(o.outDir);
    if (dir.empty()) {
        err << "greenhex play: cannot make a folder for the screenshots\n";
        return 1;
    }
    o.run.render = true;
    GameSession session;
    if (!session.Begin(o.run, err)) {
        // No GL at all: the demo still runs, without pictures.
        out << "greenhex: no offscreen rendering; the demo runs without screenshots\n";
        std::erase_if(script, [](const ScriptCommand& c) { return c.name == "screenshot"; });
        o.run.render = false;
        GameSession plain;
        if (!plain.Begin(o.run, err)) return 2;
        return RunScript(script, name, out, err);
    }
    out << "greenhex: no display; playing " << name << " headless, screenshots in " << dir << "\n";
    const int status = RunScript(script, name, out, err, dir);
    out << "greenhex: demo ended after " << engine::Time::frameCount() << " frames ("
        << engine::Time::time() << " s of game time); screenshots in " << dir << "\n";
    return status;
}

}  // namespace

int CmdPlay(const Args& args, std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    PlayOptions options;
    if (!ParsePlay(args, options, err)) return 2;
    const int token = engine::Log::Subscribe([&out](const engine::LogMessage& m) {
        // Flushed line by line, so a pipe (`| tee`) shows what happens as it happens.
        out << "[frame " << engine::Time::frameCount() << "] " << engine::LogLevelName(m.level)
            << ": " << m.text << std::endl;
    });
    int status = 0;
    // Before SDL starts, which would otherwise take the two signals for itself.
    engine::StopSignals::Scope signals;
    try {
        const char* driver = getenv("SDL_VIDEODRIVER");
        const bool noDisplay = driver && (std::string_view(driver) == "offscreen" ||
                                          std::string_view(driver) == "dummy");
        bool windowed = false;
        if (!options.headless && !noDisplay) {
            std::string error;
            const bool video = engine::Window::PreloadGl(error);
            // With no display SDL falls back to drivers that show nothing.
            const std::string used = engine::Window::videoDriver();
            if (!video)
                out << "greenhex: no window (" << error << ")\n";
            else if (used == "offscreen" || used == "dummy")
                out << "greenhex: no display\n";
            else
                windowed = true;
        }
        status = windowed ? PlayInWindow(options, out, err, started) : kNoWindow;
        if (status == kNoWindow) status = PlayHeadless(options, out, err);
    } catch (const std::exception& e) {
        err << "greenhex: internal failure: " << e.what() << "\n";
        status = 1;
    }
    engine::Log::Unsubscribe(token);
    return status;
}

}  // namespace app
