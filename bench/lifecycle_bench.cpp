// Micro-benchmarks of the frame loop and of template copies over synthetic objects (one
// component with a field each; a three-object template), not the default package's cells,
// which hexmap_bench measures.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Templates.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempPackage.h"

namespace {

using namespace engine;

// What most of a map is: components that only hold fields.
class IdleCell : public Component {
public:
    int Level = 0;
};

class Ticking : public Component {
public:
    long long ticks = 0;

protected:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
};

// N objects with one component each, spread under 100 roots as a map's cells are.
template <class T>
void Fill(int count) {
    SceneManager::NewScene("Bench");
    SceneObject* roots[100];
    for (int r = 0; r < 100; ++r)
        roots[r] = SceneObject::Create("root" + std::to_string(r));
    for (int i = 0; i < count; ++i)
        SceneObject::Create("cell", roots[i % 100])->AddComponent<T>();
    for (int i = 0; i < 3; ++i)
        FrameLoop::RunFrame(1.0f / 60);  // Start, then the phases each type leaves out
}

void BM_FrameIdleComponents(benchmark::State& state) {
    Fill<IdleCell>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        FrameLoop::RunFrame(1.0f / 60);
    FrameLoop::Reset();
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// The same frame when every component has an Update: the floor is one virtual call each.
void BM_FrameUpdatingComponents(benchmark::State& state) {
    Fill<Ticking>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        FrameLoop::RunFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FrameLoop::Reset();
}
BENCHMARK(BM_FrameUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame of 10,000 idle or updating components in which one effect object (with an Update)
// is made and another freed, as a busy map does: the tree changed, so the lists are put back
// in tree order first.
template <class T>
void BM_FrameWhileTheTreeChanges(benchmark::State& state) {
    Fill<T>(static_cast<int>(state.range(0)));
    SceneObject* effects = SceneObject::Create("Effects");
    for (auto _ : state) {
        SceneObject::Create("effect", effects)->AddComponent<Ticking>();
        if (effects->childCount() > 8) Destroy(effects->GetChild(0));
        FrameLoop::RunFrame(1.0f / 60);
    }
    FrameLoop::Reset();
}
BENCHMARK(BM_FrameWhileTheTreeChanges<IdleCell>)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWhileTheTreeChanges<Ticking>)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 copies of a cell template (an object, a component with a field, two children)
// under one parent, then the frame that starts them; reported per copy.
void BM_TemplateCopies(benchmark::State& state) {
    testing_support::TempPackage pkg;
    pkg.Write("Prefab/Cell.json", R"({"name": "Cell",
        "components": [{"kind": "IdleCell", "fields": {"Level": 3}}],
        "children": [{"name": "Model"}, {"name": "Cloud", "active": false}]})");
    pkg.MakeCurrent();
    ComponentRegistry::Register<IdleCell>("IdleCell").Field("Level", &IdleCell::Level);
    const int copies = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::NewScene("Bench");
        SceneObject* parent = SceneObject::Create("GridRoot");
        state.ResumeTiming();
        for (int i = 0; i < copies; ++i)
            benchmark::DoNotOptimize(Templates::Instantiate("Prefab/Cell", parent));
        FrameLoop::RunFrame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * copies);
    FrameLoop::Reset();
}
BENCHMARK(BM_TemplateCopies)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
