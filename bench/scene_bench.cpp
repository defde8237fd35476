// Cost of step routines and world transforms on the per-frame path.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace engine;

class Host : public Component {};

Routine EveryFrame() {
    for (;;)
        co_await NextFrame{};
}

Routine LongWait() {
    co_await WaitSeconds{1e9f};
}

Host* NewHost() {
    SceneManager::NewScene("Bench");
    return SceneObject::Create("Host")->AddComponent<Host>();
}

// A frame in which N routines each resume once and wait for the next frame.
void BM_FrameRoutinesResumingEveryFrame(benchmark::State& state) {
    Host* host = NewHost();
    for (int64_t i = 0; i < state.range(0); ++i)
        host->StartRoutine(EveryFrame());
    for (auto _ : state)
        FrameLoop::RunFrame(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    FrameLoop::Reset();
}
BENCHMARK(BM_FrameRoutinesResumingEveryFrame)->Arg(1000)->Arg(4000)->Arg(16000);

// A frame in which N routines wait for seconds that have not yet passed.
void BM_FrameRoutinesWaitingSeconds(benchmark::State& state) {
    Host* host = NewHost();
    for (int64_t i = 0; i < state.range(0); ++i)
        host->StartRoutine(LongWait());
    for (auto _ : state)
        FrameLoop::RunFrame(0.016f);
    FrameLoop::Reset();
}
BENCHMARK(BM_FrameRoutinesWaitingSeconds)->Arg(16000);

// Starting and stopping one routine among N running ones.
void BM_RoutineStartAndStop(benchmark::State& state) {
    Host* host = NewHost();
    for (int64_t i = 0; i < state.range(0); ++i)
        host->StartRoutine(LongWait());
    for (auto _ : state)
        RoutineScheduler::Stop(host->StartRoutine(LongWait()));
    FrameLoop::Reset();
}
BENCHMARK(BM_RoutineStartAndStop)->Arg(16000);

std::vector<SceneObject*> Chain(int depth) {
    SceneManager::NewScene("Bench");
    std::vector<SceneObject*> chain;
    for (int i = 0; i < depth; ++i) {
        chain.push_back(SceneObject::Create("n", chain.empty() ? nullptr : chain.back()));
        chain.back()->SetLocalPosition({1, 0, 0});
        chain.back()->SetLocalEulerAngles({0, 5, 0});
        chain.back()->SetLocalScale({1.01f, 1, 0.99f});
    }
    return chain;
}

// The root moves, then the leaf of a 32-deep chain reads its world position.
void BM_WorldPositionDepth32AfterRootMoves(benchmark::State& state) {
    const auto chain = Chain(32);
    float x = 0;
    for (auto _ : state) {
        chain.front()->SetLocalPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(chain.back()->position());
    }
    FrameLoop::Reset();
}
BENCHMARK(BM_WorldPositionDepth32AfterRootMoves);

// Nothing moved since the last read.
void BM_WorldPositionCached(benchmark::State& state) {
    const auto chain = Chain(32);
    SceneObject* leaf = chain.back();
    (void)leaf->position();
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf);
        benchmark::DoNotOptimize(leaf->position());
    }
    FrameLoop::Reset();
}
BENCHMARK(BM_WorldPositionCached);

// A root with 10,000 children moves; every child then reads its world position.
void BM_WorldPosition10kChildrenAfterRootMoves(benchmark::State& state) {
    SceneManager::NewScene("Bench");
    SceneObject* root = SceneObject::Create("root");
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 10000; ++i) {
        cells.push_back(SceneObject::Create("cell", root));
        cells.back()->SetLocalPosition(
            {static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    }
    float x = 0;
    for (auto _ : state) {
        root->SetLocalPosition({x += 0.001f, 0, 0});
        for (SceneObject* c : cells)
            benchmark::DoNotOptimize(c->position());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    FrameLoop::Reset();
}
BENCHMARK(BM_WorldPosition10kChildrenAfterRootMoves);

}  // namespace
