// Frames of the default level's views as a player meets them (the map on its own, the
// guide's and the player's lines, the start view, a building dragged, the building panel,
// the shop), through the game's frame loop and the renderer's real path: `null` with its
// null backend (culling, batching, the UI's pages, commands; no pixels), `gl` offscreen
// through GL. Counters: the view's draw calls, the renderer's own share of the frame, and
// the UI atlas's pages, memory and time spent packing since the session began. Each view
// runs 200 frames of 1/60 s from where the script leaves it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Runner.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiAtlas.h"

namespace {

namespace fs = std::filesystem;

const char* const kViewNames[] = {"map",  "guide line", "player line", "start",
                                  "drag", "panel",      "shop"};

// The script from the level's start to view `view`: bench/default-level-views.txt up to
// its view-th "dump render" line (the views of the draw-call figures), without the dumps.
std::string ScriptTo(int view) {
    std::ifstream in(fs::path(GREENHEX_SOURCE_DIR) / "bench/default-level-views.txt");
    std::string text, line;
    for (int dumps = 0; dumps <= view && std::getline(in, line);) {
        if (line == "dump render")
            ++dumps;
        else
            text += line + "\n";
    }
    return text;
}

void RunScript(const std::string& text) {
    std::istringstream in(text);
    std::vector<app::ScriptCommand> script;
    std::ostringstream out, err;
    app::ParseScript(in, "bench", script, err);
    app::RunScript(script, "bench", out, err);
}

// Args: view, gl (0 the null backend).
void BM_UiView(benchmark::State& state) {
    const int token = engine::Log::Subscribe([](const engine::LogMessage&) {});
    const bool gl = state.range(1) != 0;
    app::RunOptions options;
    options.package = (fs::path(GREENHEX_SOURCE_DIR) / "content").string();
    options.scene = "Scenes/HexGame";
    options.render = gl;
    options.screen = {1280, 720};
    std::ostringstream err;
    auto session = std::make_unique<app::GameSession>();
    if (!session->Begin(options, err)) {
        state.SkipWithError(err.str().c_str());
        engine::Log::Unsubscribe(token);
        return;
    }
    int hook = 0;
    if (!gl) {
        hook = engine::FrameLoop::AddHook(engine::FrameLoop::Stage::Render, [] {
            if (engine::Renderer::backend() == nullptr ||
                engine::Renderer::backend()->name() != "null")
                engine::Renderer::SetBackend(std::make_unique<engine::NullRenderBackend>());
            engine::Renderer::RenderFrame(engine::Input::screenSize());
        });
    }
    const int view = static_cast<int>(state.range(0));
    RunScript(ScriptTo(view));
    state.SetLabel(kViewNames[view]);
    double renderMs = 0;
    for (auto _ : state) {
        engine::FrameLoop::RunFrame(1.0f / 60);
        renderMs += engine::Renderer::lastFrame().cpuMs;
    }
    state.counters["drawCalls"] = engine::Renderer::lastFrame().drawCalls;
    state.counters["renderMs"] = renderMs / static_cast<double>(state.iterations());
    const engine::UiAtlas::Stats atlas = engine::UiAtlas::stats();
    state.counters["atlasPages"] = atlas.pages;
    state.counters["atlasKiB"] = static_cast<double>(atlas.bytes) / 1024;
    state.counters["packMs"] = atlas.packMs;
    engine::FrameLoop::RemoveHook(hook);
    session.reset();
    engine::EngineContext::Reset();
    engine::Log::Unsubscribe(token);
}
BENCHMARK(BM_UiView)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"view", "gl"})
    ->Iterations(200)  // the view as reached, not minutes of play later
    ->Unit(benchmark::kMicrosecond);

}  // namespace
