// The hex game at scale, as it runs: the default package with its map table grown to 10,000
// and 100,000 cells (its own cell templates, the default level's cells first, the added ones
// around them with the same mix of grounds and clouds), beside the default level itself.
// Frames go through the game's frame loop and the renderer's real path: `headless` is a
// frame of `greenhex run` without --render, `null` adds the renderer with its null backend
// (culling, batching, commands; no pixels), `gl` renders offscreen through GL.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "app/Runner.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEvents.h"
#include "game/hexmap/CameraMgr.h"
#include "game/hexmap/Hex_MapMgr.h"
#include "tests/support/TempDir.h"

namespace {
// Calls to the allocator, counted for the start-up and teardown figures.
std::atomic<long long> g_allocations{0};
}  // namespace

// The replacements pair with each other; GCC sees only the malloc and free inside them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;
using engine::Int2;
using engine::Vec2;
using game::Hex_MapMgr;

const fs::path kDefaultPackage = fs::path(GREENHEX_SOURCE_DIR) / "content";
constexpr const char* kMapTable = "CsvConfig/MapConfig/地图表_MapInfoCfg.csv";
// Started in directly, as `greenhex run --scene` does: the story before it is not measured.
constexpr const char* kHexScene = "Scenes/HexGame";

// The default package with `cells` cells in its map (0: the package as it ships). The
// default rows come first; the added cells fill a square around them, row by row, and take
// ground, cloud and type from the default rows in turn.
class GrownPackage {
public:
    explicit GrownPackage(int cells) {
        if (cells == 0) {
            m_path = kDefaultPackage;
            return;
        }
        m_dir = std::make_unique<testing_support::TempDir>();
        m_path = m_dir->path() / "content";
        fs::copy(kDefaultPackage, m_path, fs::copy_options::recursive);
        std::ifstream in(kDefaultPackage / kMapTable);
        std::string header, line;
        std::vector<std::string> rows;
        for (int i = 0; i < 4 && std::getline(in, line); ++i)
            header += line + "\n";
        std::set<std::pair<int, int>> taken;
        std::vector<std::string> kinds;  // "type,ground,cloud"
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            rows.push_back(line);
            std::istringstream cols(line);
            std::string x, y, type, ground, cloud;
            std::getline(cols, x, ',');
            std::getline(cols, y, ',');
            std::getline(cols, type, ',');
            std::getline(cols, ground, ',');
            std::getline(cols, cloud, ',');
            taken.insert({std::stoi(x), std::stoi(y)});
            kinds.push_back(type + "," + ground + "," + cloud);
        }
        std::ofstream out(m_path / kMapTable);
        out << header;
        for (const std::string& r : rows)
            out << r << "\n";
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
        int added = static_cast<int>(rows.size());
        for (int y = -side / 2; y < side - side / 2 && added < cells; ++y)
            for (int x = -side / 2; x < side - side / 2 && added < cells; ++x) {
                if (taken.count({x, y})) continue;
                out << x << "," << y << "," << kinds[static_cast<size_t>(added) % kinds.size()]
                    << ",,\n";
                ++added;
            }
    }
    const fs::path& path() const { return m_path; }

private:
    std::unique_ptr<testing_support::TempDir> m_dir;
    fs::path m_path;
};

// The rows of the default map table.
int ShippedCells() {
    std::ifstream in(kDefaultPackage / kMapTable);
    std::string line;
    int rows = -4;  // the header lines
    while (std::getline(in, line))
        rows += !line.empty();
    return rows;
}

// Log lines go to a subscriber that drops them, as a game without a console would.
class Quiet {
public:
    Quiet() : m_token(engine::Log::Subscribe([](const engine::LogMessage&) {})) {}
    ~Quiet() { engine::Log::Unsubscribe(m_token); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int m_token;
};

enum Mode { kHeadless, kNull, kGl };

// One run of the game on a grown package, scene ready and the guide's first lines gone.
class Game {
public:
    Game(const GrownPackage& pkg, Mode mode, benchmark::State& state) {
        app::RunOptions options;
        options.package = pkg.path().string();
        options.scene = kHexScene;
        options.render = mode == kGl;
        std::ostringstream err;
        m_session = std::make_unique<app::GameSession>();
        if (!m_session->Begin(options, err)) {
            state.SkipWithError(err.str().c_str());
            m_session.reset();
            return;
        }
        if (mode == kNull) {
            // The renderer's whole path with nothing drawn, whatever the session renders.
            m_hook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::Render, [] {
                if (engine::Renderer::backend() == nullptr ||
                    engine::Renderer::backend()->name() != "null")
                    engine::Renderer::SetBackend(std::make_unique<engine::NullRenderBackend>());
                engine::Renderer::RenderFrame(engine::Input::screenSize());
            });
        }
        Script(
            "dt 0.1\nwait 1.6\nclick UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox\n"
            "wait 1.6\nclick UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox\nwait 1\n"
            "click UIRoot/PanelRoot/GuideTalk(Clone)/Controller/TextBox\nwait 1\n"
            "dt 0.016666667\n");
    }
    ~Game() {
        engine::FrameLoop::RemoveHook(m_hook);
        m_session.reset();
        engine::EngineContext::Reset();
    }
    bool ok() const { return m_session != nullptr; }

