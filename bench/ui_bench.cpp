// UI hit tests: every element under a point over a canvas of 500 elements.
#include <benchmark/benchmark.h>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// 50 panels of 9 elements each plus their own image: 500 elements, two levels deep.
void BuildCanvas() {
    SceneManager::NewScene("Bench");
    // The screen has the same size as the canvas's reference resolution set below.
    Input::SetScreenSize({1280, 720});
    auto* root = SceneObject::Create("UIRoot");
    root->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    for (int p = 0; p < 50; ++p) {
        auto* panel = SceneObject::Create("panel", root);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 120};
        // Ten columns and five rows, from (-450, -200) for p = 0 to (450, 200) for p = 49. The
        // step of 100 is smaller than the panel's 200 x 120, so neighbours overlap and one point
        // can lie in several panels.
        rt->SetAnchoredPosition({float(p % 10) * 100 - 450, float(p / 10) * 100 - 200});
        panel->AddComponent<Image>();
        for (int i = 0; i < 9; ++i) {
            auto* e = SceneObject::Create("item", panel);
            auto* ert = e->AddComponent<RectTransform>();
            ert->sizeDelta = {40, 30};
            // A 3 x 3 grid from (-50, -35) to (50, 35); 40 x 30 items at steps of 50 and 35 do not
            // overlap within their panel.
            ert->SetAnchoredPosition({float(i % 3) * 50 - 50, float(i / 3) * 35 - 35});
            e->AddComponent<Image>();
        }
    }
}

void BM_UIRaycastAll500(benchmark::State& state) {
    BuildCanvas();
    size_t hits = 0;
    for (auto _ : state) {
        // The middle of the 1280 x 720 screen.
        auto all = PointerEvents::RaycastAll({640, 360});
        hits = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    // Hits of the last iteration, not a sum.
    state.counters["hits"] = double(hits);
    FrameLoop::Reset();
}
BENCHMARK(BM_UIRaycastAll500)->Unit(benchmark::kMicrosecond);

}  // namespace
