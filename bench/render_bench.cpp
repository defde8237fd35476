// Micro-benchmarks of the renderer's own pieces: a synthetic map (one hex mesh, two plain
// materials, none of the default package's cells) drawn through the null backend (culling and
// batching alone) and through GL offscreen (Mesa's llvmpipe here: command building plus the
// driver's share), the glyph atlas and text layout. The game's own frames are hexmap_bench's;
// only the time to a first frame here runs the default package.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "app/GameSession.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Window.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace {

using namespace engine;

// A square map of hex cells with cloud-like masks on a third of them, under the slanted
// orthographic camera: what the hex game draws. `whole` zooms out until every cell is in
// view (the worst case); otherwise the view covers what the game shows, about 50 cells.
void BuildMap(int cells, bool whole) {
    SceneManager::NewScene("Bench");
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetLocalEulerAngles({45, 30, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // Far enough back that the whole map lies in front of the near plane.
    cam->SetLocalPosition(cam->forward() * (whole ? -1500.0f : -28.0f));
    camera->farClipPlane = 4000;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(cells)));
    camera->orthographicSize = whole ? 4.2f * static_cast<float>(side) : 12;
    SceneObject::Create("Sun")->AddComponent<Light>();
    auto ground = std::make_shared<Material>();
    ground->shader = "Lit/Simple";
    auto cloud = std::make_shared<Material>();
    cloud->shader = "Unlit/Color";
    cloud->transparent = true;
    const auto hex = Meshes::HexPrism(2.77f, 0.4f);
    auto* root = SceneObject::Create("cell_root");
    for (int i = 0; i < cells; ++i) {
        const int x = i % side, y = i / side;
        auto* cell = SceneObject::Create("cell", root);
        // Centred on the origin, where the camera looks.
        const float fx = static_cast<float>(x - side / 2), fy = static_cast<float>(y - side / 2);
        cell->SetLocalPosition({2.4f * (2 * fx + fy), 0, 4.157f * fy});
        auto* r = cell->AddComponent<MeshRenderer>();
        r->mesh = hex;
        r->sharedMaterial = ground;
        r->tint = {0.6f + 0.1f * static_cast<float>(i % 4), 0.8f, 0.5f, 1};
        if (i % 3 == 0) {
            auto* c = SceneObject::Create("cloud", cell)->AddComponent<MeshRenderer>();
            c->sceneObject().SetLocalPosition({0, 0.5f, 0});
            c->mesh = hex;
            c->sharedMaterial = cloud;
        }
    }
}

void Report(benchmark::State& state) {
    const RenderStats& s = Renderer::lastFrame();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
}

void BM_FrameNullBackend(benchmark::State& state) {
    BuildMap(static_cast<int>(state.range(0)), state.range(1) != 0);
    Renderer::SetBackend(std::make_unique<NullRenderBackend>());
    for (auto _ : state)
        Renderer::RenderFrame({1280, 720});
    Report(state);
    Renderer::Reset();
    engine::EngineContext::Reset();
}
BENCHMARK(BM_FrameNullBackend)
    ->ArgsProduct({{144, 10000}, {0, 1}})
    ->ArgNames({"cells", "whole"})
    ->Unit(benchmark::kMicrosecond);

// Measured up to the finished picture (read back), so the driver's work is in the figure;
// `cpuMsIssue` is the renderer's own figure, as the dump shows it.
void BM_FrameGles3Offscreen(benchmark::State& state) {
    std::string error;
    Window::Options o;
    o.size = {1280, 720};
    o.visible = false;
    o.offscreen = true;
    auto window = Window::Open(o, error);
    auto backend = window ? window->CreateBackend(error) : nullptr;
    if (!backend) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    Renderer::SetBackend(std::move(backend));
    BuildMap(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<uint8_t> pixels;
    double cpuMs = 0;
    for (auto _ : state) {
        Renderer::RenderFrame({1280, 720});
        cpuMs += Renderer::lastFrame().cpuMs;
        window->Present();
        // One pixel read waits for the picture, so the driver's work is counted.
        Renderer::backend()->ReadScreen({1280, 720}, pixels);
    }
    Report(state);
    state.counters["cpuMsIssue"] = cpuMs / static_cast<double>(state.iterations());
    Renderer::Reset();
    window.reset();
    engine::EngineContext::Reset();
}
BENCHMARK(BM_FrameGles3Offscreen)
    ->ArgsProduct({{144, 10000}, {0, 1}})
    ->ArgNames({"cells", "whole"})
    ->Unit(benchmark::kMillisecond);

// The system's Chinese font; false, with the benchmark skipped, when there is none.
bool ChineseFont(benchmark::State& state, std::string& file, int& index) {
    if (Font::FindSystemFont("zh-cn", file, index)) return true;
    state.SkipWithError("no zh-cn font");
    return false;
}

// 500 CJK glyphs at one size rendered and packed from nothing: through FreeType for the
// shaping path (arg 1), through SDL_ttf for one at a time (arg 0).
void BM_GlyphAtlasBuild(benchmark::State& state) {
    std::string file, error;
    int index = 0;
    if (!ChineseFont(state, file, index)) return;
    for (auto _ : state) {
        auto font = Font::Open(file, index, error, state.range(0) != 0);
        GlyphAtlas* atlas = font->Atlas(28);
        for (char32_t c = 0x4E00; c < 0x4E00 + 500; ++c)
            benchmark::DoNotOptimize(atlas->Get(c));
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_GlyphAtlasBuild)->ArgName("shaping")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A guide line as the typewriter shows it: the whole line of 75 characters of Chinese rich
// text laid out, shaped (HarfBuzz where built in) or placed one code point at a time,
// wrapped at 600 pixels, and the glyphs of its shown part drawn into a list. Glyphs are in
// the atlas already. The line stays the same while it is revealed, so its shaped runs are
// reused from frame to frame; "fresh" makes the long run new each time (the first frame of
// a new line).
void BM_TextLayout(benchmark::State& state) {
    std::string file, error;
    int index = 0;
    if (!ChineseFont(state, file, index)) return;
    auto font = Font::Open(file, index, error, state.range(0) != 0);
    const bool fresh = state.range(1) != 0;
    const std::string line =
        "<color=#ffcc33>向导</color>：欢迎来到绿色的六角之地！这里到处都是云和污泥，"
        "点一下发光的云朵，看看下面有什么。把农田放到发光的格子上吧，Go!";
    TextDraw::Style style;
    style.maxWidth = 600;
    DrawList2D list;
    TextDraw::Draw(&list, *font, line, {0, 200}, style);  // every glyph into the atlas
    const size_t length = Text::VisibleLength(line, true);
    std::vector<size_t> shown;
    for (size_t n = 1; n <= length; ++n)
        shown.push_back(Text::Reveal(line, n, true).size());
    size_t k = 0;
    long long n = 0;
    for (auto _ : state) {
        list.Clear();
        const std::string text = fresh ? line + std::to_string(n++) : line;
        style.shownBytes = shown[k];
        const Vec2 size = TextDraw::Draw(&list, *font, text, {0, 200}, style);
        list.Finish();
        benchmark::DoNotOptimize(size);
        k = (k + 7) % shown.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextLayout)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"shaping", "fresh"})
    ->Unit(benchmark::kMicrosecond);

// From nothing to the first offscreen frame of the default package: package, tables,
// scene, GL context and shaders.
void BM_TimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        app::RunOptions options;
        options.render = true;
        app::GameSession session;
        std::ostringstream err;
        if (!session.Begin(options, err)) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        FrameLoop::RunFrame(1.0f / 60);
    }
    engine::EngineContext::Reset();
}
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