    static void Script(const std::string& text) {
        std::istringstream in(text);
        std::vector<app::ScriptCommand> script;
        std::ostringstream out, err;
        app::ParseScript(in, "bench", script, err);
        app::RunScript(script, "bench", out, err);
    }
    static Vec2 CellPoint(Int2 cell) {
        const engine::Camera* camera = game::CameraMgr::GetInstance().mainCam.Get();
        const engine::Vec3 s = camera->WorldToScreenPoint(Hex_MapMgr::Grid2WorldPos(cell));
        return {s.x, s.y};
    }

private:
    Quiet m_quiet;
    std::unique_ptr<app::GameSession> m_session;
    int m_hook = 0;
};

constexpr float kTick = 1.0f / 60;

// Args: cells (0 the default level), mode.
void Frames(benchmark::State& state, int kind) {
    GrownPackage pkg(static_cast<int>(state.range(0)));
    Game game(pkg, static_cast<Mode>(state.range(1)), state);
    if (!game.ok()) return;
    if (kind == 1) {
        // A finger pans the map to and fro across open ground.
        engine::PointerEvents::Press({640, 500});
        engine::FrameLoop::RunFrame(kTick);
    } else if (kind == 2) {
        // The store (seven cells) held and dragged between two cells of the farmland.
        Game::Script("event 3 -4 10008\nwait 1\n");
        engine::PointerEvents::Press(Game::CellPoint({4, -3}));
        engine::FrameLoop::RunFrame(kTick);
    }
    const Vec2 a = kind == 2 ? Game::CellPoint({4, -4}) : Vec2{600, 500};
    const Vec2 b = kind == 2 ? Game::CellPoint({3, -4}) : Vec2{680, 500};
    double renderMs = 0;
    long long i = 0;
    for (auto _ : state) {
        if (kind != 0) engine::PointerEvents::Move(++i % 2 ? a : b);
        engine::FrameLoop::RunFrame(kTick);
        renderMs += engine::Renderer::lastFrame().cpuMs;
    }
    if (kind != 0) {
        engine::PointerEvents::Release(a);
        engine::FrameLoop::RunFrame(kTick);
    }
    state.counters["drawCalls"] = engine::Renderer::lastFrame().drawCalls;
    state.counters["renderMs"] = renderMs / static_cast<double>(state.iterations());
}

void BM_IdleFrame(benchmark::State& state) {
    Frames(state, 0);
}
void BM_PanFrame(benchmark::State& state) {
    Frames(state, 1);
}
void BM_BuildingDragFrame(benchmark::State& state) {
    Frames(state, 2);
}

void FrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"cells", "mode"})->Unit(benchmark::kMicrosecond);
    for (int cells : {0, 10000, 100000})
        for (int mode : {kHeadless, kNull, kGl})
            b->Args({cells, mode});
}
BENCHMARK(BM_IdleFrame)->Apply(FrameArgs);
BENCHMARK(BM_PanFrame)->Apply(FrameArgs);
BENCHMARK(BM_BuildingDragFrame)->Apply(FrameArgs);

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// From the package to the start scene's first frame, headless, and back to nothing: the
// session begun (package, tables, scene, every cell), one frame, the session ended. The heap
// that the scene holds is reported per cell; the default level's figure is the base that
// added cells are measured against.
void BM_SceneReadyAndTeardown(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    GrownPackage pkg(cells);
    double readyMs = 0, teardownMs = 0;
    size_t heap = 0;
    long long readyCalls = 0, teardownCalls = 0;
    for (auto _ : state) {
        const Quiet quiet;
        const size_t before = HeapInUse();
        const long long callsBefore = g_allocations.load();
        const auto start = std::chrono::steady_clock::now();
        {
            app::RunOptions options;
            options.package = pkg.path().string();
            options.scene = kHexScene;
            std::ostringstream err;
            app::GameSession session;
            if (!session.Begin(options, err)) {
                state.SkipWithError(err.str().c_str());
                return;
            }
            engine::FrameLoop::RunFrame(kTick);
            const auto ready = std::chrono::steady_clock::now();
            heap = HeapInUse() - before;
            readyCalls = g_allocations.load() - callsBefore;
            readyMs += std::chrono::duration<double, std::milli>(ready - start).count();
            const auto down = std::chrono::steady_clock::now();
            const long long callsDown = g_allocations.load();
            engine::EngineContext::Reset();
            teardownCalls = g_allocations.load() - callsDown;
            teardownMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - down)
                    .count();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["readyMs"] = readyMs / n;
    state.counters["teardownMs"] = teardownMs / n;
    state.counters["heapKiB"] = static_cast<double>(heap) / 1024;
    state.counters["readyAllocs"] = static_cast<double>(readyCalls);
    state.counters["teardownAllocs"] = static_cast<double>(teardownCalls);
    static size_t defaultHeap = 0;  // the default level's, measured first
    static long long defaultCalls = 0;
    if (cells == 0) {
        defaultHeap = heap;
        defaultCalls = readyCalls;
    }
    if (cells > 0 && defaultHeap > 0) {
        const double added = cells - static_cast<double>(ShippedCells());
        state.counters["bytes/added cell"] =
            (static_cast<double>(heap) - static_cast<double>(defaultHeap)) / added;
        state.counters["allocs/added cell"] =
            static_cast<double>(readyCalls - defaultCalls) / added;
    }
}
BENCHMARK(BM_SceneReadyAndTeardown)
    ->ArgName("cells")
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PointToCell(benchmark::State& state) {
    std::vector<engine::Vec3> points(4096);
    uint32_t seed = 3;
    for (auto& p : points) {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed % 100000) / 100.0f - 500;
        seed = seed * 1664525u + 1013904223u;
        p = {x, 0, static_cast<float>(seed % 100000) / 100.0f - 500};
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Hex_MapMgr::GetGridPosByPlanePos(points[i]));
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointToCell);

}  // namespace
