// Cost of the bus and the timers on the per-frame path.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/GameMsgMgr.h"
#include "game/frame/Singleton.h"
#include "game/frame/TimerMgr.h"

namespace {

using game::FGEventDelegate;
using game::GameEvent;
using game::GameMsgMgr;

struct Counter {
    long long calls = 0;
    void On(float) { benchmark::DoNotOptimize(++calls); }
};

// One dispatch to N listeners; reported per listener call.
void BM_BusDispatchPerListener(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    std::vector<Counter> counters(static_cast<size_t>(listeners));
    auto& bus = GameMsgMgr::GetInstance();
    for (auto& c : counters)
        bus.AddListener<GameEvent::VeskUpdate>(
            FGEventDelegate<GameEvent::VeskUpdate>::Of<&Counter::On>(&c));
    const float param = 0.016f;
    for (auto _ : state)
        bus.DispatchEvent<GameEvent::VeskUpdate>(param);
    state.SetItemsProcessed(state.iterations() * listeners);
    engine::EngineContext::Reset();
}
BENCHMARK(BM_BusDispatchPerListener)->Arg(1)->Arg(16)->Arg(256);

// A virtual call plus a vector walk: the floor a dispatch is measured against.
struct Base {
    virtual ~Base() = default;
    virtual void On(float) = 0;
};
struct Derived : Base {
    long long calls = 0;
    void On(float) override { benchmark::DoNotOptimize(++calls); }
};
void BM_VirtualCallBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Derived> objects(static_cast<size_t>(n));
    std::vector<Base*> list;
    for (auto& o : objects)
        list.push_back(&o);
    const float param = 0.016f;
    for (auto _ : state) {
        for (size_t i = 0; i < list.size(); ++i) {
            Base* b = list[i];
            benchmark::DoNotOptimize(b);  // keep the call indirect, as a bus call is
            b->On(param);
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualCallBaseline)->Arg(1)->Arg(16)->Arg(256);

// What an Update reads of the engine's process state, 64 reads an iteration; reported per
// read.
template <class Read>
void RunReads(benchmark::State& state, Read read) {
    for (auto _ : state)
        for (int i = 0; i < 64; ++i)
            benchmark::DoNotOptimize(read());
    state.SetItemsProcessed(state.iterations() * 64);
}
void BM_TimeQuery(benchmark::State& state) {
    engine::Time::BeginFrame(0.016f);
    RunReads(state, [] { return engine::Time::deltaTime() + engine::Time::time(); });
    engine::EngineContext::Reset();
}
BENCHMARK(BM_TimeQuery);
void BM_InputQuery(benchmark::State& state) {
    engine::Input::KeyEvent(engine::KeyCode::Space, true);
    RunReads(state, [] {
        return engine::Input::GetKey(engine::KeyCode::Space) && engine::Input::GetMouseButton(0);
    });
    engine::EngineContext::Reset();
}
BENCHMARK(BM_InputQuery);
void BM_RandomDraw(benchmark::State& state) {
    RunReads(state, [] { return engine::Random::Value(); });
    engine::EngineContext::Reset();
}
BENCHMARK(BM_RandomDraw);

// One tick over 10,000 pending timers that are not yet due.
void BM_TimerTick10k(benchmark::State& state) {
    auto& timers = game::TimerMgr::GetInstance();
    timers.Init();
    for (int i = 0; i < 10000; ++i)
        timers.RegisterUpdateEvent(1e9f, [] {});
    const float dt = 0.016f;
    for (auto _ : state)
        timers.Update(dt);
    engine::EngineContext::Reset();
}
BENCHMARK(BM_TimerTick10k);

// A manager looked up as game code does, once per use: GetInstance of a live manager.
void BM_ManagerGetInstance(benchmark::State& state) {
    (void)game::TimerMgr::GetInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(&game::TimerMgr::GetInstance());
    engine::EngineContext::Reset();
}
BENCHMARK(BM_ManagerGetInstance);

// A scene manager found once and then asked for again: Singleton<T>::Instance.
class BenchSceneMgr : public game::Singleton<BenchSceneMgr> {};
void BM_SceneManagerInstance(benchmark::State& state) {
    engine::SceneManager::NewScene("Scenes/Bench");
    engine::SceneObject::Create("Managers")->AddComponent<BenchSceneMgr>();
    (void)BenchSceneMgr::Instance();  // found in the scene
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchSceneMgr::Instance());
    engine::EngineContext::Reset();
}
BENCHMARK(BM_SceneManagerInstance);

// The floor: a plain static pointer read through a call the compiler cannot fold.
game::TimerMgr* g_plainManager = nullptr;
[[gnu::noinline]] game::TimerMgr& PlainManager() {
    return *g_plainManager;
}
void BM_StaticPointerBaseline(benchmark::State& state) {
    g_plainManager = &game::TimerMgr::GetInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(&PlainManager());
    engine::EngineContext::Reset();
}
BENCHMARK(BM_StaticPointerBaseline);

}  // namespace
